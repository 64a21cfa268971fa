// The editing commands through the routing, on a view with its own document.
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/EditCommands.h"
#include "platform/Clipboard.h"
#include "tests/support/ViewOnDocument.h"

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

class EditCommandsTest : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        const auto self = [this] { return &view; };
        RegisterEditCommands(router, CommandViews{self, self, [this] { return &doc; }, {}});
        view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
        view.SendEditor(Sci::SCI_SETUSETABS, 1);
    }
    void Load(const QString& text, sptr_t caret)
    {
        view.SetText(text);
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.GotoPos(caret);
    }
    int Run(int id) { return router.Route(static_cast<unsigned>(id)); }

    CommandRouter router;
};

TEST_F(EditCommandsTest, PasteShiftsTheBlockToTheLineItLandsOn)
{
    struct Row {
        const char* name;
        QString text;
        sptr_t caret;
        QString clipboard;
        QString expected;
        int status;  // left over from an earlier paste
    };
    const Row rows[] = {
        {"at column 0 of an empty line", "\tx\n", 3, "\t\tfoo\n\t\t\tbar\n", "\tx\nfoo\n\tbar\n", 0},
        {"caret line re-indented when the caret is not at its start", "\tx\n", 3, "\t\tfoo\n\t\t\tbar",
         "\tx\nfoo\n\tbar", 0},
        {"an earlier failure does not stop the next paste", "\tx\n", 3, "\t\tfoo\n\t\t\tbar\n", "\tx\nfoo\n\tbar\n",
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.text, row.caret);
        ASSERT_TRUE(Platform::SetClipboardText(row.clipboard));
        view.SendEditor(Sci::SCI_SETSTATUS, static_cast<uptr_t>(row.status));
        EXPECT_EQ(Run(CommandId::Paste), 1);
        EXPECT_EQ(view.GetText(), row.expected);
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(view.GetText(), row.text);
    }
}

TEST_F(EditCommandsTest, BookmarkedLinesGoToTheClipboardInDocumentOrder)
{
    struct Row {
        QString text;
        std::vector<sptr_t> bookmarks;
        QString taken;
        QString remaining;
    };
    const Row rows[] = {
        {"a\nb\nc\n", {2, 0}, "a\nc\n", "b\n"},
        {"a\nb\nc", {2}, "c", "a\nb\n"},
        {"a\nb\n", {}, "", "a\nb\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        Load(row.text, 0);
        for (sptr_t line : row.bookmarks)
            view.AddMarker(line, TextViewIds::MarkerBookmark);
        Platform::SetClipboardText(QStringLiteral("old"));
        Run(CommandId::CopyBookmarkedLines);
        EXPECT_EQ(Platform::ClipboardText(), row.taken);
        EXPECT_EQ(view.GetText(), row.text);
        Platform::SetClipboardText(QStringLiteral("old"));
        Run(CommandId::CutBookmarkedLines);
        EXPECT_EQ(Platform::ClipboardText(), row.taken);
        EXPECT_EQ(view.GetText(), row.remaining);
        EXPECT_EQ(doc.m_bookmarkCount, 0);
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(view.GetText(), row.text);
        view.DeleteAllMarkers(TextViewIds::MarkerBookmark);
    }
}

TEST_F(EditCommandsTest, HighlightCurrentWordTwiceRemovesItAndClearAllKeepsTheCurrentWordMarks)
{
    Load(QStringLiteral("foo bar foo"), 1);
    const auto marked = [this](int indicator, sptr_t pos) {
        return view.SendEditor(Sci::SCI_INDICATORVALUEAT, static_cast<uptr_t>(indicator), pos) != 0;
    };
    Run(CommandId::HighlightCurrentWord);
    const int indicator = view.GetHighlightAt(9);
    ASSERT_GE(indicator, TextViewIds::IndicatorFirstSearch);
    ASSERT_LE(indicator, TextViewIds::IndicatorLastSearch);
    Run(CommandId::HighlightCurrentWord);
    EXPECT_FALSE(marked(indicator, 9));

    Run(CommandId::HighlightCurrentWord);
    view.FillIndicator(TextViewIds::IndicatorOccurrence, 4, 3);
    Run(CommandId::ClearAllHighlights);
    EXPECT_EQ(view.GetHighlightAt(9), 0);
    EXPECT_TRUE(marked(TextViewIds::IndicatorOccurrence, 5));
}

TEST_F(EditCommandsTest, ClearAllKeepsTheViewsReadOnlyState)
{
    for (const bool readOnly : {false, true}) {
        Load(QStringLiteral("text"), 0);
        view.SendEditor(Sci::SCI_SETREADONLY, readOnly);
        Run(CommandId::OutputClearAll);
        EXPECT_EQ(view.GetLength(), 0);
        EXPECT_EQ(view.SendEditor(Sci::SCI_GETREADONLY) != 0, readOnly);
        view.SendEditor(Sci::SCI_SETREADONLY, 0);
    }
}

} // namespace
