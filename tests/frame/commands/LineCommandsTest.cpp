// The line commands through the routing: the focused split view's selection, the prompts, the markers.
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/LineCommands.h"
#include "tests/support/ViewOnDocument.h"

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;
using namespace CommandId;

// Puts a second view on the fixture's document and runs the line commands through a router, as a
// split view would. The host callbacks name second as the focused view, so the selections that
// matter are set there, while the text is read back through view. The prompt callback notes its
// title and returns answer; while answer holds no value, the prompt counts as cancelled.
class LineCommandsTest : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        second.Create();
        // Both editors now share one text, but each keeps its own selection.
        second.SendEditor(Sci::SCI_SETDOCPOINTER, 0, view.SendEditor(Sci::SCI_GETDOCPOINTER));
        const auto focused = [this] { return &second; };
        RegisterLineCommands(router, CommandViews{focused, focused, [this] { return &doc; }, {}},
                             [this](const QString& title, const QString&) {
                                 titles << title;
                                 return answer;
                             });
    }
    int Run(int id) { return router.Route(static_cast<unsigned>(id)); }

    CTextEditView second;  // the focused view of the split document
    CommandRouter router;
    std::optional<QString> answer;
    QStringList titles;
};

TEST_F(LineCommandsTest, ActOnTheSelectionOfTheFocusedSplitView)
{
    view.SetText(QStringLiteral("a  \nb  \nc  \n"));
    view.SetSel(0, 1);
    // Positions 8 to 9 cover the c that opens the third line, so its two trailing spaces go while
    // the first two lines keep theirs.
    second.SetSel(8, 9);
    Run(TrimTrailingSpaces);
    EXPECT_EQ(view.GetText(), QStringLiteral("a  \nb  \nc\n"));
}

TEST_F(LineCommandsTest, PromptsAskAndCancelChangesNothing)
{
    view.SetText(QStringLiteral("x=1\nlong=2\n"));
    // Position 9 lies inside the second line, just before the 2; a partly selected line is still
    // changed as a whole.
    second.SetSel(0, 9);
    EXPECT_EQ(Run(AppendTextToLines), 0);
    EXPECT_EQ(view.GetText(), QStringLiteral("x=1\nlong=2\n"));
    answer = QStringLiteral(";");
    EXPECT_EQ(Run(AppendTextToLines), 1);
    EXPECT_EQ(view.GetText(), QStringLiteral("x=1;\nlong=2;\n"));
    second.SetSel(0, 10);
    answer = QStringLiteral("=");
    Run(AlignByString);
    // The = stood at column 1 in the first line and at column 4 in the second, so three spaces go
    // in before the first.
    EXPECT_EQ(view.GetText(), QStringLiteral("x   =1;\nlong=2;\n"));
    EXPECT_EQ(titles, (QStringList{"Append Text", "Append Text", "Align by String"}));
}

TEST_F(LineCommandsTest, CommentsNeedTheLanguagesMarkers)
{
    view.SetText(QStringLiteral("text\n"));
    second.SetSel(0, 4);
    // A document without a language has no comment markers.
    EXPECT_EQ(Run(ToggleBlockComment), 0);
    EXPECT_EQ(Run(StreamComment), 0);
    EXPECT_EQ(view.GetText(), QStringLiteral("text\n"));
}

} // namespace
