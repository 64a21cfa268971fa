// The FTP Task List: rows for transfers only, the running task's status wherever it sits, the bar.
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTaskThread.h"
#include "FtpExplorer/ui/FtpTaskListDocker.h"
#include "FtpExplorer/ui/FtpTaskListModel.h"
#include "FtpExplorer/ui/FtpTaskProgressDelegate.h"
#include "controls/docking/PanelNotification.h"
#include "core/ids/NotificationCodes.h"
#include "platform/FileNameBytes.h"
#include "tests/FtpExplorer/tasks/TestFtpState.h"
#include "tests/support/UiWait.h"

#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = CFtpTaskThread::Kind;

// Marks a transfer as the running one for the length of a scope. The pointer is shared by the
// whole process and owns nothing: the progress must outlive this object, and the null at the end
// keeps later tests from seeing it.
struct ActiveTransfer {
    explicit ActiveTransfer(TransferProgress* progress) { m_pActiveTransTask.store(progress); }
    ~ActiveTransfer() { m_pActiveTransTask.store(nullptr); }
};

// Tasks that never ran stay in their state's list, which keeps the state alive: drop them at the end.
struct TestState {
    std::shared_ptr<FtpState> state = TestFtpState();
    ~TestState()
    {
        for (const auto& task : state->Tasks())
            state->RemoveTask(task.get());
    }
};

QStringList RowTexts(const FtpTaskListModel& model, int row)
{
    QStringList texts;
    for (int column = 0; column < FtpTaskListModel::ColumnCount; ++column)
        texts << model.data(model.index(row, column)).toString();
    return texts;
}

// Paints the progress cell of one download on a white image and counts the pixels of the bar's
// exact green. Blended pixels at the edges of the text are not counted.
int GreenPixels(int percent)
{
    TestState owner;
    const std::shared_ptr<FtpState>& state = owner.state;
    auto task = CFtpTaskThread::Create(Kind::Download, state, nullptr, "/r", "/l");
    // The task never runs, so the test writes the progress itself, through a cast because Progress
    // gives it as const.
    const_cast<TransferProgress&>(task->Progress()).percent.store(percent);
    FtpTaskListModel model(state);
    // In this format pixels read back fully opaque, as qRgb builds them, so the comparison below
    // can be exact.
    QImage image(102, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    // No view fills in the option here, so the rectangle and the font's measures are set by hand.
    option.fontMetrics = painter.fontMetrics();
    FtpTaskProgressDelegate().paint(&painter, option, model.index(0, FtpTaskListModel::ColumnProgress));
    // Painting must be over before the pixels are read.
    painter.end();
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            green += image.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
    return green;
}

} // namespace

TEST(FtpTaskList, OneRowPerTransferInTheStatesOrderAndTheRunningOneInProgressWhateverItsRow)
{
    TestState owner;
    const std::shared_ptr<FtpState>& state = owner.state;
    // Five tasks make three rows: the listing and the rename are no transfers. The rows keep the
    // order of creation, so the upload, made fourth, is row 1.
    auto listing = CFtpTaskThread::Create(Kind::GetDir, state, nullptr, "/pub");
    auto download = CFtpTaskThread::Create(Kind::Download, state, nullptr, "/pub/a.txt", "/cache/a.txt");
    auto rename = CFtpTaskThread::Create(Kind::Rename, state, nullptr, "/pub/x", QString(), "/pub/y");
    // The names hold markup and a format mark, which must come out in the row as they are.
    auto upload = CFtpTaskThread::Create(Kind::Upload, state, nullptr, "/pub/<b>%s.txt", "/cache/<b>%s.txt");
    // The byte E9 followed by a dot is not valid UTF-8, so the row shows it as a visible escape.
    auto bytes = CFtpTaskThread::Create(Kind::Download, state, nullptr, FileNameFromBytes("/pub/\xE9.c"),
                                        FileNameFromBytes("/cache/\xE9.c"));
    const_cast<TransferProgress&>(upload->Progress()).percent.store(42);
    FtpTaskListModel model(state);
    ASSERT_EQ(model.rowCount(), 3);

    {
        // The upload is in progress because the active pointer is its own progress, though a
        // waiting download stands above it. The pointer is null again after this block, so the
        // checks that follow rest on started alone.
        const ActiveTransfer running(const_cast<TransferProgress*>(&upload->Progress()));
        EXPECT_EQ(RowTexts(model, 0), QStringList({"/cache/a.txt", "<<=====", "/pub/a.txt", "Waiting", "0 %"}));
        EXPECT_EQ(RowTexts(model, 1), QStringList({"/cache/<b>%s.txt", "=====>>", "/pub/<b>%s.txt", "In Progress", "42 %"}));
        EXPECT_EQ(RowTexts(model, 2), QStringList({"/cache/\\xE9.c", "<<=====", "/pub/\\xE9.c", "Waiting", "0 %"}));
        EXPECT_EQ(model.headerData(FtpTaskListModel::ColumnStatus, Qt::Horizontal).toString(), "Status");
    }
    // Its transfer done, the upload's row stays until its result box is closed: it no longer waits.
    const_cast<TransferProgress&>(upload->Progress()).started.store(true);
    EXPECT_EQ(model.index(1, FtpTaskListModel::ColumnStatus).data().toString(), "In Progress");
    EXPECT_EQ(model.index(0, FtpTaskListModel::ColumnStatus).data().toString(), "Waiting");
}

