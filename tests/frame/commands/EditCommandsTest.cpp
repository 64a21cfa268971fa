// The editing commands through the routing, on a view with its own document.
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/EditCommands.h"
#include "frame/preview/MyWebView.h"
#include "platform/Clipboard.h"
#include "platform/hexview/HexControl.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Both view getters return the same view and the hex getter is left empty, so a command routed
// here can only act on this one text and its document.
class EditCommandsTest : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        const auto self = [this] { return &view; };
        RegisterEditCommands(router, CommandViews{self, self, [this] { return &doc; }, {}});
        // Tab width 4 with real tab characters: the tables below spell indentation as tabs, and a
        // paste that re-indented with spaces would not compare equal.
        view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
        view.SendEditor(Sci::SCI_SETUSETABS, 1);
    }
    // Emptying the undo buffer after the text is set keeps the load itself out of the history, so
    // one Undo in a test takes back the command and can't go on to remove the loaded text.
    void Load(const QString& text, sptr_t caret)
    {
        view.SetText(text);
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.GotoPos(caret);
    }
    int Run(int id) { return router.Route(static_cast<unsigned>(id)); }

    CommandRouter router;
};

// The block loses the indentation it shares and keeps the steps between its lines. With the caret
// at 3, the empty line after "\tx\n", "\t\tfoo" and "\t\t\tbar" both drop two tabs and become
// "foo" and "\tbar".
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
        // Set last before the paste, so the command itself starts with the stale status. With 2
        // there, the paste must still shift its lines as it does with 0.
        view.SendEditor(Sci::SCI_SETSTATUS, static_cast<uptr_t>(row.status));
        EXPECT_EQ(Run(CommandId::Paste), 1);
        EXPECT_EQ(view.GetText(), row.expected);
        // The insertion and the shift of its lines have to be one undo step: a single Undo must
        // bring back the loaded text, not the block with its old indentation.
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(view.GetText(), row.text);
    }
}

// Paste at several carets, over a rectangle of no width and at a caret left by a click that makes a rectangle: each
// caret gets the text and ends after it, and one Undo takes the paste back.
TEST_F(EditCommandsTest, PasteLeavesEachCaretAfterItsText)
{
    struct Row {
        const char* name;
        std::function<void()> select;
        QString clipboard;
        QString expected;
        std::vector<sptr_t> carets;
    };
    // Lines alike: a rectangle spans the same columns on each whatever the font.
    const QString text = QStringLiteral("abcdef\nabcdef\nabcdef\n");
    // Each line is 7 bytes with its line end, so 2 and 16 are both column 2, on the first and
    // third lines. Expected carets count the text inserted before them: for "XY" over three lines
    // they are 2+2=4, 9+2+2=13 and 16+4+2=22. With "X\nY", 3 bytes, two carets end at 5 and
    // 16+3+3=22.
    const Row rows[] = {
        {"rectangle of no width over three lines",
         [this] {
             view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, 2);
             view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONCARET, 16);
         },
         "XY", "abXYcdef\nabXYcdef\nabXYcdef\n", {4, 13, 22}},
        {"two carets, one line",
         [this] {
             // This replaces the whole selection with one empty caret, and the next call adds the
             // second. In the other order the added caret would be lost.
             view.SendEditor(Sci::SCI_SETSELECTION, 2, 2);
             view.SendEditor(Sci::SCI_ADDSELECTION, 16, 16);
         },
         "XY", "abXYcdef\nabcdef\nabXYcdef\n", {4, 20}},
        {"two carets, two lines",
         [this] {
             view.SendEditor(Sci::SCI_SETSELECTION, 2, 2);
             view.SendEditor(Sci::SCI_ADDSELECTION, 16, 16);
         },
         "X\nY", "abX\nYcdef\nabcdef\nabX\nYcdef\n", {5, 22}},
        {"rectangle of one caret, two lines",
         [this] {
             // Anchor and caret at the same place give a rectangle holding a single caret. The two
             // clipboard lines must then go in as running text, not as a column: 5 bytes at 16
             // leave the caret at 21.
             view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, 16);
             view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONCARET, 16);
         },
         "cd\nij", "abcdef\nabcdef\nabcd\nijcdef\n", {21}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(text, 0);
        // The selection is made after the load, because moving the caret there would collapse it.
        row.select();
        ASSERT_TRUE(Platform::SetClipboardText(row.clipboard));
        EXPECT_EQ(Run(CommandId::Paste), 1);
        EXPECT_EQ(view.GetText(), row.expected);
        std::vector<sptr_t> carets;
        // Carets are read by selection number and compared in that order, so a lost, extra or
        // reordered selection fails as well as a misplaced one.
        for (sptr_t n = 0; n < view.Calls().Selections(); ++n)
            carets.push_back(view.Calls().SelectionNCaret(n));
        EXPECT_EQ(carets, row.carets);
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(view.GetText(), text);
    }
}

