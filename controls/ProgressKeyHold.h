// Keys typed while work runs under a progress window wait for the work to end and then go, in order, to the
// widget that had the keyboard when it began (the view the command acts on), which gets the keyboard back.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;
class QWidget;

class ProgressKeyHold : public QObject {
    Q_OBJECT
public:
    // Begins a hold, or joins the one under way (a step of a macro's run opens a window of its own).
    static void Begin();
    // Ends a Begin. After the outermost one the keys are delivered once the calls that ran the work have
    // returned: a long write those calls start first (Platform::RunOrHoldForLongWrite), and the keys typed
    // during that write (still in the window system's queue) are taken into the hold before it is delivered.
    static void End();
    // The widget that had the keyboard when the outermost hold began takes it back, when no widget has it
    // (the main window was disabled under the progress window, which clears its focus); none without a hold.
    static void GiveFocusBack();

    ~ProgressKeyHold() override;
    ProgressKeyHold(const ProgressKeyHold&) = delete;
    ProgressKeyHold& operator=(const ProgressKeyHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgressKeyHold();
    bool IsHeld(const QObject* watched, const QEvent* event) const;
    void Deliver();

    int m_depth = 0;
    QPointer<QWidget> m_focus;                      // the widget with the keyboard when the work began
    std::vector<QPointer<QWidget>> m_heldWindows;   // the windows shown when it began
    std::vector<std::unique_ptr<QEvent>> m_keys;    // key presses, releases and typed text, in order
};
