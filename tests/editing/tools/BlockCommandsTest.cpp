// The Format menu's line rewrites on a real view: (text with selection, command) -> text and selection.
#include "core/textview/TextEditView.h"
#include "core/search/FindOptions.h"
#include "editing/find/TextFinder.h"
#include "editing/tools/BlockCommands.h"
#include "editing/tools/LineSorter.h"
#include "editing/tools/LineTransforms.h"
#include "editing/tools/TextBlockEdit.h"
#include "tests/support/ViewOnDocument.h"
#include "platform/LongWriteTurn.h"

#include <gtest/gtest.h>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;
using Command = std::function<bool(CTextEditView&)>;

// "^" marks the anchor and "|" the caret; without "^" the anchor is at the caret.
struct Marked {
    // The string with both marks taken out, so it can go into the view and be compared with what
    // the view holds.
    QString text;
    // A position in UTF-8 bytes, as Scintilla counts them, not an index into text; -1 means the
    // string had no such mark.
    int anchor = -1;
    int caret = -1;
};

// Walks the string once and notes a position whenever a mark turns up. "ab^c|" gives the text
// "abc", anchor 2 and caret 3.
Marked Parse(const QString& marked)
{
    Marked m;
    for (const QChar c : marked) {
        // The size of the text gathered so far is the offset of the mark. It is measured in UTF-8
        // because the ü of "^über alles|" is one QChar but two bytes: the caret is at 11, where
        // counting QChars would give 10.
        const int at = static_cast<int>(m.text.toUtf8().size());
        if (c == u'^')
            m.anchor = at;
        else if (c == u'|')
            m.caret = at;
        else
            m.text += c;
    }
    // A string with no marks keeps -1 in both fields, and the row loop takes that as "do not check
    // the selection".
    if (m.anchor < 0)
        m.anchor = m.caret;
    return m;
}

// Adapts a callable whose result says nothing to these tests to the Command signature: it drops
// whatever fn returns and reports success, so the EXPECT_TRUE around the command holds.
template <typename Fn>
Command Always(Fn fn)
{
    // fn is captured by value because the returned Command outlives this call; a reference to the
    // parameter would dangle.
    return [fn](CTextEditView& view) {
        fn(view);
        return true;
    };
}

// One case of the table: the marked text before, the command to run on it, and the text expected
// afterwards.
struct Row {
    const char* name;
    // Has to return true for the row to pass. A row that expects a refusal negates the result
    // itself, as "blank lines need a selection" does.
    Command command;
    const char* before;
    const char* after;  // with "^" and "|" when the selection afterwards matters
    // The line end the view uses for new lines. It does not convert the text of the row, so a CRLF
    // row spells out its own \r\n as well.
    int eolMode = Sci::SC_EOL_LF;
};

class BlockCommandsTest : public ViewOnDocument {};