// The lines are taken from top to bottom whatever order they were marked in: bookmarks {2, 0} on
// "a\nb\nc\n" give "a\nc\n". A last line without a line end is taken without one, so "c" leaves
// "a\nb\n".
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
        // The old text shows whether the command wrote the clipboard at all. In the row without
        // bookmarks the expected result is an empty clipboard, not "old".
        Platform::SetClipboardText(QStringLiteral("old"));
        Run(CommandId::CopyBookmarkedLines);
        EXPECT_EQ(Platform::ClipboardText(), row.taken);
        EXPECT_EQ(view.GetText(), row.text);
        Platform::SetClipboardText(QStringLiteral("old"));
        // Cut works on the bookmarks set before the copy, so this also checks that copying leaves
        // them in place.
        Run(CommandId::CutBookmarkedLines);
        EXPECT_EQ(Platform::ClipboardText(), row.taken);
        EXPECT_EQ(view.GetText(), row.remaining);
        // The bookmarks go with the lines they were on and must not slide to a neighbouring line.
        EXPECT_EQ(doc.GetBookmarkCount(), 0);
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(view.GetText(), row.text);
        view.DeleteAllMarkers(TextViewIds::MarkerBookmark);
    }
}

// Copied or cut, bookmarked lines holding NULs and bytes that are not UTF-8 paste back as they were.
TEST_F(EditCommandsTest, BookmarkedLinesCarryEveryByte)
{
    const QByteArray text("a\xFF\0b\n\xE9\nc\xE2\x82\xC3\n", 12);
    const QByteArray taken("a\xFF\0b\nc\xE2\x82\xC3\n", 10);
    const struct {
        int command;
        QByteArray kept;
    } rows[] = {
        {CommandId::CopyBookmarkedLines, text},
        {CommandId::CutBookmarkedLines, QByteArray("\xE9\n")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        view.Calls().SetText(text);
        view.AddMarker(0, TextViewIds::MarkerBookmark);
        view.AddMarker(2, TextViewIds::MarkerBookmark);
        Run(row.command);
        // The text left ends in a line end, so the paste starts on an empty line and the result is
        // simply the kept bytes followed by the taken ones.
        view.GotoPos(view.GetLength());
        view.PasteClipboard();
        // Compared as file bytes, since a detour through QString would replace the bytes that are
        // not UTF-8.
        EXPECT_EQ(view.FileText(), row.kept + taken);
        view.DeleteAllMarkers(TextViewIds::MarkerBookmark);
    }
}

// The caret is in the first "foo" and the checks look at position 9, inside the second one, so
// they prove that the other occurrences follow the command too.
TEST_F(EditCommandsTest, HighlightCurrentWordTwiceRemovesItAndClearAllKeepsTheCurrentWordMarks)
{
    Load(QStringLiteral("foo bar foo"), 1);
    const auto marked = [this](int indicator, sptr_t pos) {
        return view.SendEditor(Sci::SCI_INDICATORVALUEAT, static_cast<uptr_t>(indicator), pos) != 0;
    };
    Run(CommandId::HighlightCurrentWord);
    const int indicator = view.GetHighlightAt(9);
    // The number is checked before it is used to query the view, as GetHighlightAt gives 0 where
    // there is no highlight.
    ASSERT_GE(indicator, TextViewIds::IndicatorFirstSearch);
    ASSERT_LE(indicator, TextViewIds::IndicatorLastSearch);
    Run(CommandId::HighlightCurrentWord);
    EXPECT_FALSE(marked(indicator, 9));

    Run(CommandId::HighlightCurrentWord);
    // Marks "bar", positions 4 to 6, with an indicator outside the search highlights. Clearing
    // must remove the highlight at 9 and leave this one, read back at 5.
    view.FillIndicator(TextViewIds::IndicatorOccurrence, 4, 3);
    Run(CommandId::ClearAllHighlights);
    EXPECT_EQ(view.GetHighlightAt(9), 0);
    EXPECT_TRUE(marked(TextViewIds::IndicatorOccurrence, 5));
}

TEST_F(EditCommandsTest, ClearAllKeepsTheViewsReadOnlyState)
{
    for (const bool readOnly : {false, true}) {
        Load(QStringLiteral("text"), 0);
        // Clearing has to work on a read-only view too, and the state must come back afterwards:
        // the length is 0 in both rounds while the flag is as it was set.
        view.SendEditor(Sci::SCI_SETREADONLY, readOnly);
        Run(CommandId::OutputClearAll);
        EXPECT_EQ(view.GetLength(), 0);
        EXPECT_EQ(view.SendEditor(Sci::SCI_GETREADONLY) != 0, readOnly);
        // Scintilla ignores text changes while read-only, so a further round could not load its
        // text without this.
        view.SendEditor(Sci::SCI_SETREADONLY, 0);
    }
}

// The same commands while the active document shows its hex view or its preview: the text stays alone.
class ModalEditCommandsTest : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        view.SetText(QStringLiteral("text"));
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        const auto self = [this] { return &view; };
        // The hex and preview getters read their flags on each call, so a test can switch the mode
        // after the commands are registered.
        RegisterEditCommands(router,
                             CommandViews{self, self, [this] { return &doc; }, [this] { return hexShown ? &hex : nullptr; }},
                             [this] { return previewShown ? &preview : nullptr; });
    }
    // Checked after each test of this fixture, so a command that slipped past the hex view or the
    // preview and changed the text fails there.
    void TearDown() override { EXPECT_EQ(view.GetText(), QStringLiteral("text")); }
    int Run(int id) { return router.Route(static_cast<unsigned>(id)); }

    CommandRouter router;
    Platform::HexControl hex;
    CMyWebView preview{&doc};
    bool hexShown = false;
    bool previewShown = false;
};

