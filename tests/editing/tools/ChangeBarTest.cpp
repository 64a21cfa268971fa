// The change bar's markers after scripts of edits, saves, undos and redos.
#include "core/services/ServiceScope.h"
#include "editing/tools/BlockCommands.h"
#include "editing/tools/ChangeBar.h"
#include "editing/tools/TextBlockEdit.h"
#include "tests/support/ViewOnDocument.h"

#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// One step: "type" text at the end of a line, "start" text at a line's start, "rewrite" the lines from the
// given one to the last with the text (as the line commands write them), "over" the same lines selected and
// typed over with the text, "join" the line and the two after it (Edit > Join Lines over them), "save", "undo", "redo"; "split" shows the document in a second view too (whose
// notices arrive as well), "reload" gives the view the same text as a new document, as reading the file again does.
struct EditStep {
    std::string action;
    int line = 0;
    std::string text;
};

struct ChangeBarCase {
    const char* name;
    const char* initial;
    std::vector<EditStep> steps;
    // A character per line: '.' no marker, 'u' unsaved change (23), 's' saved change (22).
    std::string expected;
};

class ChangeBarTest : public ViewOnDocument, public ::testing::WithParamInterface<ChangeBarCase> {
protected:
    void Run(const EditStep& step)
    {
        if (step.action == "type" || step.action == "start") {
            const sptr_t line = step.line;
            view.GotoPos(step.action == "type" ? view.LineEndPosition(line) : view.PositionFromLine(line));
            view.SendEditor(Sci::SCI_REPLACESEL, 0, step.text.c_str());
        } else if (step.action == "rewrite") {
            const TextBlockEdit::Block block = TextBlockEdit::LinesBlock(view, step.line, view.GetLineCount() - 1);
            TextBlockEdit::Replace(view, block, step.text);
        } else if (step.action == "over") {
            view.SetSel(view.PositionFromLine(step.line), view.GetLength());
            view.SendEditor(Sci::SCI_REPLACESEL, 0, step.text.c_str());
        } else if (step.action == "join") {
            view.SetSel(view.PositionFromLine(step.line), view.LineEndPosition(step.line + 2));
            BlockCommands::JoinLines(view);
        } else if (step.action == "save") {
            view.OnSaved();
        } else if (step.action == "undo") {
            // As Edit > Undo and Redo run them: the bar is told once they ran.
            view.SendEditor(Sci::SCI_UNDO);
            bar.OnUndo(&view);
        } else if (step.action == "redo") {
            view.SendEditor(Sci::SCI_REDO);
            bar.OnRedo(&view);
        } else if (step.action == "split") {
            second.Create();
            second.SetDocument(&doc);
            doc.SetTextView(1, &second);
            second.SendEditor(Sci::SCI_SETDOCPOINTER, 0, view.SendEditor(Sci::SCI_GETDOCPOINTER));
        } else if (step.action == "reload") {
            // The text is read before the new document is shown: it sends the view no notice.
            const QByteArray text = view.GetTextRangeA(0, view.GetLength());
            view.AttachDocument(doc, 0);
            const sptr_t mask = view.SendEditor(Sci::SCI_GETMODEVENTMASK);
            view.SendEditor(Sci::SCI_SETMODEVENTMASK, 0);
            view.SendEditor(Sci::SCI_SETTEXT, 0, text.constData());
            view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
            view.SendEditor(Sci::SCI_SETSAVEPOINT);
            view.SendEditor(Sci::SCI_SETMODEVENTMASK, static_cast<uptr_t>(mask));
        }
    }
    std::string Markers()
    {
        std::string marks;
        for (sptr_t line = 0; line < view.GetLineCount(); ++line) {
            const bool unsaved = view.HasMarker(line, TextViewIds::MarkerChangeUnsaved);
            const bool saved = view.HasMarker(line, TextViewIds::MarkerChangeSaved);
            marks += unsaved && saved ? '!' : unsaved ? 'u' : saved ? 's' : '.';
        }
        return marks;
    }

    CChangeBar bar;
    CTextEditView second;
};

