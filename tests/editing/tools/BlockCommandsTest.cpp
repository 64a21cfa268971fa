// The Format menu's line rewrites on a real view: (text with selection, command) -> text and selection.
#include "core/textview/TextEditView.h"
#include "editing/tools/BlockCommands.h"
#include "editing/tools/LineTransforms.h"
#include "editing/tools/TextBlockEdit.h"
#include "tests/support/ViewOnDocument.h"

#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;
using Command = std::function<bool(CTextEditView&)>;

// "^" marks the anchor and "|" the caret; without "^" the anchor is at the caret.
struct Marked {
    QString text;
    int anchor = -1;
    int caret = -1;
};

Marked Parse(const QString& marked)
{
    Marked m;
    for (const QChar c : marked) {
        const int at = static_cast<int>(m.text.toUtf8().size());
        if (c == u'^')
            m.anchor = at;
        else if (c == u'|')
            m.caret = at;
        else
            m.text += c;
    }
    if (m.anchor < 0)
        m.anchor = m.caret;
    return m;
}

template <typename Fn>
Command Always(Fn fn)
{
    return [fn](CTextEditView& view) {
        fn(view);
        return true;
    };
}

struct Row {
    const char* name;
    Command command;
    const char* before;
    const char* after;  // with "^" and "|" when the selection afterwards matters
    int eolMode = Sci::SC_EOL_LF;
};

class BlockCommandsTest : public ViewOnDocument {};

TEST_F(BlockCommandsTest, RewritesTheSelectedLinesAsOneUndoStep)
{
    const Command comment = [](CTextEditView& v) { return BlockCommands::ToggleBlockComment(v, QStringLiteral("//")); };
    const Command append = [](CTextEditView& v) { return BlockCommands::AppendTextToLines(v, QStringLiteral("\\t;")); };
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
        {"append expands escapes", append, "^a\nb|\nc", "^a\t;\nb\t;\n|c"},
        {"append includes a last line selected from its start", append, "|a\n^b", "|a\t;\nb\t;^"},
        {"append writes the document's line end",
         [](CTextEditView& v) { return BlockCommands::AppendTextToLines(v, QStringLiteral("!\\n")); }, "^a\r\nb|",
         "a!\r\n\r\nb!\r\n", Sci::SC_EOL_CRLF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Marked before = Parse(QString::fromUtf8(row.before));
        view.SendEditor(Sci::SCI_SETEOLMODE, static_cast<uptr_t>(row.eolMode));
        view.SetText(before.text);
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
        // The last search's flags must not change what the commands write.
        view.SendEditor(Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_REGEXP);
        view.SetSel(before.anchor, before.caret);
        EXPECT_TRUE(row.command(view));
        const Marked after = Parse(QString::fromUtf8(row.after));
        EXPECT_EQ(view.GetText(), after.text);
        if (after.caret >= 0) {
            EXPECT_EQ(view.GetAnchor(), after.anchor);
            EXPECT_EQ(view.GetCaret(), after.caret);
        }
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
    for (int i = 0; original.size() < 3'000'000; ++i)
        original += i % 3 == 0 ? "\tint a = b;   \n" : i % 3 == 1 ? "\n" : "\xC3\xBC ber \t alles\t\r\n";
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
    };
    const auto text = [this] { return std::string(TextBlockEdit::Bytes(view, 0, view.GetLength())); };
    view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
    for (const LargeRow& row : rows) {
        SCOPED_TRACE(row.name);
        view.SendEditor(Sci::SCI_SETTEXT, 0, original.c_str());
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.SetSel(0, view.GetLength());
        EXPECT_TRUE(row.command(view));
        EXPECT_TRUE(text() == row.expected);
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_TRUE(text() == original);
        EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 0);
    }
}

TEST_F(BlockCommandsTest, MarkersStayOnTheirLines)
{
    view.SetText(QStringLiteral("a \n\nb \n\nc \n"));
    view.AddMarker(2, TextViewIds::MarkerBookmark);
    view.AddMarker(4, TextViewIds::MarkerBookmark);
    view.SendEditor(Sci::SCI_MARKERADD, 4, TextViewIds::MarkerChangeUnsaved);
    view.SetSel(0, view.GetLength());
    BlockCommands::TrimTrailingSpaces(view);
    BlockCommands::DeleteBlankLines(view, false);
    EXPECT_EQ(view.GetText(), QStringLiteral("a\nb\nc\n"));
    const auto marks = [this](sptr_t line) { return view.SendEditor(Sci::SCI_MARKERGET, static_cast<uptr_t>(line)); };
    EXPECT_EQ(marks(0), 0);
    EXPECT_EQ(marks(1), 1 << TextViewIds::MarkerBookmark);
    EXPECT_EQ(marks(2), (1 << TextViewIds::MarkerBookmark) | (1 << TextViewIds::MarkerChangeUnsaved));
    EXPECT_EQ(doc.GetBookmarkCount(), 2);
}

