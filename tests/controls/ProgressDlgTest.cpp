// The progress dialog: finishing, cancelling part-way (waiting for the worker, or not), the show delay, and
// what the worker may still do.
#include "controls/DualProgressDlg.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "controls/InformationDlg.h"
#include "core/util/AppGlobals.h"
#include "platform/UiThread.h"
#include "tests/support/UiWait.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A main window double that keeps the text of status bar part 0.
class StatusFrame : public NullMainFrame {
public:
    void SetStatusText(int part, const QString& text) override
    {
        if (part == 0)
            status = text;
    }
    QString status;
};

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override { MainWindowHandle = &m_main; }
    void TearDown() override
    {
        WaitForProgressWorkers(20000);
        QCoreApplication::sendPostedEvents();
        MainWindowHandle = nullptr;
    }

    QWidget m_main;
    StatusFrame m_frame;
    ServiceScope<IMainFrame> m_installed{m_frame};
    QString& m_status = m_frame.status;
};

struct Shared {
    std::atomic<int> steps{0};
    std::atomic<bool> noticedCancel{false};
    std::atomic<bool> release{false};
};

} // namespace

TEST_F(ProgressFixture, AnOperationThatFinishesEndsTheDialogAndReportsTheTime)
{
    auto* dlg = new CProgressDlg(CProgressDlg::kSingleBarDialog);
    EXPECT_EQ(CProgressDlg::GetCurrent(), dlg);
    dlg->GetProgressBar()->setRange(0, 10);
    dlg->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& op) {
        op->SetStatusText(QStringLiteral("Working"));
        for (int i = 1; i <= 10; ++i)
            op->SetPos(0, i);
        op->Finish();
        op->Finish(); // more than once is fine
    });
    EXPECT_EQ(dlg->DoModal(&m_main), Win32xx::IDCANCEL);
    ASSERT_TRUE(dlg->GetOperation()->WaitForWorker(20000));
    EXPECT_FALSE(OperationRunning);
    EXPECT_EQ(CProgressDlg::GetCurrent(), nullptr);
    EXPECT_FALSE(dlg->IsShowTimerActive());
    EXPECT_TRUE(m_status.startsWith("Operation finished, Elapsed ")) << m_status.toStdString();
    EXPECT_TRUE(m_status.endsWith(" milliseconds!"));
    EXPECT_TRUE(UiWait::Until([&] { return m_main.isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->GetProgressBar()->value(), 10);
}

// A step of one operation's work may run another under its own dialog (a macro's Sort, each run of Run Macro
// Multiple Times): once that one is over, the first goes on, its dialog the current one and not cancelled.
TEST_F(ProgressFixture, ADialogOpenedByAnotherOnesWorkLeavesThatOneRunning)
{
    auto* outer = new CProgressDlg;
    bool innerRan = false;
    bool outerCurrentAfter = false;
    bool outerCancelledAfter = true;
    outer->SetWorkRoutine([&](const std::shared_ptr<ProgressOperation>& op) {
        Platform::CallOnUi([&] {
            auto* inner = new CProgressDlg;
            inner->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& innerOp) { innerOp->Finish(); });
            inner->DoModal(&m_main);
            innerRan = true;
        });
        // Later turns of the event loop: what the inner dialog left to be done later has been done.
        Platform::CallOnUi([] {});
        Platform::CallOnUi([&] { outerCurrentAfter = CProgressDlg::GetCurrent() == outer; });
        outerCancelledAfter = op->IsCancelled();
        op->Finish();
    });
    outer->DoModal(&m_main);
    EXPECT_TRUE(innerRan);
    EXPECT_TRUE(outerCurrentAfter);
    EXPECT_FALSE(outerCancelledAfter);
}

