// On a shown main window, a panel full of rows costs nothing at rest: once a folder search's 45,000 result
// lines have ended, or a Bookmark List holds every line of a 4,500-line file, and the window has settled,
// the caret's blink is all that still runs and the panel's rows are neither laid out nor painted again.
// Every panel the program has, shown and then left for another tab, leaves no timer running.
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/services/IPanel.h"
#include "core/services/Registries.h"
#include "editing/bookmarks/BookmarkListDocker.h"
#include "editing/find/FindResultDocker.h"
#include "frame/panels/PanelManager.h"
#include "tests/app/EditingFrameTest.h"
#include "tests/support/LibrarySearchResults.h"
#include "tests/support/RestWatch.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ResultIdleFrame : public EditingFrameTest {
protected:
    // With the focus in the view and its caret blinking, once what was left for display has run: nothing but
    // the blink runs, and the watched panel's rows are neither laid out nor painted again.
    static void ExpectOnlyTheBlink(RestWatch& watch, CTextEditView& focused, int blinks = 20)
    {
        focused.SendEditor(QsciScintillaBase::SCI_SETCARETPERIOD, 50UL);
        // The window's activation arrives late on a busy machine, and the line edits it reaches answer it
        // with a timer of their own: that is not work left by the result.
        focused.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(focused.window()));
        focused.setFocus();
        // What was left for display (styling the rows, a late paint) takes a while on a busy machine: the rest
        // begins once five blinks have passed with nothing else. Work that never ends fails here, named.
        watch.Reset();
        std::vector<std::string> lastWork;
        const bool settled = QTest::qWaitFor([&watch, &lastWork] {
            if (!watch.timers.empty() || watch.layouts != 0 || watch.rowPaints != 0) {
                lastWork = watch.timers;
                lastWork.push_back(std::to_string(watch.layouts) + " layouts, " + std::to_string(watch.rowPaints) + " row paints");
                watch.Reset();
            }
            return watch.blinks >= 5;
        }, 60'000);
        ASSERT_TRUE(settled) << "the caret blinks with nothing else; last seen: " << ::testing::PrintToString(lastWork);
        watch.Reset();
        ASSERT_TRUE(QTest::qWaitFor([&watch, blinks] { return watch.blinks >= blinks; }, 30'000)) << "the caret blinks";
        EXPECT_EQ(watch.timers, std::vector<std::string>()) << "timers that still fire";
        EXPECT_EQ(watch.layouts, 0) << "layouts of the panel's view";
        EXPECT_EQ(watch.rowPaints, 0) << "paints of the panel's rows";
    }
};

TEST_F(ResultIdleFrame, AfterTheSearchEndsOnlyTheCaretBlinks)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* editor = OpenEmptyFile(QStringLiteral("a.cpp"));
    ASSERT_NE(editor, nullptr);
    DeliverLibrarySearch(*frame, folder.FilePath(QStringLiteral("lib")));
    auto* results = dynamic_cast<CFindResultDocker*>(frame->Panels().GetDockerByID(PanelFindResult));
    ASSERT_NE(results, nullptr);
    CFindResultView& resultView = results->GetView();
    ASSERT_GE(resultView.GetLineCount(), 45'000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&resultView));

    RestWatch watch(&resultView, static_cast<int>(resultView.SendEditor(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)));
    for (CTextEditView* focused : {static_cast<CTextEditView*>(&resultView), editor}) {
        SCOPED_TRACE(focused == editor ? "the document has the focus" : "the result has the focus");
        ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheBlink(watch, *focused));
    }
}

TEST_F(ResultIdleFrame, ABookmarkListOfEveryLineIsLeftAloneAtRest)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    const QString path = folder.FilePath(QStringLiteral("many.cpp"));
    QByteArray text;
    for (int line = 0; line < 4'500; ++line)
        text += "int value" + QByteArray::number(line) + " = " + QByteArray::number(line) + ";\n";
    TestSupport::WriteFile(path, text);
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    CTextEditView* editor = frame->GetActiveTextView();
    ASSERT_NE(editor, nullptr);
    Trigger(CommandId::ReverseBookmark); // every line, and the empty one after the last line break
    frame->Panels().ShowPanel(PanelBookmarkList);
    auto* bookmarks = dynamic_cast<CBookmarkListDocker*>(frame->Panels().GetDockerByID(PanelBookmarkList));
    ASSERT_NE(bookmarks, nullptr);
    QTableView* list = bookmarks->List();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->model()->rowCount() == 4'501; }, 30'000))
        << list->model()->rowCount() << " rows";

    RestWatch watch(list, list->verticalHeader()->defaultSectionSize());
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheBlink(watch, *editor));
}

TEST_F(ResultIdleFrame, APanelShownAndLeftRunsNothingAtRest)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* editor = OpenEmptyFile(QStringLiteral("a.cpp"));
    ASSERT_NE(editor, nullptr);
    std::vector<int> ids;
    for (const IPanel* panel : Registries::Panels().Items())
        ids.push_back(panel->Info().id);
    ASSERT_FALSE(ids.empty());
    RestWatch watch(editor, static_cast<int>(editor->SendEditor(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)));
    // Each panel is shown in turn, which leaves the one before it in its group; then the other way round, so
    // that each is once left for another and the first of each group stays shown. Timers that tick seconds
    // apart show in three seconds of the blink.
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "shown last to first" : "shown first to last");
        if (reversed)
            std::reverse(ids.begin(), ids.end());
        for (const int id : ids)
            frame->Panels().ShowPanel(id);
        ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheBlink(watch, *editor, 60));
    }
}

} // namespace