// Join Lines builds the joined text at once; Scintilla's join, one line end at a time, is the reference: the
// same text and selection over any mix of spaces, CR, LF and CR LF, whole or in part.
TEST_F(BlockCommandsTest, JoinLinesMatchesTheJoinOneLineEndAtATime)
{
    CTextEditView reference;
    reference.Create();
    std::mt19937 random(7);
    const char alphabet[] = {'a', ' ', '\n', '\r', 'b'};
    const auto valid = [](const std::string& text, std::size_t pos) {
        return pos == 0 || pos >= text.size() || !(text[pos - 1] == '\r' && text[pos] == '\n');
    };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t length = random() % 14;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % sizeof(alphabet)];
        std::size_t anchor = round % 2 == 0 ? 0 : random() % (text.size() + 1);
        std::size_t caret = round % 2 == 0 ? text.size() : random() % (text.size() + 1);
        if (!valid(text, anchor) || !valid(text, caret))
            continue;
        SCOPED_TRACE(testing::Message() << "text \"" << text << "\" anchor " << anchor << " caret " << caret);
        for (CTextEditView* v : {&view, &reference}) {
            v->SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
            v->SetSel(static_cast<sptr_t>(anchor), static_cast<sptr_t>(caret));
        }
        BlockCommands::JoinLines(view);
        reference.Calls().TargetFromSelection();
        reference.Calls().LinesJoin();
        EXPECT_EQ(TextBlockEdit::Bytes(view, 0, view.GetLength()), TextBlockEdit::Bytes(reference, 0, reference.GetLength()));
        EXPECT_EQ(view.GetAnchor(), reference.GetAnchor());
        EXPECT_EQ(view.GetCaret(), reference.GetCaret());
    }
}

// The line commands over 100,000 lines write what the per-line way wrote (Scintilla's messages, or the command
// on each line alone) and are one undo step.
TEST_F(BlockCommandsTest, LineCommandsOverManyLinesWriteWhatThePerLineWayWroteInOneUndoStep)
{
    const std::string kinds[] = {"\tab  cd e", "x = yz \t ", "  \xC3\xA9 \xC3\xBC  ", "    ab=cd", " ", "// C\xC3\x89 \xC3\x9C"};
    constexpr std::size_t kLines = 100'000;
    std::string original;
    // Lines between line feeds: a selection of the whole text ends on the last line, not on an empty one after it.
    for (std::size_t i = 0; i < kLines; ++i)
        original += (i > 0 ? "\n" : "") + kinds[i % std::size(kinds)];
    CTextEditView reference;
    reference.Create();
    for (CTextEditView* v : {&view, &reference}) {
        v->SendEditor(Sci::SCI_SETTABWIDTH, 4);
        v->SendEditor(Sci::SCI_SETUSETABS, 1);
    }
    const auto text = [](CTextEditView& v) { return std::string(TextBlockEdit::Bytes(v, 0, v.GetLength())); };
    using Message = std::function<void(CTextEditView&)>;
    const auto message = [](void (ScintillaCalls::*call)() const) {
        return Message([call](CTextEditView& v) { (v.Calls().*call)(); });
    };
    struct ManyLinesRow {
        const char* name;
        Command command;
        Message perLine;  // Scintilla's own message over the whole selection; null: the command on each line alone
    };
    const ManyLinesRow rows[] = {
        {"join", Always(BlockCommands::JoinLines), [](CTextEditView& v) {
             v.Calls().TargetFromSelection();
             v.Calls().LinesJoin();
         }},
        {"indent", Always([](CTextEditView& v) { BlockCommands::IndentLines(v, true); }), message(&ScintillaCalls::Tab)},
        {"dedent", Always([](CTextEditView& v) { BlockCommands::IndentLines(v, false); }), message(&ScintillaCalls::BackTab)},
        {"uppercase", Always([](CTextEditView& v) { BlockCommands::ChangeCase(v, true); }), message(&ScintillaCalls::UpperCase)},
        {"lowercase", Always([](CTextEditView& v) { BlockCommands::ChangeCase(v, false); }), message(&ScintillaCalls::LowerCase)},
        {"trim", Always(BlockCommands::TrimTrailingSpaces), nullptr},
        {"compress", Always(BlockCommands::CompressSpaces), nullptr},
        {"first word", Always(BlockCommands::DeleteFirstWord), nullptr},
        {"last word", Always(BlockCommands::DeleteLastWord), nullptr},
        {"tabs to spaces", [](CTextEditView& v) { return BlockCommands::ConvertTabsSpaces(v, true); }, nullptr},
        {"append", [](CTextEditView& v) { return BlockCommands::AppendTextToLines(v, QStringLiteral(";")); }, nullptr},
    };
    for (const ManyLinesRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string expected;
        if (row.perLine) {
            reference.SendEditor(Sci::SCI_SETTEXT, 0, original.c_str());
            reference.SetSel(0, reference.GetLength());
            QuietModifications quiet(reference);
            row.perLine(reference);
            expected = text(reference);
        } else {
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
        view.SetSel(0, view.GetLength());
        EXPECT_TRUE(row.command(view));
        EXPECT_TRUE(text(view) == expected);
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_TRUE(text(view) == original);
        EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 0);
    }
}

} // namespace
