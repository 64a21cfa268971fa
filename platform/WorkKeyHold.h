// Keys typed while work runs that the user waits for (under a progress window, during the turns of a long
// write, as a modal dialog closes and the command that showed it goes on) wait for the work to end and then go, in order, to the widget that had the keyboard when it began (the
// view the work acts on), which gets the keyboard back. They never replace what the work left selected: that
// widget hears HeldKeysArrive first (a text view puts its caret where the work left it, the selection gone).
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace Platform {

class WorkKeyHold : public QObject {
    Q_OBJECT
public:
    // Begins a hold, or joins the one under way (a step of a macro's run opens a window of its own, a command
    // under a progress window writes at length). inputWaits: the input typed meanwhile waits in the window
    // system's queue (a long write's turns leave it there) rather than reaching the program.
    static void Begin(bool inputWaits = false);
    // Ends a Begin. After the outermost one the keys are delivered once the calls that ran the work have
    // returned and a long write they start is written (RunOrHoldForLongWrite); the keys still waiting in the
    // window system's queue are taken into the hold before it is delivered. A hold with no key held and none
    // waiting ends at once.
    static void End();
    // The widget that had the keyboard when the outermost hold began takes it back, when no widget has it
    // (the main window was disabled under the progress window, which clears its focus); none without a hold.
    static void GiveFocusBack();
    // The keys typed in window, which shows the work under way, are held too, but for those that act on it:
    // Escape, and Space on its focused Cancel button. None without a hold.
    static void HoldKeysOf(QWidget* window);
    // The keys the window system still sends to dialog once it is closed are held too. None without a hold.
    static void HoldKeysOnceClosed(QWidget* dialog);
    // An ended hold hands its keys out now, before work held for the end of a long write runs.
    static void DeliverEnded();
    // Hides a window that hides itself (a find page not docked, for the work it starts or on Escape). The
    // keyboard goes first to the window it belongs to, to the widget that window last gave it to (the view
    // the work acts on), never to nothing in between; a hold begun by the work right after delivers its keys
    // there, and holds those the window system still sends to the hidden window.
    static void HideHandingKeyboardBack(QWidget* window);
    // True for a window that shows the work of the hold under way (a progress window).
    static bool ShowsWork(const QWidget* window);

    // Sent to the widget the keys go to, before the first of them.
    static QEvent::Type HeldKeysArrive();

    ~WorkKeyHold() override;
    WorkKeyHold(const WorkKeyHold&) = delete;
    WorkKeyHold& operator=(const WorkKeyHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorkKeyHold();
    bool IsHeld(const QObject* watched, const QEvent* event) const;
    void Deliver();

    int m_depth = 0;
    bool m_flushing = false;
    bool m_inputWaits = false;
    QPointer<QWidget> m_focus;                      // the widget with the keyboard when the work began
    std::vector<QPointer<QWidget>> m_heldWindows;   // the windows shown when it began
    std::vector<QPointer<QWidget>> m_workWindows;   // the windows that show the work
    std::vector<QPointer<QWidget>> m_closedDialogs; // dialogs whose keys are held once they are closed
    std::vector<std::unique_ptr<QEvent>> m_keys;    // key presses, releases and typed text, in order
};

} // namespace Platform
