// The progress dialog and worker runner: long work runs on a worker thread under a modal dialog that
// comes into view only when the work lasts longer than 200 ms.
#pragma once

#include "controls/BannerDialog.h"
#include "core/util/BackgroundWork.h"

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class CProgressDlg;
class QLabel;
class QProgressBar;

// True from a progress dialog's start until its operation finishes.
extern std::atomic<bool> OperationRunning;

// What a worker holds of its operation. It outlives the dialog: every call is safe from any thread
// at any time, and reaches the dialog (if it still exists) through a queued call on the UI thread.
class ProgressOperation : public std::enable_shared_from_this<ProgressOperation> {
public:
    // True once the dialog has ended (Cancel, or Finish) or the background work is stopped: the worker
    // stops at its next test.
    bool IsCancelled() const { return m_ended.load() || m_token.IsCancelled(); }
    // True once the user cancelled the dialog.
    bool WasCancelled() const { return m_cancelled.load(); }
    // True once the work routine has returned, or when none was started.
    bool IsWorkerDone() const { return m_workerDone.load(); }

    void SetStatusText(const QString& text);
    void SetTitle(const QString& text);
    // Bar 0 is the first bar (1293), bar 1 the second (1387, or the first in a one-bar dialog).
    void SetRange(int bar, int minimum, int maximum);
    void SetPos(int bar, int value);
    // Ends the operation: the status bar shows the elapsed time (and whether it was cancelled) and the
    // dialog closes. Any thread, any number of times.
    void Finish();

    // Waits in an event loop (UI thread) until the worker has returned; false when the time ran out.
    bool WaitForWorker(int timeoutMs) const;

private:
    friend class CProgressDlg;
    void Post(std::function<void(CProgressDlg&)> call);

    std::atomic<bool> m_ended{false};
    CancelToken m_token; // the worker's job token
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_workerDone{true};
    qint64 m_startMs = 0;
    qint64 m_debugNoticeMs = 3000; // in debug mode, longer operations end with a notice
    QPointer<CProgressDlg> m_dialog; // read on the UI thread only
};

class CProgressDlg : public CBannerDialog {
    Q_OBJECT
public:
    // The dialog resources: one bar, and two bars (total and current progress).
    static constexpr int kSingleBarDialog = 201;
    static constexpr int kDualBarDialog = 235;
    static constexpr int kShowTimerId = 1035;

    using WorkRoutine = std::function<void(const std::shared_ptr<ProgressOperation>&)>;

    // When DoModal returns. AfterWorker (the default): once the dialog has ended and the worker has
    // returned; a cancelled dialog ends at once, and the call then waits in an event loop, the main window
    // still disabled, until the worker has noticed. AtOnceWorkerOwnsItsData: as soon as the dialog has
    // ended, the worker possibly still running; only for a routine that holds everything it touches
    // through shared ownership.
    enum class Return { AfterWorker, AtOnceWorkerOwnsItsData };

    // Replaces the current progress dialog; the previous dialog object is deleted (later, from the event
    // loop), so progress dialogs are always made with new. The parent is the window the dialog runs over:
    // it owns the dialog without being its parent widget, so the dialog stays enabled while it is disabled.
    explicit CProgressDlg(int resourceId = kSingleBarDialog, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    // The current progress dialog (the main window's), null when none or when it has finished.
    static CProgressDlg* GetCurrent();
    // How many progress dialogs the user has cancelled so far: work that runs others' operations (a macro's
    // steps) sees that one of them was cancelled.
    static unsigned long long CancelCount();
    // True while a progress dialog runs, from its DoModal until its worker has returned: the work may read a
    // view or document from its thread, and nothing may close or change them meanwhile.
    static bool IsAnyRunning();
    // Runs call now; while a progress dialog runs (a command reached from outside meanwhile: an accessibility
    // action, a script, another process), holds it and posts it once the outermost dialog has returned, after
    // the code that ran the dialog has used what the work made.
    static bool RunOrHoldUntilDone(std::function<void()> call);

    // Runs the dialog and its work routine; returns the dialog's result (IDCANCEL).
    int DoModal(QWidget* owner = nullptr, Return when = Return::AfterWorker);

    void SetWorkRoutine(WorkRoutine routine) { m_routine = std::move(routine); }
    void SetMarquee(bool marquee) { m_marquee = marquee; }
    void SetShowDelay(int ms) { m_showDelayMs = ms; }
    void SetDebugNoticeAfter(int ms) { m_operation->m_debugNoticeMs = ms; }

    QProgressBar* GetProgressBar() const { return m_bar; }
    virtual QProgressBar* GetSecondProgressBar() const { return m_bar; }
    void SetStatusText(const QString& text);
    void Finish();

    std::shared_ptr<ProgressOperation> GetOperation() const { return m_operation; }
    bool IsShowTimerActive() const { return m_showTimer.isActive(); }
    // True once the dialog has come into view.
    bool WasShown() const { return m_shown; }

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    bool ShowOnModal() const override { return false; }
    // The owner is only remembered: the dialog stays enabled while the main window is disabled.
    void SetOwner(QWidget* owner) override
    {
        if (owner != nullptr)
            m_owner = owner;
    }
    QProgressBar* m_secondBar = nullptr;

private:
    friend class ProgressOperation;
    void FinishOnUiThread(qint64 elapsedMs);
    void ShowCentred();
    void StartWorker();

    QPointer<QWidget> m_owner;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_marquee = false;
    bool m_shown = false;
    int m_showDelayMs = 200;
    QTimer m_showTimer;
    WorkRoutine m_routine;
    std::shared_ptr<ProgressOperation> m_operation;
};

// Waits in an event loop until every progress worker has returned (used when the program closes).
bool WaitForProgressWorkers(int timeoutMs);
