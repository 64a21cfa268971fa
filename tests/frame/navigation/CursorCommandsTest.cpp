// Going to the matching brace and to the next or previous whole word under the caret.
#include "core/ids/CommandIds.h"
#include "core/search/FindOptions.h"
#include "core/textview/TextEditView.h"
#include "tests/frame/EmptyFrameTest.h"

namespace {

using namespace CommandId;

struct CursorCase {
    int command;
    int caret;
    int selStart, selEnd;  // afterwards; equal when only the caret moved
};

class CursorCommands : public EmptyFrameTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorCommands, MoveFromTheCaretAndLeaveTheFindOptions)
{
    const CursorCase& c = GetParam();
    frame->NewFile();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    view->SetText(QStringLiteral("f(a[i]) ab a ab xab ab"));
    view->GotoPos(c.caret);
    GlobalFindOptions.findText = QStringLiteral("kept");
    GlobalFindOptions.wholeWord = false;
    TestSupport::MessageCapture messages;
    Trigger(c.command);
    EXPECT_EQ(view->SendEditor(QsciScintillaBase::SCI_GETSELECTIONSTART), c.selStart);
    EXPECT_EQ(view->SendEditor(QsciScintillaBase::SCI_GETSELECTIONEND), c.selEnd);
    EXPECT_EQ(GlobalFindOptions.findText, QStringLiteral("kept"));
    EXPECT_FALSE(GlobalFindOptions.wholeWord);
}

INSTANTIATE_TEST_SUITE_P(Table, CursorCommands,
                         ::testing::Values(CursorCase{GoToMatchingBrace, 1, 6, 6},       // "(" to ")"
                                           CursorCase{GoToMatchingBrace, 7, 1, 1},       // ")" back to "("
                                           CursorCase{GoToMatchingBrace, 9, 9, 9},       // no brace: stays
                                           CursorCase{FindNextWordOnCursor, 9, 13, 15},
                                           CursorCase{FindNextWordOnCursor, 8, 13, 15},  // "ab", not "a" nor "xab"
                                           CursorCase{FindPreviousWordOnCursor, 21, 13, 15},
                                           CursorCase{FindNextWordOnCursor, 21, 22, 22}));  // last: no wrap

} // namespace