TEST_F(ModalEditCommandsTest, InHexModeTheHexViewTakesTheClipboardAndUndo)
{
    hexShown = true;
    hex.SetBytes("abcdef");
    hex.SetInsertMode(true);
    struct Step {
        int id;
        QByteArray bytes;
        quint64 selected;
        bool modified;
    };
    // The steps build on each other: Cut empties the view and puts the bytes on the clipboard,
    // Undo and Redo move across that cut, and Paste puts the same bytes back. Undo returns to the
    // unmodified state, while Paste gives equal bytes but stays modified.
    const Step steps[] = {
        {CommandId::SelectAll, "abcdef", 6, false},
        {CommandId::Cut, "", 0, true},
        {CommandId::Undo, "abcdef", 0, false},
        {CommandId::Redo, "", 0, true},
        {CommandId::Paste, "abcdef", 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        EXPECT_EQ(Run(step.id), 1);
        EXPECT_EQ(hex.GetData(0, hex.GetFileLength()), step.bytes);
        EXPECT_EQ(hex.GetSelLength(), step.selected);
        EXPECT_EQ(hex.GetModifiedStatus(), step.modified);
        if (step.id == CommandId::Undo || step.id == CommandId::Redo) {
            EXPECT_EQ(doc.IsModified(), step.modified);  // the document follows the hex view's undo
        }
    }
    // The text view's history was emptied in SetUp, so anything to undo here would come from a
    // command that reached the wrong view.
    EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 0);
}

TEST_F(ModalEditCommandsTest, WithThePreviewShownThePageTakesSelectAllAndCopy)
{
    previewShown = true;
    preview.resize(400, 300);
    preview.show();
    bool loaded = false;
    QObject::connect(&preview, &CMyWebView::loadDone, [&loaded](bool ok) { loaded = ok; });
    preview.Browser()->SetContent("<html><body><p>from the page</p></body></html>", QStringLiteral("text/html"), QUrl());
    // Selecting and copying before the page has loaded would find no text to take.
    ASSERT_TRUE(UiWait::Until([&loaded] { return loaded; }));
    Platform::SetClipboardText(QStringLiteral("before"));
    Run(CommandId::SelectAll);
    Run(CommandId::Copy);
    // Polled rather than read once, since the page's copy need not be on the clipboard when Run
    // returns.
    EXPECT_TRUE(UiWait::Until([] { return QGuiApplication::clipboard()->text().trimmed() == QStringLiteral("from the page"); }));
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    // An empty selection in the text view shows that Select All went to the page alone.
    EXPECT_EQ(start, end);
}

} // namespace
