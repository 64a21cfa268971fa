// A jump to a line in a file (a definition, a function, a project symbol, a find result) shows the
// target with the lines below it, whether the target was far away or just under the screen.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "editing/bookmarks/BookmarkListDocker.h"
#include "editing/bookmarks/BookmarkListModel.h"
#include "frame/find/FindCommands.h"
#include "frame/panels/PanelManager.h"
#include "frame/splitview/SplitView.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <functional>
#include <utility>

namespace {

using Sci = QsciScintillaBase;

// A road to a line of the file.
struct Jump {
    const char* road;
    std::function<void(int line)> go;  // 0-based line
};

class JumpContext : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        previousMainWindow = std::exchange(MainWindowHandle, frame.get());  // the find results' road asks for it
        QByteArray text;
        for (int i = 1; i <= 400; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        path = folder.FilePath(QStringLiteral("long.txt"));
        TestSupport::WriteFile(path, text);
        frame->resize(900, 700);
        frame->show();
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        QApplication::processEvents();
        view = frame->GetActiveTextView();
    }
    void TearDown() override
    {
        MainWindowHandle = previousMainWindow;
        EmptyFrameTest::TearDown();
    }

    QWidget* previousMainWindow = nullptr;
    QString path;
    CTextEditView* view = nullptr;
};

TEST_F(JumpContext, TheTargetShowsWithLinesBelowIt)
{
    ASSERT_NE(view, nullptr);
    const sptr_t onScreen = view->SendEditor(Sci::SCI_LINESONSCREEN);
    ASSERT_GT(onScreen, 8);
    const Jump roads[] = {
        {"definition, function or symbol", [this](int line) { frame->OpenFile(path, CmdLinePos{line + 1, -1}); }},
        {"find result", [this](int line) { OpenFindHit(path, line, 0, 4); }},
    };
    for (const Jump& road : roads) {
        for (const char* where : {"just under the screen", "far below", "last line on screen"}) {
            SCOPED_TRACE(std::string(road.road) + ", " + where);
            view->SendEditor(Sci::SCI_SETFIRSTVISIBLELINE, 100);
            view->GotoPos(view->PositionFromLine(101));
            const sptr_t first = view->SendEditor(Sci::SCI_GETFIRSTVISIBLELINE);
            const int target = where[0] == 'j' ? static_cast<int>(first + onScreen)
                               : where[0] == 'f' ? 300
                                                 : static_cast<int>(first + onScreen - 1);
            road.go(target);
            EXPECT_EQ(view->GetCurrentLine(), target);
            const sptr_t top = view->SendEditor(Sci::SCI_GETFIRSTVISIBLELINE);
            EXPECT_LE(top, target);
            EXPECT_GE(top + onScreen - 1, target + onScreen / 4) << "too few lines below the target";
        }
        // A target well inside the screen does not move it.
        view->SendEditor(Sci::SCI_SETFIRSTVISIBLELINE, 100);
        road.go(102);
        EXPECT_EQ(view->SendEditor(Sci::SCI_GETFIRSTVISIBLELINE), 100) << road.road;
    }
}

// A jump to a place in a split document's file, by any road (a definition, a function or symbol, a find result, a
// bookmark of the Bookmark List), moves the half of the page the user last worked in and gives it the focus: the
// other half stays where it was.
TEST_F(JumpContext, AJumpMovesTheHalfLastWorkedIn)
{
    ASSERT_NE(view, nullptr);
    ServiceScope<IMainFrame> asFrame(*frame);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    constexpr int kTarget = 300;  // 0-based
    view->Calls().GotoLine(kTarget);
    Trigger(CommandId::ToggleBookmark);
    Trigger(CommandId::SplitVertically);
    CSplitView* page = CSplitView::Of(view->GetDocument(), 0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetSecond(), nullptr);
    CTextEditView* second = page->GetSecond()->GetTextView();
    ASSERT_NE(second, nullptr);
    frame->Panels().ShowPanel(PanelBookmarkList);
    auto* bookmarks = dynamic_cast<CBookmarkListDocker*>(frame->Panels().GetDockerByID(PanelBookmarkList));
    ASSERT_NE(bookmarks, nullptr);
    bookmarks->Model().Refresh();
    ASSERT_EQ(bookmarks->Model().rowCount({}), 1);

    const Jump roads[] = {
        {"definition, function or symbol", [this](int line) { frame->OpenFile(path, CmdLinePos{line + 1, -1}); }},
        {"find result", [this](int line) { OpenFindHit(path, line, 0, 4); }},
        {"bookmark list", [bookmarks](int) { bookmarks->GoToRow(0); }},
    };
    for (const Jump& road : roads) {
        SCOPED_TRACE(road.road);
        view->Calls().GotoLine(5);
        second->Calls().GotoLine(10);
        second->setFocus();
        ASSERT_TRUE(UiWait::Until([second] { return second->hasFocus(); }));
        // The road is taken from a panel, which has the focus then.
        bookmarks->List()->setFocus();
        ASSERT_TRUE(UiWait::Until([bookmarks] { return bookmarks->List()->hasFocus(); }));
        road.go(kTarget);
        EXPECT_EQ(second->GetCurrentLine(), kTarget);
        EXPECT_EQ(view->GetCurrentLine(), 5);
        EXPECT_TRUE(UiWait::Until([second] { return second->hasFocus(); }));
    }
}

} // namespace
