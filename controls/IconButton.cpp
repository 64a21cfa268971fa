// An icon button: icon, centred text, optional drop-down arrow.
#include "controls/IconButton.h"

#include "platform/Win32xx/Resource.h"
#include "platform/Win32xx/WndBase.h"

#include <QPainter>

namespace {
// Adds an icon and an optional arrow section to the base button. Both setters ask for a new layout
// because sizeHint depends on what is shown, and DrawContent paints the arrow, the icon and then
// the text.
constexpr int kIconSize = 16;
} // namespace

CIconButton::CIconButton(QWidget* parent) : CArrowButton(Down, parent) {}

CIconButton* CIconButton::Create(QWidget* parent, int id, const QString& text, int iconId)
{
    auto* button = new CIconButton(parent);
    button->setText(text);
    button->SetIcon(iconId);
    Win32xx::SetDlgCtrlID(button, id);
    return button;
}

void CIconButton::SetIcon(int iconId)
{
    m_icon = Win32xx::LoadIconResource(iconId);
    updateGeometry();
    update();
}

void CIconButton::ShowDropDownArrow(bool show)
{
    m_dropDownArrow = show;
    updateGeometry();
    update();
}

// Icon and arrow together add 10 + 20 + 14 = 44 pixels to the base width; the height is at least
// 24.
QSize CIconButton::sizeHint() const
{
    QSize size = CArrowButton::sizeHint();
    int extra = 10;
    if (!m_icon.isNull())
        extra += kIconSize + 4;
    if (m_dropDownArrow)
        extra += 14;
    return {size.width() + extra, qMax(size.height(), kIconSize + 8)};
}

bool CIconButton::DrawContent(QPainter& painter, QRect& content)
{
    if (m_dropDownArrow)
        DrawArrowSection(painter, content);
    if (!m_icon.isNull()) {
        const QRect iconRect(content.left() + 2, content.top() + (content.height() - kIconSize) / 2, kIconSize, kIconSize);
        m_icon.paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (m_showText) {
        // Taking 5 pixels off the left shifts the centred text about half that to the right, away
        // from the icon.
        painter.drawText(content.adjusted(5, 0, 0, 0), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    }
    return true;
}
