// The progress dialog and its worker runner.
#include "controls/ProgressDlg.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "controls/InformationDlg.h"
#include "core/util/AppGlobals.h"
#include "core/util/BackgroundWork.h"
#include "platform/LongWriteTurn.h"
#include "platform/UiThread.h"
#include "platform/WorkKeyHold.h"
#include "platform/Win32xx/ModalWait.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

std::atomic<bool> OperationRunning{false};

namespace {
constexpr int kBarId = 1293;
constexpr int kStatusId = 1294;
constexpr int kSecondBarId = 1387;
constexpr int kProgressBannerIcon = 291;

QPointer<CProgressDlg> s_current;
QPointer<CProgressDlg> s_last;
// The dialogs whose DoModal runs, the outermost first: a step of one's work (a macro's Sort) may open another.
std::vector<QPointer<CProgressDlg>> s_running;

bool IsRunning(const CProgressDlg* dialog)
{
    return std::find(s_running.begin(), s_running.end(), dialog) != s_running.end();
}
// The DoModal calls under way, each until its worker has returned, and the calls held until the last ends.
int s_modalRuns = 0;
std::vector<std::function<void()>> s_heldUntilDone;
std::atomic<int> s_runningWorkers{0};
unsigned long long s_cancels = 0;

qint64 NowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

constexpr WorkLane kProgressLane{"progress", 8};

// The main window stays disabled until the last worker has stopped. Disabling it took the keyboard from its
// widgets: the one that had it takes it back.
void EnableMainWindowWhenNoWorkerRuns()
{
    if (s_runningWorkers != 0 || MainWindowHandle == nullptr)
        return;
    MainWindowHandle->setEnabled(true);
    Platform::WorkKeyHold::GiveFocusBack();
}

} // namespace

void ProgressOperation::Post(std::function<void(CProgressDlg&)> call)
{
    // At once on the UI thread (Cancel ends the dialog before the click returns); posted from a worker.
    Platform::RunOnUiOrPost([self = shared_from_this(), call = std::move(call)] {
        if (self->m_dialog != nullptr)
            call(*self->m_dialog);
    });
}

void ProgressOperation::SetStatusText(const QString& text)
{
    Post([text](CProgressDlg& dlg) { dlg.SetStatusText(text); });
}

void ProgressOperation::SetTitle(const QString& text)
{
    Post([text](CProgressDlg& dlg) { dlg.setWindowTitle(text); });
}

void ProgressOperation::SetRange(int bar, int minimum, int maximum)
{
    Post([=](CProgressDlg& dlg) {
        QProgressBar* target = bar == 0 ? dlg.GetProgressBar() : dlg.GetSecondProgressBar();
        target->setRange(minimum, maximum);
    });
}

void ProgressOperation::SetPos(int bar, int value)
{
    Post([=](CProgressDlg& dlg) {
        QProgressBar* target = bar == 0 ? dlg.GetProgressBar() : dlg.GetSecondProgressBar();
        target->setValue(value);
    });
}

void ProgressOperation::Finish()
{
    m_ended = true;
    OperationRunning = false;
    const qint64 elapsed = NowMs() - m_startMs;
    Platform::RunOnUiOrPost([self = shared_from_this(), elapsed] {
        const QString text = (self->WasCancelled() ? QStringLiteral("Operation cancelled, Elapsed %1 milliseconds!")
                                                : QStringLiteral("Operation finished, Elapsed %1 milliseconds!"))
                                 .arg(elapsed);
        Services::Frame().SetStatusText(0, text);
        if (elapsed > self->m_debugNoticeMs && DebugMode) {
            // The notice runs on its own after this call returns; nobody waits for it.
            Platform::PostToUi([text] { CInformationDlg::ShowNotice(text); });
        }
        if (self->m_dialog != nullptr)
            self->m_dialog->FinishOnUiThread(elapsed);
    });
}

bool ProgressOperation::WaitForWorker(int timeoutMs) const
{
    return Win32xx::WaitInEventLoop([this] { return m_workerDone.load(); }, timeoutMs);
}

CProgressDlg::CProgressDlg(int resourceId, QWidget* parent)
    : CBannerDialog(resourceId, nullptr), m_owner(parent), m_operation(std::make_shared<ProgressOperation>())
{
    // Never a child of the window it runs over: disabling that window would disable Cancel too.
    if (parent != nullptr)
        connect(parent, &QObject::destroyed, this, [this] { delete this; });
    // The main window keeps one progress dialog object, the most recent. One still running (this one opened
    // by a step of its work) is left alone: deleted, its operation would end as cancelled; it goes once done.
    if (s_last != nullptr && !IsRunning(s_last))
        s_last->deleteLater();
    s_last = this;
    s_current = this;
    m_operation->m_dialog = this;

    setWindowTitle(QStringLiteral("Progress"));
    auto* layout = new QVBoxLayout(this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Win32xx::SetDlgCtrlID(cancel, Win32xx::IDCANCEL);
    cancel->setAutoDefault(false);
    if (resourceId == kDualBarDialog) {
        layout->addWidget(new QLabel(QStringLiteral("Total Progress:"), this));
    }
    m_bar = new QProgressBar(this);
    Win32xx::SetDlgCtrlID(m_bar, kBarId);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    if (resourceId == kDualBarDialog) {
        layout->addWidget(new QLabel(QStringLiteral("Current Progress:"), this));
        m_secondBar = new QProgressBar(this);
        Win32xx::SetDlgCtrlID(m_secondBar, kSecondBarId);
        m_secondBar->setTextVisible(false);
        layout->addWidget(m_secondBar);
    }
    m_status = new QLabel(QStringLiteral("In Progress..."), this);
    Win32xx::SetDlgCtrlID(m_status, kStatusId);
    layout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &CProgressDlg::ShowCentred);
}