TEST(FtpTaskList, AnEndedTransferSaysHowItEndedWhileItsResultIsShown)
{
    TestState owner;
    const std::shared_ptr<FtpState>& state = owner.state;
    auto failed = CFtpTaskThread::Create(Kind::Download, state, nullptr, "/pub/a", "/cache/a");
    auto stopped = CFtpTaskThread::Create(Kind::Upload, state, nullptr, "/pub/b", "/cache/b");
    // The two tasks get the same progress below, so this call is what makes one row say Stopped
    // and the other Failed.
    stopped->StopByUser();
    FtpTaskListModel model(state);
    for (const auto& task : {failed, stopped}) {
        auto& progress = const_cast<TransferProgress&>(task->Progress());
        progress.started.store(true);
        progress.percent.store(99);
        progress.ended.store(true);
    }
    // The bar of a row that did not finish is empty and says how it ended, not "99 %".
    const char* ends[] = {"Failed", "Stopped"};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(model.index(row, FtpTaskListModel::ColumnStatus).data().toString(), ends[row]);
        EXPECT_EQ(model.index(row, FtpTaskListModel::ColumnProgress).data().toString(), ends[row]);
        EXPECT_EQ(model.Percent(row), 0);
    }
}

TEST(FtpTaskList, NoTransferMeansNoRowAndAGoneTaskShowsNothing)
{
    TestState owner;
    const std::shared_ptr<FtpState>& state = owner.state;
    auto listing = CFtpTaskThread::Create(Kind::GetDir, state, nullptr, "/pub");
    FtpTaskListModel model(state);
    EXPECT_EQ(model.rowCount(), 0);

    auto download = CFtpTaskThread::Create(Kind::Download, state, nullptr, "/pub/a", "/cache/a");
    // The model made above does not have the new task's row until it is refreshed.
    model.Refresh();
    ASSERT_EQ(model.rowCount(), 1);
    state->RemoveTask(download.get());
    // Both the state's reference and the test's own are dropped, so the task is gone while the
    // model still has its row. Such a row gives no data and 0 percent until the next Refresh
    // removes it.
    download.reset();
    EXPECT_FALSE(model.data(model.index(0, FtpTaskListModel::ColumnLocal)).isValid());
    EXPECT_EQ(model.Percent(0), 0);
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(FtpTaskList, TheBarCoversThePercentOfTheInnerCell)
{
    struct Case {
        int percent;
        int green;
    };
    // The inner rectangle of a 102 x 20 cell is 100 x 18.
    for (const Case& c : {Case{0, 0}, Case{50, 50 * 18}, Case{100, 100 * 18}, Case{250, 100 * 18}}) {
        const int green = GreenPixels(c.percent);
        // The centred text may hide some of the bar, never add to it.
        EXPECT_LE(green, c.green) << c.percent;
        // Leaves a quarter of the bar for the text: at 50 percent at least 675 of the 900 pixels
        // must be green.
        EXPECT_GE(green, c.green * 3 / 4) << c.percent;
    }
    EXPECT_EQ(FtpTaskProgressDelegate::BarRect(QRect(0, 0, 102, 20), 100), QRect(1, 1, 100, 18));
    EXPECT_EQ(FtpTaskProgressDelegate::BarRect(QRect(0, 0, 102, 20), 33).width(), 33);
}

TEST(FtpTaskList, ThePanelFollowsTheStateAndEnterOrEscapeLeaveItOpen)
{
    TestState owner;
    const std::shared_ptr<FtpState>& state = owner.state;
    CFTPTaskListDocker docker(state);
    docker.show();
    EXPECT_EQ(docker.Model().rowCount(), 0);

    auto download = CFtpTaskThread::Create(Kind::Download, state, nullptr, "/pub/a", "/cache/a");
    // Nothing tells the panel of the new task here; it must notice by itself, so the test waits.
    ASSERT_TRUE(UiWait::Until([&] { return docker.Model().rowCount() == 1; }));
    auto upload = CFtpTaskThread::Create(Kind::Upload, state, nullptr, "/pub/b", "/cache/b");
    PanelNotification record{};
    record.code = NotifyRefreshTaskList;
    // The notification refreshes the list before it returns, so the count is checked without a
    // wait.
    docker.OnPanelNotify(record);
    EXPECT_EQ(docker.Model().rowCount(), 2);

    // Keys that would end an ordinary dialog, sent to the list because it is what has the focus in
    // use.
    for (int key : {Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(docker.List(), static_cast<Qt::Key>(key));
    EXPECT_TRUE(docker.isVisible());
}
