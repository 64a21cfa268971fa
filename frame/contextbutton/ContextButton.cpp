// The context button's look, its mouse handling and its menu.
#include "frame/contextbutton/ContextButton.h"

#include "controls/ContextMenu.h"
#include "core/services/IMainFrame.h"
#include "core/services/ISpellChecker.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Runs a tiny top-level window that floats over the text and opens a popup menu when clicked. A
// caller hands over the menu entries and the view they belong to, then shows the button at a
// screen position; leaving it with the mouse hides it again. Releasing the left button hides it
// and tracks the menu, and the suggestion mode decides whether the choice goes to the spell
// checker or to the frame as a command. The view is held in a QPointer, which turns null when the
// view is destroyed.
constexpr double kOpacity = 229.0 / 255.0;

} // namespace

CContextBtnDlg::CContextBtnDlg() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // With the no-focus policy below, this keeps the keyboard in the text while the button
    // appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowOpacity(kOpacity);
    setFixedSize(kWidth, kHeight);
}

void CContextBtnDlg::Create(CTextEditView* parent)
{
    // A top-level tool window placed in screen coordinates: the view is only the one it serves first.
    if (m_view == nullptr)
        m_view = parent;
}

void CContextBtnDlg::SetMenuItems(CTextEditView* view, const std::vector<TextViewMenuItem>& items)
{
    m_view = view;
    m_items = items;
}

void CContextBtnDlg::ShowAt(CTextEditView* view, const QPoint& globalPos)
{
    m_view = view;
    // The same widget is shown again and again, so a highlight left from the last time is cleared
    // first.
    m_hovered = false;
    move(globalPos);
    show();
    raise();
}

void CContextBtnDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), m_hovered ? colours.highlight() : colours.button());
    painter.setPen(m_hovered ? colours.highlightedText().color() : colours.buttonText().color());
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // A small downward arrow: the button opens a menu.
    const int middle = width() / 2;
    // With a width of 15 the middle is 7: the rows run from x 5 to 9, from 6 to 8, and end in the
    // single point 7, at y 3, 4 and 5.
    for (int row = 0; row < 3; ++row)
        painter.drawLine(middle - 2 + row, 3 + row, middle + 2 - row, 3 + row);
}

void CContextBtnDlg::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    repaint();
}

void CContextBtnDlg::leaveEvent(QEvent*)
{
    m_hovered = false;
    hide();
}

void CContextBtnDlg::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    repaint();
}

void CContextBtnDlg::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    hide();
    ShowMenu();
}

void CContextBtnDlg::wheelEvent(QWheelEvent* event)
{
    hide();
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        view = m_view;
    if (view == nullptr)
        return;
    // The event is rebuilt because its local position refers to this button; the global position
    // is mapped into the viewport, and the deltas, buttons and phase are passed on unchanged. The
    // text thus scrolls as if the button were not in the way.
    QWheelEvent forwarded(view->viewport()->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted());
    QApplication::sendEvent(view->viewport(), &forwarded);
}

void CContextBtnDlg::ShowMenu()
{
    CContextMenu menu;
    for (const TextViewMenuItem& item : m_items)
        menu.AppendItem({item.id, item.text, item.icon});
    const int chosen = menu.TrackPopup(QCursor::pos(), true);
    if (chosen == 0)
        return;
    // The spell checker gets the low 16 bits of the id, so 0x10005 would arrive as 5; a command id
    // is sent whole.
    if (m_suggestionMode == 1)
        Services::SpellChecker().OnSuggestionChosen(m_view, chosen & 0xFFFF);
    else
        Services::Frame().SendCommand(chosen);
}
