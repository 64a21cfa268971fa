// The side panels' filter box.
#include "controls/IconEditCtrl.h"

#include <QAction>
#include <QFontDatabase>
#include <QIcon>
#include <QPainter>

namespace {
// Keeps the picture in the edit in step with its text: each text change runs UpdateIcon, and a
// click on the picture empties the box and then notifies the parent. The icons are loaded on first
// use and shared by all boxes.
const QIcon& MagnifierIcon()
{
    static const QIcon icon(QStringLiteral(":/bitmap/249.svg"));
    return icon;
}
const QIcon& ClearIcon()
{
    static const QIcon icon(QStringLiteral(":/bitmap/250.svg"));
    return icon;
}
constexpr QRgb kIconEditFrame = qRgb(0x82, 0x87, 0x90);
} // namespace

CIconEditCtrl::CIconEditCtrl(QWidget* parent) : CMyEditCtrl(parent)
{
    // The action sits at the trailing end, so text never runs under the picture.
    m_icon = addAction(MagnifierIcon(), QLineEdit::TrailingPosition);
    connect(m_icon, &QAction::triggered, this, &CIconEditCtrl::OnIconClicked);
    connect(this, &QLineEdit::textChanged, this, &CIconEditCtrl::UpdateIcon);
}

void CIconEditCtrl::OnAttach()
{
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    CMyEditCtrl::OnAttach();
}

void CIconEditCtrl::UpdateIcon()
{
    const bool clear = !text().isEmpty();
    // The icon is replaced only when the box turns empty or stops being empty, not on each
    // keystroke.
    if (clear != m_showingClear) {
        m_showingClear = clear;
        m_icon->setIcon(clear ? ClearIcon() : MagnifierIcon());
    }
}

void CIconEditCtrl::OnIconClicked()
{
    // Clearing comes first, so the parent already finds an empty box when the command arrives.
    setText(QString());
    SendCommand(kIconClicked);
}

void CIconEditCtrl::paintEvent(QPaintEvent* event)
{
    CMyEditCtrl::paintEvent(event);
    // Drawn after the base class, so the frame lies on top of its painting.
    QPainter painter(this);
    painter.setPen(QColor(kIconEditFrame));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
