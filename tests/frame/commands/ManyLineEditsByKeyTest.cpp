// The rewrites of many lines the way a user reaches them on a main window: Tab and Shift+Tab over selected
// lines, the Edit menu's indentation, Paste's reindentation and Delete Bookmarked Lines each write
// the lines at once, and one Undo gives the text back.
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "platform/Clipboard.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QTest>
#include <functional>

namespace {

using namespace CommandId;

using ManyLineEditsByKey = EmptyFrameTest;

std::vector<sptr_t> Bookmarks(CTextEditView& view)
{
    std::vector<sptr_t> lines;
    const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
    for (sptr_t line = view.Calls().MarkerNext(0, mask); line >= 0; line = view.Calls().MarkerNext(line + 1, mask))
        lines.push_back(line);
    return lines;
}

TEST_F(ManyLineEditsByKey, EachWritesItsLinesAsOneUndoStep)
{
    struct Road {
        const char* name;
        const char* before;
        std::function<void(const std::function<void(int)>&, CTextEditView&)> edit;
        const char* after;
        std::vector<sptr_t> bookmarksAfter;
    };
    const auto selectLines = [](CTextEditView& view) { view.SetSel(0, view.PositionFromLine(3)); };
    const Road roads[] = {
        {"Tab", "a\n\tb\n\nc\n", [&](const std::function<void(int)>&, CTextEditView& view) {
             selectLines(view);
             QTest::keyClick(&view, Qt::Key_Tab);
         }, "\ta\n\t\tb\n\nc\n", {1, 3}},
        {"Shift+Tab", "\ta\n\t\tb\n  \nc\n", [&](const std::function<void(int)>&, CTextEditView& view) {
             selectLines(view);
             QTest::keyClick(&view, Qt::Key_Backtab, Qt::ShiftModifier);
         }, "a\n\tb\n\nc\n", {1, 3}},
        {"Edit > Increase Line Indent", "a\n\tb\n\nc\n", [&](const std::function<void(int)>& trigger, CTextEditView& view) {
             selectLines(view);
             trigger(IncreaseLineIndent);
         }, "\ta\n\t\tb\n\nc\n", {1, 3}},
        // The pasted lines keep their indentation relative to each other, the first one the line's.
        {"Paste", "x\n\ny\nz\n", [](const std::function<void(int)>& trigger, CTextEditView& view) {
             Platform::SetClipboardText(QStringLiteral("    a\n      b\n"));
             view.GotoPos(view.PositionFromLine(1));
             trigger(Paste);
         }, "x\na\n  b\n\ny\nz\n", {3, 5}},
        {"Delete Bookmarked Lines", "a\nb\nc\nd\n", [](const std::function<void(int)>& trigger, CTextEditView&) {
             trigger(DeleteBookmarkedLines);
         }, "a\nc\n", {}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        frame->NewFile();
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        view->Calls().SetTabWidth(4);
        view->Calls().SetUseTabs(true);
        view->Calls().SetText(QByteArrayView(road.before));
        view->Calls().EmptyUndoBuffer();
        view->AddMarkers({1, 3}, TextViewIds::MarkerBookmark);
        view->setFocus();
        road.edit([this](int id) { Trigger(id); }, *view);
        EXPECT_EQ(view->GetTextRangeA(0, view->GetLength()), QByteArray(road.after));
        EXPECT_EQ(Bookmarks(*view), road.bookmarksAfter);
        Trigger(Undo);
        EXPECT_EQ(view->GetTextRangeA(0, view->GetLength()), QByteArray(road.before));
        EXPECT_FALSE(view->Calls().CanUndo());
    }
}

} // namespace