// Each row starts from a fresh text with an empty undo history, so the single Undo at the end of
// the loop shows both that the command can be undone and that it took one step.
TEST_F(BlockCommandsTest, RewritesTheSelectedLinesAsOneUndoStep)
{
    const Command comment = [](CTextEditView& v) { return BlockCommands::ToggleBlockComment(v, QStringLiteral("//")); };
    const Command append = [](CTextEditView& v) { return BlockCommands::AppendTextToLines(v, QStringLiteral("\\t;")); };
    // Many rows pin an edge rather than the plain case. In "align counts characters" the "=" of
    // the first line is at character 3 and that of "abcd = 2" at 5, so two spaces go in; counted
    // in bytes both would be at 5 and nothing would move. The line starting with "=" stays as it
    // is. In "trim" the blanks of the last line survive because the selection ends before it.
    const Row rows[] = {
        {"trim", Always(BlockCommands::TrimTrailingSpaces), "^a  \nb\t|\n  ", "a\nb\n  "},
        {"trim a line of blanks", Always(BlockCommands::TrimTrailingSpaces), "^  \t\nx|", "\nx"},
        {"trim crlf", Always(BlockCommands::TrimTrailingSpaces), "^a \r\nb| \r\nc ", "a\r\nb\r\nc ", Sci::SC_EOL_CRLF},
        {"trim cr", Always(BlockCommands::TrimTrailingSpaces), "^a \rb |", "a\rb", Sci::SC_EOL_CR},
        {"compress", Always(BlockCommands::CompressSpaces), "^   a    b  |", "a b"},
        {"compress keeps tabs", Always(BlockCommands::CompressSpaces), "^ a  \tb|", "a \tb"},
        {"first word after indent", Always(BlockCommands::DeleteFirstWord), "^    foo bar|", "    bar"},
        {"first word punctuation", Always(BlockCommands::DeleteFirstWord), "^(foo bar|", "foo bar"},
        {"first word of each line", Always(BlockCommands::DeleteFirstWord), "^foo  bar\r\nbaz qux|", "bar\r\nqux",
         Sci::SC_EOL_CRLF},
        {"first word utf-8", Always(BlockCommands::DeleteFirstWord), "^über alles|", "alles"},
        {"last word", Always(BlockCommands::DeleteLastWord), "^foo bar  |", "foo"},
        {"last word only word", Always(BlockCommands::DeleteLastWord), "^  word|\nx", "\nx"},
        {"blank lines", [](CTextEditView& v) { return BlockCommands::DeleteBlankLines(v, false); },
         "^a\n\n \t\nb\n\t\nc|", "a\nb\nc"},
        {"blank lines need a selection", [](CTextEditView& v) { return !BlockCommands::DeleteBlankLines(v, false); },
         "a\n|\nb", "a\n\nb"},
        {"blank lines crlf", [](CTextEditView& v) { return BlockCommands::DeleteBlankLines(v, false); },
         "^a\r\n\r\n\r\nb|", "a\r\nb", Sci::SC_EOL_CRLF},
        {"blank last selected line goes with its end", [](CTextEditView& v) { return BlockCommands::DeleteBlankLines(v, false); },
         "^a\n  |\nb", "a\nb"},
        {"merge", [](CTextEditView& v) { return BlockCommands::DeleteBlankLines(v, true); },
         "^a\n\n\n  \nb\n\nc|", "a\n\nb\n\nc"},
        {"comment", comment, "^int a;\nint b;|", "^//int a;\n//int b;|"},
        {"comment the caret line from its start", comment, "x\n|y", "x\n//y"},
        {"comment backward one line", comment, "|int a;^", "//int a;"},
        {"comment leaves a last line selected from its start", comment, "^a\nb\n|c", "^//a\n//b\n|c"},
        {"uncomment on a tie", comment, "^//a\nb|", "a\nb"},
        {"comment at column 0 past an empty line", comment, "^  a\n\n  b|", "//  a\n\n//  b"},
        {"comment at the common indentation", comment, "^  a\n    b|", "  //a\n  //  b"},
        {"uncomment keeps the space", comment, "^  // a|", "   a"},
        {"stream comment", [](CTextEditView& v) { return BlockCommands::StreamComment(v, "<!--", "-->"); },
         "x ^text| y", "x ^<!-- text -->| y"},
        {"stream comment of the caret line", [](CTextEditView& v) { return BlockCommands::StreamComment(v, "/*", "*/"); },
         "  ab|c", "  ^/* abc */|"},
        {"tab to spaces", [](CTextEditView& v) { return BlockCommands::ConvertTabsSpaces(v, true); }, "\t^a\tb|\t", "\ta    b\t"},
        {"spaces to tab leaves \" +\"", [](CTextEditView& v) { return BlockCommands::ConvertTabsSpaces(v, false); },
         "^x = a + b;     y|", "x = a + b;\t y"},
        {"align", Always([](CTextEditView& v) { BlockCommands::AlignLines(v, QStringLiteral("=")); }),
         "^a = 1\nabc = 2|\nx\n", "^a   = 1\nabc = 2|\nx\n"},
        {"align counts characters", Always([](CTextEditView& v) { BlockCommands::AlignLines(v, QStringLiteral("=")); }),
         "^\u00fc\u00fc = 1\nabcd = 2\n= 3|", "^\u00fc\u00fc   = 1\nabcd = 2\n= 3|"},
        {"align needs a selection", Always([](CTextEditView& v) { BlockCommands::AlignLines(v, QStringLiteral("=")); }),
         "a = 1\nab|c = 2", "a = 1\nab|c = 2"},
        {"tab over lines", Always([](CTextEditView& v) { BlockCommands::IndentLines(v, true); }), "^a\n\n  b\n|c",
         "^\ta\n\n\t  b\n|c"},
        {"back tab over lines", Always([](CTextEditView& v) { BlockCommands::IndentLines(v, false); }), "|\t\ta\n  b\nc^",
         "|\ta\nb\nc^"},
        {"append expands escapes", append, "^a\nb|\nc", "^a\t;\nb\t;\n|c"},
        {"append includes a last line selected from its start", append, "|a\n^b", "|a\t;\nb\t;^"},
        {"append writes the document's line end",
         [](CTextEditView& v) { return BlockCommands::AppendTextToLines(v, QStringLiteral("!\\n")); }, "^a\r\nb|",
         "a!\r\n\r\nb!\r\n", Sci::SC_EOL_CRLF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Marked before = Parse(QString::fromUtf8(row.before));
        // Set for every row, since the view is shared by the whole table and would otherwise keep
        // the mode of the row before.
        view.SendEditor(Sci::SCI_SETEOLMODE, static_cast<uptr_t>(row.eolMode));
        view.SetText(before.text);
        // Forgets the SetText above. Without this, an Undo after a command that recorded nothing
        // would take back the loading of the text instead.
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        // The tab rows count on four. In "tab to spaces" the tab after "a" becomes four spaces
        // although the next tab stop is three columns away, and in "spaces to tab" five spaces
        // become a tab and one space.
        view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
        // The last search's flags must not change what the commands write.
        view.SendEditor(Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_REGEXP);
        // The anchor goes first, and it may lie behind the caret: "|int a;^" selects backward from
        // 6 to 0.
        view.SetSel(before.anchor, before.caret);
        EXPECT_TRUE(row.command(view));
        const Marked after = Parse(QString::fromUtf8(row.after));
        EXPECT_EQ(view.GetText(), after.text);
        // Rows whose expected text has no "|" leave the selection unchecked.
        if (after.caret >= 0) {
            EXPECT_EQ(view.GetAnchor(), after.anchor);
            EXPECT_EQ(view.GetCaret(), after.caret);
        }
        // Rows that expect no change skip the Undo, as they have no step to take back.
        if (after.text != before.text) {
            view.SendEditor(Sci::SCI_UNDO);
            EXPECT_EQ(view.GetText(), before.text);
        }
    }
}

// Megabytes of rewritten text go into the document in pieces; the result is still the rewrite's, and one
// Undo gives back every byte.
TEST_F(BlockCommandsTest, ALargeRewriteIsExactAndOneUndoStep)
{
    std::string original;
    // Cycles through three lines: one with a tab and trailing blanks, an empty one, and one with a
    // two-byte character, an inner tab and a CR LF end, so line ends are mixed. The space after
    // \xBC also ends the hex escape, which would otherwise take in the "b" and "e" that follow.
    for (int i = 0; original.size() < 3'000'000; ++i)
        original += i % 3 == 0 ? "\tint a = b;   \n" : i % 3 == 1 ? "\n" : "\xC3\xBC ber \t alles\t\r\n";
    // Scintilla's case change, which Uppercase writes: ASCII letters only.
    std::string upper = original;
    // Bytes of multi-byte characters fall outside 'a' to 'z' and pass through, so ü stays lower
    // case in the expected text.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    // The expected text is worked out in memory beforehand, mostly by the LineTransforms
    // functions. The test therefore checks how the result gets into the document, not whether the
    // transforms themselves are right.
    struct LargeRow {
        const char* name;
        Command command;
        std::string expected;
    };
    const LargeRow rows[] = {
        {"trim", Always(BlockCommands::TrimTrailingSpaces), LineTransforms::TrimTrailingBlanks(original)},
        {"tabs to spaces", [](CTextEditView& v) { return BlockCommands::ConvertTabsSpaces(v, true); },
         LineTransforms::TabsToSpaces(original, 4)},
        {"blank lines", [](CTextEditView& v) { return BlockCommands::DeleteBlankLines(v, false); },
         LineTransforms::DeleteBlankLines(original, false).text},
        // One line of megabytes, written in pieces cut inside it between characters.
        {"join", Always(BlockCommands::JoinLines), LineTransforms::JoinLines(original).text},
        {"uppercase", Always([](CTextEditView& v) { BlockCommands::ChangeCase(v, true); }), upper},
    };
    // Compares raw bytes instead of a QString, so a character cut in two at the edge of a piece
    // cannot be hidden by a conversion.
    const auto text = [this] { return std::string(TextBlockEdit::Bytes(view, 0, view.GetLength())); };
    // Has to agree with the 4 given to TabsToSpaces in the table.
    view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
    for (const LargeRow& row : rows) {
        SCOPED_TRACE(row.name);
        view.SendEditor(Sci::SCI_SETTEXT, 0, original.c_str());
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.SetSel(0, view.GetLength());
        EXPECT_TRUE(row.command(view));
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both texts of
        // megabytes.
        EXPECT_TRUE(text() == row.expected);
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_TRUE(text() == original);
        // The history was emptied before the command, so having nothing left after one Undo proves
        // that all the pieces were recorded as a single step.
        EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 0);
    }
}