TEST_F(ProgressFixture, ACancelledOperationReturnsOnlyOnceItsWorkerHasReturned)
{
    auto shared = std::make_shared<Shared>();
    auto* dlg = new CProgressDlg;
    dlg->SetWorkRoutine([shared](const std::shared_ptr<ProgressOperation>& op) {
        while (!op->IsCancelled()) {
            ++shared->steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        shared->noticedCancel = true;
        while (!shared->release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        op->Finish();
    });
    bool disabledWhileWaiting = false;
    UiWait::When([shared] { return shared->steps > 20; },
                 [dlg] { qobject_cast<QPushButton*>(dlg->GetDlgItem(Win32xx::IDCANCEL))->click(); });
    // The dialog has ended and its worker still runs: the call has not returned yet.
    UiWait::When([shared, dlg] { return shared->noticedCancel && !dlg->IsWindow(); },
                 [&, shared] {
                     disabledWhileWaiting = !m_main.isEnabled();
                     shared->release = true;
                 });
    EXPECT_EQ(dlg->DoModal(&m_main), Win32xx::IDCANCEL);
    EXPECT_TRUE(shared->release);
    EXPECT_TRUE(dlg->GetOperation()->IsWorkerDone());
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_TRUE(m_main.isEnabled());
}

// Only for a routine that owns all it uses: the call returns as soon as the dialog has ended.
TEST_F(ProgressFixture, CancelEndsAtOnceAndTheWorkerStopsWithoutTouchingADeletedDialog)
{
    auto shared = std::make_shared<Shared>();
    auto* first = new CDualProgressDlg;
    ASSERT_NE(first->GetSecondProgressBar(), first->GetProgressBar());
    QPointer<CProgressDlg> firstPtr(first);
    first->SetWorkRoutine([shared](const std::shared_ptr<ProgressOperation>& op) {
        op->SetRange(0, 0, 1000);
        while (!op->IsCancelled()) {
            ++shared->steps;
            op->SetPos(1, shared->steps % 1000);
            op->SetStatusText(QStringLiteral("Step %1").arg(shared->steps.load()));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        shared->noticedCancel = true;
        while (!shared->release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The dialog is gone by now: these only reach a guarded pointer.
        op->SetStatusText(QStringLiteral("late"));
        op->SetPos(0, 5);
        op->Finish();
    });
    UiWait::When([shared] { return shared->steps > 20; },
                 [first] { qobject_cast<QPushButton*>(first->GetDlgItem(Win32xx::IDCANCEL))->click(); });
    EXPECT_EQ(first->DoModal(&m_main, CProgressDlg::Return::AtOnceWorkerOwnsItsData), Win32xx::IDCANCEL);
    EXPECT_FALSE(first->IsWindow());
    EXPECT_FALSE(OperationRunning);
    EXPECT_EQ(CProgressDlg::GetCurrent(), nullptr);
    ASSERT_TRUE(UiWait::Until([shared] { return shared->noticedCancel.load(); }));
    // The worker still runs: the main window stays disabled.
    EXPECT_FALSE(m_main.isEnabled());

    // A new operation replaces the old dialog object while the old worker is still running.
    auto* second = new CProgressDlg;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstPtr.isNull());
    EXPECT_EQ(CProgressDlg::GetCurrent(), second);

    shared->release = true;
    EXPECT_TRUE(UiWait::Until([shared] { return WaitForProgressWorkers(0); }));
    EXPECT_TRUE(UiWait::Until([&] { return m_main.isEnabled(); }));
    second->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& op) { op->Finish(); });
    EXPECT_EQ(second->DoModal(&m_main), Win32xx::IDCANCEL);
}

TEST_F(ProgressFixture, TheDialogComesIntoViewOnlyAfterTheShowDelay)
{
    auto* dlg = new CProgressDlg;
    auto visible = std::make_shared<std::atomic<bool>>(false);
    dlg->SetWorkRoutine([visible](const std::shared_ptr<ProgressOperation>& op) {
        // Runs until the dialog has shown itself (or the generous bound ends the test).
        for (int i = 0; i < 20000 && !*visible && !op->IsCancelled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        op->Finish();
    });
    bool hiddenAtStart = false;
    bool timerArmedAtStart = false;
    QTimer::singleShot(0, [&] {
        hiddenAtStart = !dlg->isVisible();
        timerArmedAtStart = dlg->IsShowTimerActive();
    });
    UiWait::When([dlg] { return dlg->isVisible(); }, [visible] { *visible = true; });
    dlg->DoModal(&m_main);
    ASSERT_TRUE(dlg->GetOperation()->WaitForWorker(30000));
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_TRUE(timerArmedAtStart);
    EXPECT_TRUE(dlg->WasShown());
    EXPECT_FALSE(dlg->isVisible());
}

// Built as the runners build it, over the main window that the operation disables: the real Cancel
// button, Escape and Space still end it, and the routine stops early.
TEST_F(ProgressFixture, CancelByMouseOrKeyboardStopsTheOperationWhileTheMainWindowIsDisabled)
{
    struct Case {
        const char* input;
        std::function<void(CProgressDlg&)> press;
    };
    const Case cases[] = {
        {"click on Cancel", [](CProgressDlg& dlg) { QTest::mouseClick(dlg.GetDlgItem(Win32xx::IDCANCEL), Qt::LeftButton); }},
        {"Escape", [](CProgressDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); }},
        {"Space on the focused button", [](CProgressDlg& dlg) { QTest::keyClick(dlg.focusWidget(), Qt::Key_Space); }},
    };
    m_main.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto shared = std::make_shared<Shared>();
        auto* dlg = new CProgressDlg(CProgressDlg::kSingleBarDialog, &m_main);
        dlg->SetShowDelay(0);
        dlg->SetWorkRoutine([shared](const std::shared_ptr<ProgressOperation>& op) {
            // Bounded, so a dialog that ignores the input fails the test instead of hanging it.
            for (int i = 0; i < 20000 && !op->IsCancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            shared->noticedCancel = op->IsCancelled();
            op->Finish();
        });
        bool mainDisabled = false;
        bool cancelEnabled = false;
        UiWait::When([dlg] { return dlg->isVisible(); },
                     [&, dlg] {
                         mainDisabled = !m_main.isEnabled();
                         cancelEnabled = dlg->GetDlgItem(Win32xx::IDCANCEL)->isEnabled();
                         ASSERT_EQ(dlg->focusWidget(), dlg->GetDlgItem(Win32xx::IDCANCEL));
                         c.press(*dlg);
                     });
        EXPECT_EQ(dlg->DoModal(&m_main), Win32xx::IDCANCEL);
        EXPECT_TRUE(mainDisabled);
        EXPECT_TRUE(cancelEnabled);
        EXPECT_TRUE(shared->noticedCancel);
        EXPECT_TRUE(m_main.isEnabled());
        EXPECT_TRUE(m_status.startsWith("Operation cancelled, Elapsed ")) << m_status.toStdString();
    }
}

TEST_F(ProgressFixture, EnterDoesNotCloseTheDialog)
{
    auto* dlg = new CProgressDlg;
    dlg->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& op) {
        while (!op->IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        op->Finish();
    });
    bool openAfterEnter = false;
    QTimer::singleShot(0, [&] {
        UiWait::SendKey(dlg, Qt::Key_Return);
        UiWait::SendKey(dlg->GetDlgItem(Win32xx::IDCANCEL), Qt::Key_Return);
        openAfterEnter = dlg->IsWindow();
        UiWait::SendKey(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg->DoModal(&m_main), Win32xx::IDCANCEL);
    EXPECT_TRUE(openAfterEnter);
}

TEST_F(ProgressFixture, AnOperationThatFinishesAtOnceLeavesNoOperationRunning)
{
    for (int i = 0; i < 10; ++i) {
        auto* dlg = new CProgressDlg;
        dlg->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& op) { op->Finish(); });
        EXPECT_EQ(dlg->DoModal(&m_main), Win32xx::IDCANCEL);
        ASSERT_TRUE(dlg->GetOperation()->WaitForWorker(20000));
        EXPECT_FALSE(OperationRunning) << "run " << i;
        EXPECT_FALSE(dlg->IsShowTimerActive());
    }
}

TEST_F(ProgressFixture, InDebugModeALongOperationEndsWithANoticeOfItsTime)
{
    DebugMode = true;
    auto* dlg = new CProgressDlg;
    dlg->SetDebugNoticeAfter(0); // every operation counts as long
    dlg->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& op) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        op->Finish();
    });
    QString noticeText;
    UiWait::When(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<CInformationDlg*>(w) != nullptr && w->isVisible())
                    return true;
            }
            return false;
        },
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* notice = qobject_cast<CInformationDlg*>(w); notice != nullptr && notice->isVisible())
                    noticeText = notice->GetMessage();
            }
        });
    dlg->DoModal(&m_main);
    DebugMode = false;
    ASSERT_TRUE(UiWait::Until([&] { return !noticeText.isEmpty(); }));
    EXPECT_EQ(noticeText, m_status);
    EXPECT_TRUE(noticeText.startsWith("Operation finished, Elapsed "));
}
