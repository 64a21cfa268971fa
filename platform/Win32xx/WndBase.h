// The hooks every window-library stand-in offers, control ids on widgets, and notification records.
#pragma once

#include <QColor>
#include <QRect>
#include <QtGlobal>
#include <cstdint>

class QObject;
class QWidget;

namespace Win32xx {

// Notification codes the bases send (numbered as the ones they stand for).
enum NotifyCode : int {
    NM_CLICK = -2,
    NM_RCLICK = -5,
    TCN_SELCHANGE = -551,
    TBN_DROPDOWN = -710,
};

// Header of every notification record; records that carry more derive from it.
struct NotifyHeader {
    QObject* hwndFrom = nullptr;
    quintptr idFrom = 0;
    int code = 0;
};

// A toolbar drop-down: the button's command id and its rectangle in toolbar coordinates.
struct ToolBarNotify : NotifyHeader {
    int iItem = 0;
    QRect* rcButton = nullptr;
};

// The virtual hooks a window overrides. Mixed into every base, whatever Qt widget it is.
class CWndBase {
public:
    virtual ~CWndBase() = default;

    // Called once when the window is first set up (after its widgets exist).
    virtual void OnAttach() {}
    // Called once after OnAttach, when the window is ready to show.
    virtual void OnInitialUpdate() {}
    // A command from a child control or menu: true when handled.
    virtual bool OnCommand(int id, int code) { return false; }
    // A notification from a child or another part of the program.
    virtual intptr_t OnNotify(quintptr wParam, NotifyHeader* header) { return 0; }
    // A notification the window sends about itself (reflected back to it).
    virtual intptr_t OnNotifyReflect(NotifyHeader* header) { return 0; }
};

// The hooks of a widget, or null when it is not one of the bases.
CWndBase* WndFromWidget(QWidget* widget);
// Delivers a notification to a window directly (the stand-in for sending WM_NOTIFY); 0 when it has no hooks.
intptr_t SendNotify(QWidget* target, quintptr wParam, NotifyHeader* header);

// Puts a window into a parent (null keeps its own) and, the first time, runs its OnAttach and
// OnInitialUpdate; the flag records that first time.
void CreateOnce(QWidget* widget, CWndBase& hooks, QWidget* parent, bool& created);

// Control ids, kept on the widget so dialogs and tests find controls by number.
void SetDlgCtrlID(QWidget* widget, int id);
int GetDlgCtrlID(const QWidget* widget);
// The first descendant (in creation order, depth first) with that id; null when none.
QWidget* FindDlgItem(const QWidget* parent, int id);

// A colour value as the program stores it: red in the low byte, then green, then blue.
inline QColor ColorFromRef(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}
inline quint32 RefFromColor(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace Win32xx