// A long rewrite lets the event loop turn between its pieces (here at every step): timers run meanwhile and are
// told a write is under way, and the rewrite is still one undo step that takes the bookmarks with their lines.
TEST_F(BlockCommandsTest, ALongRewriteLetsTheEventLoopTurnAndStaysOneUndoStep)
{
    // Code lines and empty lines alternate, so each even line has code, and deleting the blank
    // lines moves line n to n / 2.
    std::string original;
    while (original.size() < 3'000'000)
        original += "\tint a = b;\n\n";
    view.SendEditor(Sci::SCI_SETTEXT, 0, original.c_str());
    view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    // All of these are even, hence code lines. The text ends in two line feeds, so the last line
    // and the one two above it are empty or code respectively: line count - 3 is the last line
    // with code.
    const std::vector<sptr_t> marked = {0, 2, 1000, 200'000, view.GetLineCount() - 3};
    for (const sptr_t line : marked)
        view.AddMarker(line, TextViewIds::MarkerBookmark);
    const auto text = [this] { return std::string(TextBlockEdit::Bytes(view, 0, view.GetLength())); };
    // MarkerNext gives the first line at or after the given one that has a marker of the mask, or
    // -1 when there is none; going on from line + 1 lists the bookmarks in ascending order.
    const auto bookmarks = [this] {
        std::vector<sptr_t> lines;
        const uptr_t mask = uptr_t{1} << TextViewIds::MarkerBookmark;
        for (sptr_t line = view.Calls().MarkerNext(0, mask); line >= 0; line = view.Calls().MarkerNext(line + 1, mask))
            lines.push_back(line);
        return lines;
    };
    // The interval is not tied to this view and would stay at 0 for later tests. The destructor
    // puts 100 back however the test body is left.
    struct TurnAlways {
        TurnAlways() { TextBlockEdit::SetTurnInterval(0); }
        ~TurnAlways() { TextBlockEdit::SetTurnInterval(100); }
    } turnAlways;
    // Declared before the timer whose slot refers to it, so it is destroyed after the timer.
    int turnsDuringWrite = 0;
    QTimer tick;
    // The test runs no event loop of its own between start and stop, so ticks come from turns
    // taken inside the command. Each counts only if the write is reported as under way at that
    // moment.
    QObject::connect(&tick, &QTimer::timeout, [&turnsDuringWrite] { turnsDuringWrite += Platform::InLongWriteTurn() ? 1 : 0; });
    tick.start(0);
    view.SetSel(0, view.GetLength());
    EXPECT_TRUE(BlockCommands::DeleteBlankLines(view, false));
    tick.stop();
    // More than one, so that a single turn at the start or the end of the write is not enough.
    EXPECT_GT(turnsDuringWrite, 1);
    // The state has to end with the write, or code that asks later would still hold back.
    EXPECT_FALSE(Platform::InLongWriteTurn());
    EXPECT_TRUE(text() == LineTransforms::DeleteBlankLines(original, false).text);
    // Each bookmark is at half its old line: 1000 becomes 500 and 200,000 becomes 100,000. The
    // last one sits just above the empty last line, which is why it is now line count - 2.
    EXPECT_EQ(bookmarks(), (std::vector<sptr_t>{0, 1, 500, 100'000, view.GetLineCount() - 2}));
    view.SendEditor(Sci::SCI_UNDO);
    EXPECT_TRUE(text() == original);
    // Undo has to put back the markers as well as the text, each on the line it had before the
    // rewrite.
    EXPECT_EQ(bookmarks(), marked);
    EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 0);
}

TEST_F(BlockCommandsTest, MarkersStayOnTheirLines)
{
    view.SetText(QStringLiteral("a \n\nb \n\nc \n"));
    view.AddMarker(2, TextViewIds::MarkerBookmark);
    view.AddMarker(4, TextViewIds::MarkerBookmark);
    view.SendEditor(Sci::SCI_MARKERADD, 4, TextViewIds::MarkerChangeUnsaved);
    view.SetSel(0, view.GetLength());
    BlockCommands::TrimTrailingSpaces(view);
    // Works on the selection the trim leaves behind; with a bare caret DeleteBlankLines would
    // refuse, as a row of the first test shows.
    BlockCommands::DeleteBlankLines(view, false);
    EXPECT_EQ(view.GetText(), QStringLiteral("a\nb\nc\n"));
    // SCI_MARKERGET returns one bit for each marker number, so comparing the full value also
    // catches a marker that should not be there.
    const auto marks = [this](sptr_t line) { return view.SendEditor(Sci::SCI_MARKERGET, static_cast<uptr_t>(line)); };
    EXPECT_EQ(marks(0), 0);
    EXPECT_EQ(marks(1), 1 << TextViewIds::MarkerBookmark);
    EXPECT_EQ(marks(2), (1 << TextViewIds::MarkerBookmark) | (1 << TextViewIds::MarkerChangeUnsaved));
    // The document's own count is checked too, so it must agree with the markers in the view.
    EXPECT_EQ(doc.GetBookmarkCount(), 2);
}

// Join Lines builds the joined text at once; Scintilla's join, one line end at a time, is the reference: the
// same text and selection over any mix of spaces, CR, LF and CR LF, whole or in part.
TEST_F(BlockCommandsTest, JoinLinesMatchesTheJoinOneLineEndAtATime)
{
    CTextEditView reference;
    reference.Create();
    // The fixed seed gives the same texts in every run, so a failing round can be repeated.
    std::mt19937 random(7);
    // A brace list adds no terminating zero, so sizeof is exactly the five characters to choose
    // from.
    const char alphabet[] = {'a', ' ', '\n', '\r', 'b'};
    // Rejects a position between the CR and LF of one line end: in "a\r\nb" position 2 is refused,
    // while 1 and 3 are accepted. The start and the end of the text pass without looking at a
    // neighbour.
    const auto valid = [](const std::string& text, std::size_t pos) {
        return pos == 0 || pos >= text.size() || !(text[pos - 1] == '\r' && text[pos] == '\n');
    };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // From 0 to 13 characters, so the empty text is covered too.
        const std::size_t length = random() % 14;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % sizeof(alphabet)];
        // Even rounds select the whole text; odd ones pick both ends at random, which also gives
        // backward and empty selections.
        std::size_t anchor = round % 2 == 0 ? 0 : random() % (text.size() + 1);
        std::size_t caret = round % 2 == 0 ? text.size() : random() % (text.size() + 1);
        // Skips the round rather than moving the position. The ends of the whole text are valid,
        // so this affects odd rounds only.
        if (!valid(text, anchor) || !valid(text, caret))
            continue;
        SCOPED_TRACE(testing::Message() << "text \"" << text << "\" anchor " << anchor << " caret " << caret);
        for (CTextEditView* v : {&view, &reference}) {
            v->SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
            v->SetSel(static_cast<sptr_t>(anchor), static_cast<sptr_t>(caret));
        }
        BlockCommands::JoinLines(view);
        // LinesJoin works on the target, not on the selection, so the target has to be set from
        // the selection first.
        reference.Calls().TargetFromSelection();
        reference.Calls().LinesJoin();
        EXPECT_EQ(TextBlockEdit::Bytes(view, 0, view.GetLength()), TextBlockEdit::Bytes(reference, 0, reference.GetLength()));
        EXPECT_EQ(view.GetAnchor(), reference.GetAnchor());
        EXPECT_EQ(view.GetCaret(), reference.GetCaret());
    }
}

// Replace All as it was made one match at a time: each match replaced in the document, the search going on
// after the replacement, over the selection or the whole text.
std::function<void(CTextEditView&)> ReplaceOneAtATime(std::string find, std::string with, bool regex)
{
    // The strings are captured by value because the returned function is run later, from a table
    // row.
    return [find, with, regex](CTextEditView& v) {
        // SCFIND_POSIX makes bare parentheses a group, so "(b) +c" can be referred to as \1 in the
        // replacement.
        v.SendEditor(Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_MATCHCASE | (regex ? Sci::SCFIND_REGEXP | Sci::SCFIND_POSIX : 0));
        // The range is taken from the selection in either case; the rows that replace in the whole
        // text select all of it first.
        sptr_t pos = v.Calls().SelectionStart();
        sptr_t end = v.Calls().SelectionEnd();
        v.BeginUndoAction();
        for (;;) {
            v.SendEditor(Sci::SCI_SETTARGETRANGE, static_cast<uptr_t>(pos), end);
            const sptr_t found = v.SendEditor(Sci::SCI_SEARCHINTARGET, find.size(), find.c_str());
            const sptr_t foundEnd = v.SendEditor(Sci::SCI_GETTARGETEND);
            // Stopping at an empty match keeps the loop finite: with an empty replacement, pos
            // would not move and the same place would be found again.
            if (found < 0 || foundEnd == found)
                break;
            // SCI_REPLACETARGETRE fills in \1 from the search just made, so no other search may
            // come between. The -1 says the text ends at its zero byte, and the result is the
            // length actually written.
            const sptr_t length = v.SendEditor(regex ? Sci::SCI_REPLACETARGETRE : Sci::SCI_REPLACETARGET,
                                               static_cast<uptr_t>(-1), with.c_str());
            // Keeps the end of the range on the same text as the document grows or shrinks: "ab"
            // to "xyz" moves it by +1, "c" to nothing by -1.
            end += length - (foundEnd - found);
            // Goes on behind the replacement, so the "=" just written by "\n=" is not found again.
            // After an empty replacement pos stays put, so "^ " removes both leading spaces of a
            // line, one after the other.
            pos = found + length;
        }
        v.EndUndoAction();
    };
}

// Runs the real finder with options built for each call. It succeeds only if something was
// replaced, so a row whose text has no match fails instead of passing unnoticed.
Command ReplaceAll(const char* find, const char* with, bool regex, bool inSelection)
{
    // Copies the pointers, not the characters; the rows pass string literals, which last for the
    // whole program.
    return [=](CTextEditView& v) {
        FindOptions options;
        options.findText = QString::fromUtf8(find);
        options.replaceText = QString::fromUtf8(with);
        options.regex = regex;
        options.wholeWord = false;
        options.scope = inSelection ? FindOptions::ScopeSelection : FindOptions::ScopeCurrentFile;
        CTextFinder finder(&options, &v);
        return finder.FindAll(false, CTextFinder::OpReplace) > 0;
    };
}

// Align By as it was made one line at a time: the spaces inserted line by line.
void AlignOneLineAtATime(CTextEditView& v, const QString& text)
{
    // Two passes: the first finds the furthest column, the second pads up to it. The inserted
    // spaces add no lines, so the line numbers stay valid while the text grows.
    const sptr_t first = v.LineFromPosition(v.Calls().SelectionStart());
    const sptr_t last = v.LineFromPosition(v.Calls().SelectionEnd());
    std::vector<qsizetype> columns;
    qsizetype target = 0;
    for (sptr_t line = first; line <= last; ++line) {
        // indexOf gives -1 for a line without the text, which becomes 0 so that it neither raises
        // the target nor gets padded.
        columns.push_back(std::max<qsizetype>(v.GetLineText(line).indexOf(text), 0));
        target = std::max(target, columns.back());
    }
    for (sptr_t line = first; line <= last; ++line) {
        const qsizetype column = columns[static_cast<std::size_t>(line - first)];
        // Column 0 stands for "not found" and "at the line start" alike, and both are left alone.
        // With "=" the columns in the test's lines are 2 and 6, so "x = yz" gets four spaces. The
        // column counts characters and is turned into bytes for the insert position.
        if (column > 0 && column < target)
            v.InsertText(v.PositionFromLine(line) + v.GetLineText(line).left(column).toUtf8().size(),
                         QString(target - column, QLatin1Char(' ')));
    }
}

// The padding of a rectangle sort as it was made: the spaces added at the end of each short line.
void PadOneLineAtATime(CTextEditView& v)
{
    const sptr_t first = v.LineFromPosition(v.Calls().SelectionStart());
    const sptr_t last = v.LineFromPosition(v.Calls().SelectionEnd());
    sptr_t target = 0;
    // Columns count a tab up to its stop, so with a tab width of 4 "\tab  cd e" is the widest test
    // line at 12, and the line holding one space gets eleven more.
    for (sptr_t line = first; line <= last; ++line)
        target = std::max(target, v.Calls().Column(v.LineEndPosition(line)));
    for (sptr_t line = first; line <= last; ++line) {
        const sptr_t end = v.LineEndPosition(line);
        // An empty line gets no padding, and neither does a line that already reaches the target.
        if (end > v.PositionFromLine(line) && target > v.Calls().Column(end))
            v.InsertText(end, QString(target - v.Calls().Column(end), QLatin1Char(' ')));
    }
}

std::vector<sptr_t> BookmarkedLines(CTextEditView& v)
{
    std::vector<sptr_t> lines;
    const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
    for (sptr_t line = v.Calls().MarkerNext(0, mask); line >= 0; line = v.Calls().MarkerNext(line + 1, mask))
        lines.push_back(line);
    return lines;
}

// The line commands over 100,000 lines write what the per-line way wrote (Scintilla's messages, the command
// made one line or one match at a time, or the command on each line alone), leave the selection and the
// bookmarks where it left them, and are one undo step that gives the bookmarks back their lines.
TEST_F(BlockCommandsTest, LineCommandsOverManyLinesWriteWhatThePerLineWayWroteInOneUndoStep)
{
    // Each kind gives some command work: tab and space indentation, trailing blanks, "=" at
    // different columns, a line of blanks only, and letters beyond ASCII in both cases.
    const std::string kinds[] = {"\tab  cd e", "x = yz \t ", "  \xC3\xA9 \xC3\xBC  ", "    ab=cd", " ", "// C\xC3\x89 \xC3\x9C"};
    constexpr std::size_t kLines = 100'000;
    std::string original;
    // Lines between line feeds: a selection of the whole text ends on the last line, not on an empty one after it.
    for (std::size_t i = 0; i < kLines; ++i)
        original += (i > 0 ? "\n" : "") + kinds[i % std::size(kinds)];
    std::vector<sptr_t> bookmarks;
    // A step of 11 shares no factor with the six kinds, so the bookmarks fall on every kind of
    // line in turn.
    for (sptr_t line = 3; line < static_cast<sptr_t>(kLines); line += 11)
        bookmarks.push_back(line);
    CTextEditView reference;
    reference.Create();
    // Both views need the same tab settings, or their indentation would differ for reasons that
    // have nothing to do with the commands.
    for (CTextEditView* v : {&view, &reference}) {
        v->SendEditor(Sci::SCI_SETTABWIDTH, 4);
        v->SendEditor(Sci::SCI_SETUSETABS, 1);
    }
    const auto text = [](CTextEditView& v) { return std::string(TextBlockEdit::Bytes(v, 0, v.GetLength())); };
    using PerLine = std::function<void(CTextEditView&)>;
    // Turns a parameterless Scintilla call, given as a member pointer, into a per-line function
    // that can run on either view.
    const auto message = [](void (ScintillaCalls::*call)() const) {
        return PerLine([call](CTextEditView& v) { (v.Calls().*call)(); });
    };
    const auto selectAll = [](CTextEditView& v) { v.SetSel(0, v.GetLength()); };
    // From inside the eleventh line to inside the eleventh from the end, the caret first.
    const auto selectMiddle = [](CTextEditView& v) {
        v.SetSel(v.PositionFromLine(v.GetLineCount() - 11) + 2, v.PositionFromLine(10) + 3);
    };
    const auto indent = [](bool forwards) { return Always([forwards](CTextEditView& v) { BlockCommands::IndentLines(v, forwards); }); };
    struct ManyLinesRow {
        const char* name;
        Command command;
        PerLine perLine;  // the way over the whole selection; null: the command on each line alone
        // Applied to both views, so the command and its reference start from the same selection.
        std::function<void(CTextEditView&)> select;
        // What the command keeps of the per-line way's selection and bookmarks; the others stay where they were.
        bool sameSelection = true;
        bool sameBookmarks = true;
    };
    const ManyLinesRow rows[] = {
        {"join", Always(BlockCommands::JoinLines), [](CTextEditView& v) {
             v.Calls().TargetFromSelection();
             v.Calls().LinesJoin();
         }, selectAll},
        {"indent", indent(true), message(&ScintillaCalls::Tab), selectAll},
        {"dedent", indent(false), message(&ScintillaCalls::BackTab), selectAll},
        {"indent from inside lines", indent(true), message(&ScintillaCalls::Tab), selectMiddle},
        {"dedent from inside lines", indent(false), message(&ScintillaCalls::BackTab), selectMiddle},
        {"uppercase", Always([](CTextEditView& v) { BlockCommands::ChangeCase(v, true); }), message(&ScintillaCalls::UpperCase), selectAll, true, false},
        {"lowercase", Always([](CTextEditView& v) { BlockCommands::ChangeCase(v, false); }), message(&ScintillaCalls::LowerCase), selectAll, true, false},
        {"align by =", Always([](CTextEditView& v) { BlockCommands::AlignLines(v, QStringLiteral("=")); }),
         [](CTextEditView& v) { AlignOneLineAtATime(v, QStringLiteral("=")); }, selectMiddle, false},
        {"align by a letter after others", Always([](CTextEditView& v) { BlockCommands::AlignLines(v, QStringLiteral("\u00fc")); }),
         [](CTextEditView& v) { AlignOneLineAtATime(v, QStringLiteral("\u00fc")); }, selectAll, false},
        {"padding of a rectangle sort", Always([](CTextEditView& v) { PadLinesWithSpaces(v, true, false); }), PadOneLineAtATime, selectAll, false},
        {"replace all", ReplaceAll("ab", "xyz", false, false), ReplaceOneAtATime("ab", "xyz", false), selectAll},
        {"replace all in a selection", ReplaceAll("c", "", false, true), ReplaceOneAtATime("c", "", false), selectMiddle},
        {"replace all joining lines", ReplaceAll("e\\nx", "e x", false, false), ReplaceOneAtATime("e\nx", "e x", false), selectAll},
        {"replace all adding lines", ReplaceAll("=", "\\n=", false, false), ReplaceOneAtATime("=", "\n=", false), selectAll},
        {"replace all adding lines at line starts", ReplaceAll("x = ", "\\nx = ", false, false),
         ReplaceOneAtATime("x = ", "\nx = ", false), selectAll},
        {"replace all, expression", ReplaceAll("(b) +c", "\\1_c", true, false), ReplaceOneAtATime("(b) +c", "\\1_c", true), selectAll},
        {"replace all at line starts", ReplaceAll("^\t", "  ", true, false), ReplaceOneAtATime("^\t", "  ", true), selectAll},
        // Each replacement makes the next line start: made one match at a time.
        {"replace all that finds its own work", ReplaceAll("^ ", "", true, true), ReplaceOneAtATime("^ ", "", true), selectMiddle},
        {"trim", Always(BlockCommands::TrimTrailingSpaces), nullptr, selectAll},
        {"compress", Always(BlockCommands::CompressSpaces), nullptr, selectAll},
        {"first word", Always(BlockCommands::DeleteFirstWord), nullptr, selectAll},
        {"last word", Always(BlockCommands::DeleteLastWord), nullptr, selectAll},
        {"tabs to spaces", [](CTextEditView& v) { return BlockCommands::ConvertTabsSpaces(v, true); }, nullptr, selectAll},
        {"append", [](CTextEditView& v) { return BlockCommands::AppendTextToLines(v, QStringLiteral(";")); }, nullptr, selectAll},
    };
    for (const ManyLinesRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string expected;
        // Stays in force unless the reference's bookmarks are taken over below: the command is
        // then expected to leave each bookmark on its line number.
        std::vector<sptr_t> expectedBookmarks = bookmarks;
        // -1 means the selection is not compared, which is the case for rows without a per-line
        // function or with sameSelection false.
        sptr_t expectedAnchor = -1;
        sptr_t expectedCaret = -1;
        if (row.perLine) {
            reference.SendEditor(Sci::SCI_SETTEXT, 0, original.c_str());
            reference.AddMarkers(bookmarks, TextViewIds::MarkerBookmark);
            row.select(reference);
            QuietModifications quiet(reference);
            row.perLine(reference);
            expected = text(reference);
            if (row.sameBookmarks)
                expectedBookmarks = BookmarkedLines(reference);
            if (row.sameSelection) {
                expectedAnchor = reference.GetAnchor();
                expectedCaret = reference.GetCaret();
            }
        } else {
            // Runs the command on each of the six kinds alone and repeats the results in the order
            // of the original. This holds for commands that treat a line without regard to its
            // neighbours.
            std::vector<std::string> alone;
            for (const std::string& kind : kinds) {
                reference.SendEditor(Sci::SCI_SETTEXT, 0, kind.c_str());
                reference.SetSel(0, reference.GetLength());
                row.command(reference);
                alone.push_back(text(reference));
            }
            for (std::size_t i = 0; i < kLines; ++i)
                expected += (i > 0 ? "\n" : "") + alone[i % std::size(kinds)];
        }
        view.SendEditor(Sci::SCI_SETTEXT, 0, original.c_str());
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        // Bookmarks go in after the text, since their lines must exist, and before the command,
        // which has to carry them along.
        view.AddMarkers(bookmarks, TextViewIds::MarkerBookmark);
        row.select(view);
        EXPECT_TRUE(row.command(view));
        EXPECT_TRUE(text(view) == expected);
        EXPECT_EQ(BookmarkedLines(view), expectedBookmarks);
        if (expectedCaret >= 0) {
            EXPECT_EQ(view.GetAnchor(), expectedAnchor);
            EXPECT_EQ(view.GetCaret(), expectedCaret);
        }
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_TRUE(text(view) == original);
        EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 0);
        // The Undo must also bring the bookmarks back to the lines they had, even after rows that
        // joined or added lines.
        EXPECT_EQ(BookmarkedLines(view), bookmarks);
        // Scintilla hands the markers of a deleted line to a neighbouring line, so bookmarks left
        // here could survive the next SCI_SETTEXT and turn up as an extra one in the next row.
        view.DeleteAllMarkers(TextViewIds::MarkerBookmark);
        // The -1 clears every marker number, so the reference too starts the next row without
        // marks.
        reference.SendEditor(Sci::SCI_MARKERDELETEALL, static_cast<uptr_t>(-1));
    }
}

} // namespace
