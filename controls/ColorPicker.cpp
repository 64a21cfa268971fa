// The colour pickers.
#include "controls/ColorPicker.h"

#include "controls/ColorPopup.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Opens the colour popup below the picker; its end is reported through the picker's signal.
template <typename Picker>
void OpenColorPopup(Picker* picker)
{
    auto* popup = new CColorPopup(picker->GetColor(), picker, QString(), QStringLiteral("More..."));
    QObject::connect(popup, &CGridPopup::selectionEnded, picker, &Picker::colorSelection);
    popup->CreateBelow(picker);
}

} // namespace

CXPColorPicker::CXPColorPicker(QWidget* parent) : CColorButton(parent) {}

void CXPColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    CColorButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        OpenColorPopup(this);
}

CSimpColorPicker::CSimpColorPicker(QWidget* parent) : QPushButton(parent)
{
    SetColor(0);
}

void CSimpColorPicker::SetColor(quint32 color)
{
    m_color = color;
    // A 10 by 10 swatch: the colour in a frame of the shadow colour.
    QPixmap swatch(10, 10);
    swatch.fill(Win32xx::ColorFromRef(color));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, 0, 9, 9);
    painter.end();
    setIcon(QIcon(swatch));
    setIconSize(QSize(10, 10));
    update();
}

void CSimpColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        OpenColorPopup(this);
}