TEST_P(ChangeBarTest, MarksFollowTheEdits)
{
    const ChangeBarCase& c = GetParam();
    view.SendEditor(Sci::SCI_SETTEXT, 0, c.initial);
    view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    view.SendEditor(Sci::SCI_SETSAVEPOINT);
    // Installed once the text is there, as a loaded file's lines carry no marker.
    ServiceScope<IChangeBar> scope(bar);
    for (const EditStep& step : c.steps)
        Run(step);
    EXPECT_EQ(Markers(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ChangeBarTest,
    ::testing::Values(
        ChangeBarCase{"TypeMarksTheLineUnsaved", "a\nb\nc", {{"type", 1, "x"}}, ".u."},
        ChangeBarCase{"SaveTurnsItSaved", "a\nb\nc", {{"type", 1, "x"}, {"save", 0, ""}}, ".s."},
        ChangeBarCase{"TypingAfterASaveIsUnsavedAgain", "a\nb\nc", {{"type", 1, "x"}, {"save", 0, ""}, {"type", 1, "y"}},
                      ".u."},
        ChangeBarCase{"PastedLinesAreMarkedFromThePastePosition", "x\ny\nz", {{"start", 1, "a\nb\nc\n"}}, ".uuu.."},
        ChangeBarCase{"UndoOfTheOnlyEditClearsTheLine", "a\nb\nc", {{"type", 1, "x"}, {"undo", 0, ""}}, "..."},
        ChangeBarCase{"UndoingEverythingClearsTheBar", "a\nb\nc",
                      {{"type", 0, "x"}, {"type", 2, "y"}, {"undo", 0, ""}, {"undo", 0, ""}}, "..."},
        ChangeBarCase{"UndoBackToTheSavePointShowsSavedChanges", "a\nb\nc",
                      {{"type", 2, "x"}, {"save", 0, ""}, {"type", 0, "y"}, {"undo", 0, ""}}, "..s"},
        ChangeBarCase{"RedoToTheSavePointShowsSavedChanges", "a\nb\nc",
                      {{"type", 2, "x"}, {"type", 2, "y"}, {"save", 0, ""}, {"undo", 0, ""}, {"redo", 0, ""}}, "..s"},
        // The edited line moved down by two lines; undoing its second edit keeps the first one's marker.
        ChangeBarCase{"RecordsMoveWithLinesAddedAbove", "a\nb\nc\nd",
                      {{"type", 2, "x"}, {"start", 0, "n\nm\n"}, {"type", 4, "y"}, {"undo", 0, ""}}, "uu..u."},
        ChangeBarCase{"RecordsMoveWithLinesRemovedAbove", "a\nb\nc\nd",
                      {{"type", 3, "x"}, {"start", 0, "n\n"}, {"undo", 0, ""}, {"type", 3, "y"}, {"undo", 0, ""}}, "...u"},
        // A rewrite of many lines at once, undone and redone.
        ChangeBarCase{"UndoOfARewriteOfEveryLineClearsTheBar", "a\nb\nc\nd",
                      {{"rewrite", 0, "\ta\n\tb\n\tc\n\td"}, {"undo", 0, ""}}, "...."},
        // Fewer lines written than there were (a sort that drops duplicates): every line written is marked.
        ChangeBarCase{"ARewriteToFewerLinesMarksEveryLineWritten", "xq\nxr\nxs\nxt\nxu\n", {{"rewrite", 0, "xa\nxb\nxc\n"}},
                      "uuu."},
        // Lines pasted into a line: the line the paste ends on holds its last line.
        ChangeBarCase{"LinesPastedMidLineMarkTheLineTheyEndOn", "x\ny\nz", {{"type", 1, "a\nb"}}, ".uu."},
        ChangeBarCase{"RedoOfARewriteMarksEveryLine", "a\nb\nc\nd",
                      {{"rewrite", 0, "\ta\n\tb\n\tc\n\td"}, {"undo", 0, ""}, {"redo", 0, ""}}, "uuuu"},
        // Lines put in at a line's start and taken out again by Undo leave the lines as they were.
        // The records belong to the document: a split's second view and a new reading of the file move none.
        ChangeBarCase{"UndoRedoUndoAfterASplitClearsTheLine", "a\nb\nc",
                      {{"type", 0, "x"}, {"type", 2, "y"}, {"split", 0, ""}, {"undo", 0, ""}, {"redo", 0, ""}, {"undo", 0, ""}},
                      "u.."},
        ChangeBarCase{"UndoAfterAReloadClearsTheLine", "a\nb\nc",
                      {{"type", 1, "x"}, {"type", 0, "y"}, {"reload", 0, ""}, {"type", 1, "z"}, {"type", 0, "w"}, {"undo", 0, ""}},
                      ".u."},
        ChangeBarCase{"UndoOfLinesPastedAtALineStartLeavesNoMark", "x\ny\nz", {{"start", 1, "a\nb\nc\n"}, {"undo", 0, ""}},
                      "..."},
        ChangeBarCase{"UndoOfLinesPastedAboveAnEditedLineKeepsItsMark", "x\ny\nz",
                      {{"type", 1, "q"}, {"start", 1, "a\nb\n"}, {"undo", 0, ""}}, ".u."},
        ChangeBarCase{"UndoRedoUndoOfPastedLines", "x\ny\nz",
                      {{"start", 1, "a\nb\nc\n"}, {"undo", 0, ""}, {"redo", 0, ""}, {"undo", 0, ""}, {"redo", 0, ""}},
                      ".uuu.."},
        ChangeBarCase{"UndoRedoUndoOfPastedLinesEndsClear", "x\ny\nz",
                      {{"start", 1, "a\nb\nc\n"}, {"undo", 0, ""}, {"redo", 0, ""}, {"undo", 0, ""}}, "..."},
        // Lines joined by an edit over them get their own marks back when it is undone.
        ChangeBarCase{"UndoOfTypingOverLinesKeepsASavedMark", "a\nb\nc\nd",
                      {{"type", 1, "x"}, {"save", 0, ""}, {"over", 0, "new"}, {"undo", 0, ""}}, ".s.."},
        ChangeBarCase{"UndoOfARewriteAroundASavedLineKeepsItsMark", "a\nb\nc\nd",
                      {{"type", 1, "x"}, {"save", 0, ""}, {"rewrite", 0, "\ta\n\tbx\n\tc\n\td"}, {"undo", 0, ""}}, ".s.."},
        ChangeBarCase{"UndoOfDeletedLinesKeepsUnsavedAndSavedMarks", "a\nb\nc\nd\ne",
                      {{"type", 1, "x"}, {"save", 0, ""}, {"type", 3, "y"}, {"over", 1, ""}, {"undo", 0, ""}}, ".s.u."},
        ChangeBarCase{"UndoOfAJoinGivesTheJoinedLinesTheirMarks", "a\nb\nc\nd\ne",
                      {{"type", 1, "x"}, {"type", 2, "x"}, {"type", 3, "x"}, {"join", 1, ""}, {"undo", 0, ""}}, ".uuu."},
        // Every line rewritten at once (Replace All), then a join of some: its Undo leaves them marked.
        ChangeBarCase{"UndoOfAJoinAfterARewriteOfEveryLineKeepsTheMarks", "a\nb\nc\nd\ne",
                      {{"rewrite", 0, "A\nB\nC\nD\nE"}, {"join", 1, ""}, {"undo", 0, ""}}, "uuuuu"},
        ChangeBarCase{"UndoOfAJoinAfterPastedLinesKeepsTheMarks", "x\ny\nz",
                      {{"type", 0, "a\nb\nc\nd"}, {"join", 1, ""}, {"undo", 0, ""}, {"undo", 0, ""}}, "..."},
        ChangeBarCase{"RedoAndUndoAgainOfTypingOverLines", "a\nb\nc\nd",
                      {{"type", 1, "x"}, {"save", 0, ""}, {"over", 0, "new"}, {"undo", 0, ""}, {"redo", 0, ""}, {"undo", 0, ""}},
                      ".s.."},
        ChangeBarCase{"UndoingEverythingAfterTypingOverLinesClearsTheBar", "a\nb\nc\nd",
                      {{"type", 1, "x"}, {"type", 2, "y"}, {"over", 0, "new"}, {"undo", 0, ""}, {"undo", 0, ""}, {"undo", 0, ""}},
                      "...."}),
    [](const ::testing::TestParamInfo<ChangeBarCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