CProgressDlg::~CProgressDlg()
{
    // The worker may outlive the dialog; it only ever reaches it through the operation's guarded pointer.
    m_operation->m_ended = true;
}

CProgressDlg* CProgressDlg::GetCurrent() { return s_current; }

unsigned long long CProgressDlg::CancelCount() { return s_cancels; }

bool CProgressDlg::IsAnyRunning() { return s_modalRuns > 0; }

bool CProgressDlg::RunOrHoldUntilDone(std::function<void()> call)
{
    if (s_modalRuns == 0) {
        call();
        return true;
    }
    s_heldUntilDone.push_back(std::move(call));
    return false;
}

void CProgressDlg::OnCancel()
{
    ++s_cancels;
    m_operation->m_cancelled = true;
    Finish();
}

int CProgressDlg::DoModal(QWidget* owner, Return when)
{
    // Nothing of this object is used after the dialog has ended: a later dialog may delete it.
    const std::shared_ptr<ProgressOperation> operation = m_operation;
    const QPointer<CProgressDlg> self(this);
    // The keys typed meanwhile, also in this window, go to the widget that has the keyboard now, after the work;
    // a file handed over by another start meanwhile opens after them.
    Platform::WorkKeyHold::Begin();
    Platform::WorkKeyHold::HoldKeysOf(this);
    const Platform::HoldWorkFromOutside fromOutside;
    s_running.push_back(self);
    ++s_modalRuns;
    const int result = CBannerDialog::DoModal(owner);
    std::erase(s_running, self);
    std::erase(s_running, nullptr);
    if (when == Return::AfterWorker) {
        operation->WaitForWorker(std::numeric_limits<int>::max());
        EnableMainWindowWhenNoWorkerRuns();
    }
    Platform::WorkKeyHold::End();
    // Another dialog was made while this one ran: this object is no longer the one kept.
    if (self != nullptr && self != s_last)
        self->deleteLater();
    // What was held runs from the event loop, each call checked again (a progress dialog may run by then).
    if (--s_modalRuns == 0) {
        for (std::function<void()>& call : std::exchange(s_heldUntilDone, {}))
            Platform::PostToUi([call = std::move(call)] { RunOrHoldUntilDone(call); });
    }
    return result;
}

void CProgressDlg::SetStatusText(const QString& text)
{
    m_status->setText(text);
}

void CProgressDlg::Finish()
{
    m_operation->Finish();
}

bool CProgressDlg::OnInitDialog()
{
    m_operation->m_startMs = NowMs();
    if (m_marquee)
        m_bar->setRange(0, 0);
    if (MainWindowHandle != nullptr)
        MainWindowHandle->setEnabled(false);
    // Set before the worker starts: a quick worker may finish (and clear it) at once.
    OperationRunning = true;
    m_showTimer.start(m_showDelayMs);
    StartWorker();
    m_banner.SetIcon(kProgressBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Operation In Progress"));
    m_banner.SetCaption(QStringLiteral("Please wait patiently or you can also cancel the current operation."));
    return CBannerDialog::OnInitDialog();
}

void CProgressDlg::StartWorker()
{
    if (!m_routine)
        return;
    auto operation = m_operation;
    WorkRoutine routine = m_routine;
    ++s_runningWorkers;
    operation->m_workerDone = false;
    const QString name = windowTitle();
    BackgroundWork::Instance().Start(kProgressLane, name, [operation, routine](const CancelToken&) {
        routine(operation);
        operation->m_workerDone = true;
        if (--s_runningWorkers == 0)
            Platform::PostToUi(EnableMainWindowWhenNoWorkerRuns);
    }, operation->m_token);
}

void CProgressDlg::ShowCentred()
{
    if (!IsWindow())
        return;
    adjustSize();
    QRect area;
    QWidget* over = m_owner != nullptr ? m_owner.data() : MainWindowHandle;
    if (over != nullptr && over->isVisible())
        area = over->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    // Not a child of its owner (so it stays enabled), yet kept above it by the window manager.
    winId();
    if (over != nullptr && over->window()->windowHandle() != nullptr && windowHandle() != nullptr)
        windowHandle()->setTransientParent(over->window()->windowHandle());
    m_shown = true;
    show();
    // The keyboard comes to the dialog: Escape cancels, and Space presses the focused Cancel button.
    activateWindow();
    if (QWidget* cancel = GetDlgItem(Win32xx::IDCANCEL))
        cancel->setFocus(Qt::ActiveWindowFocusReason);
}

void CProgressDlg::FinishOnUiThread(qint64 elapsedMs)
{
    Q_UNUSED(elapsedMs);
    m_showTimer.stop();
    // The dialog this one ran inside (its work opened this one) is the current one again.
    if (s_current == this) {
        s_current = nullptr;
        for (const QPointer<CProgressDlg>& running : s_running) {
            if (running != nullptr && running != this)
                s_current = running;
        }
    }
    if (IsWindow())
        EndDialog(Win32xx::IDCANCEL);
    EnableMainWindowWhenNoWorkerRuns();
}

bool WaitForProgressWorkers(int timeoutMs)
{
    return Win32xx::WaitInEventLoop([] { return s_runningWorkers.load() == 0; }, timeoutMs);
}
