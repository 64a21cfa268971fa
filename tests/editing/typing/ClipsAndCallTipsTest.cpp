// Text clips with their fields, call tips from the shipped call-tip files and from ctags, and tags lines.
#include "core/language/LexerInfo.h"
#include "core/language/LexerMap.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "editing/typing/AutoCompHelper.h"
#include "editing/typing/TagsFile.h"
#include "editing/typing/TypingAids.h"
#include "panels/Tags/TagsManager.h"
#include "tests/support/CaretText.h"
#include "tests/support/FocusWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewOnDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;
using TestSupport::CaretText;
using TestSupport::SetCaretText;

void SendKey(CTextEditView& view, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&view, &press);
}

void TypeKeys(CTextEditView& view, const std::string& text)
{
    for (const char c : text)
        SendKey(view, 0, QString(QChar(c)));
}

// The text with every selection shown as "[" "]".
std::string SelectionText(CTextEditView& view)
{
    std::string text = view.GetTextRangeA(0, view.GetLength()).toStdString();
    for (sptr_t i = view.Calls().Selections() - 1; i >= 0; --i) {
        text.insert(static_cast<size_t>(view.Calls().SelectionNEnd(i)), "]");
        text.insert(static_cast<size_t>(view.Calls().SelectionNStart(i)), "[");
    }
    return text;
}

// Puts the text into the view with a caret at every "|" and a selection for every "[" "]"; returns the text.
std::string SetSelectionsText(CTextEditView& view, const std::string& marked)
{
    std::string text;
    std::vector<std::pair<sptr_t, sptr_t>> ranges;
    sptr_t open = -1;
    for (const char c : marked) {
        const auto here = static_cast<sptr_t>(text.size());
        if (c == '|')
            ranges.emplace_back(here, here);
        else if (c == '[')
            open = here;
        else if (c == ']')
            ranges.emplace_back(open, here);
        else
            text += c;
    }
    view.SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
    view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i == 0)
            view.Calls().SetSelection(ranges[i].second, ranges[i].first);
        else
            view.Calls().AddSelection(ranges[i].second, ranges[i].first);
    }
    return text;
}

class Clips : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        language.lexerId = Sci::SCLEX_CPP;
        language.replaceTabBySpaces = true;
        language.tabSize = 4;
        doc.SetLexer(&language);
    }

    AppSettings settings;
    SettingsScope settingsScope{settings};
    LexerInfo language{QStringLiteral("clips")};
    CTypingAids aids;
    ServiceScope<ITypingAids> scope{aids};
};

struct ClipCase {
    const char* name;
    int eolMode;
    std::string before;
    const char* clip;
    std::string after; // "[" "]" around each selection
    // With one caret Tab goes on to the clip's next field.
    bool stepsFields = true;
};

class ClipTable : public Clips, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTable, InsertsTheClipAndSelectsItsFirstField)
{
    view.SendEditor(Sci::SCI_SETEOLMODE, static_cast<uptr_t>(GetParam().eolMode));
    const std::string before = SetSelectionsText(view, GetParam().before);
    EXPECT_EQ(aids.InsertTextClip(&view, QString::fromUtf8(GetParam().clip)), 1);
    EXPECT_EQ(SelectionText(view), GetParam().after);
    EXPECT_EQ(view.m_snippetMode, GetParam().stepsFields);
    // One change, undone at once.
    view.SendEditor(Sci::SCI_UNDO);
    EXPECT_EQ(view.GetTextRangeA(0, view.GetLength()).toStdString(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipTable,
    ::testing::Values(
        ClipCase{"ThreeLinesInLf", Sci::SC_EOL_LF, "|", "if ($0) {\\n\\t$1\\n}", "if ([$0]) {\n    $1\n}"},
        ClipCase{"ThreeLinesInCrLf", Sci::SC_EOL_CRLF, "|", "if ($0) {\\n\\t$1\\n}", "if ([$0]) {\r\n    $1\r\n}"},
        // A clip written with CR LF or CR breaks gives the document's breaks, one per line.
        ClipCase{"CrLfClipInCr", Sci::SC_EOL_CR, "|", "a$0\\r\\nb\\rc", "a[$0]\rb\rc"},
        ClipCase{"CrLfClipInLf", Sci::SC_EOL_LF, "|", "a$0\\r\\nb\\rc", "a[$0]\nb\nc"},
        ClipCase{"CrLfClipInCrLf", Sci::SC_EOL_CRLF, "|", "a$0\\r\\nb\\rc", "a[$0]\r\nb\r\nc"},
        ClipCase{"SelectionIsWrapped", Sci::SC_EOL_LF, "x [word] y", "<b>$SEL$</b>", "x <b>word</b>[] y"},
        ClipCase{"NoSelectionPutsHeadAndTailTogether", Sci::SC_EOL_LF, "x | y", "<b>$SEL$</b>", "x <b></b>[] y"},
        // Every caret takes the clip, as it takes typed text, and stands on its own first field.
        ClipCase{"EveryCaretOnItsField", Sci::SC_EOL_LF, "a|\nb|\n", "<$0>", "a<[$0]>\nb<[$0]>\n", false},
        ClipCase{"EveryCaretAfterItsLines", Sci::SC_EOL_CRLF, "|\r\nx|", "p\\nq", "p\r\nq[]\r\nxp\r\nq[]", false},
        ClipCase{"EveryCaretWrapsItsEmptySelection", Sci::SC_EOL_LF, "a|\nb|", "<b>$SEL$$0</b>",
                 "a<b>[$0]</b>\nb<b>[$0]</b>", false},
        ClipCase{"EverySelectionWrappedInItself", Sci::SC_EOL_LF, "[x] [yy]", "<b>$SEL$</b>", "<b>x</b>[] <b>yy</b>[]",
                 false}),
    [](const ::testing::TestParamInfo<ClipCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(Clips, TabVisitsTheFieldsAndThenGoesOn)
{
    view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    SetCaretText(view, "|");
    aids.InsertTextClip(&view, QStringLiteral("if ($0) {\\n\\t$1\\n}"));
    SendKey(view, Qt::Key_Tab);
    EXPECT_EQ(SelectionText(view), "if ($0) {\n    [$1]\n}");
    EXPECT_TRUE(view.m_snippetMode);
    SendKey(view, Qt::Key_Tab);
    EXPECT_FALSE(view.m_snippetMode);
}

// A clip put into a field of another clip: Tab goes through the inner clip's fields, then on to the outer
// clip's further fields; Shift+Tab steps back the same way; Escape ends them all. So does the focus going to
// another widget or a click in the text, but not the focus going to the Text Clips panel to put a clip into
// the field. Where the fields end, the markers not reached stay in the text. Keys: T Tab, B Shift+Tab,
// E Escape, K Backspace, D Delete, P the focus to a panel that puts clips in, G that panel puts "h($0)" in
// and gives the focus back, O the focus to another widget, V the focus back to the view, C a click in the text
// at its start, any other character typed.
struct NestedClipCase {
    const char* name;
    std::string keys;
    std::string after; // "[" "]" around the selection; empty: not looked at
    bool snippetMode;
};

class NestedClipTable : public Clips, public ::testing::WithParamInterface<NestedClipCase> {};

TEST_P(NestedClipTable, FieldsOfTheClipAroundFollowTheInnerOnes)
{
    view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    SetCaretText(view, "x = |; $9");
    aids.InsertTextClip(&view, QStringLiteral("f($0, $1)"));
    aids.InsertTextClip(&view, QStringLiteral("g($0, $2)"));
    ASSERT_EQ(SelectionText(view), "x = f(g([$0], $2), $1); $9");
    const std::string& keys = GetParam().keys;
    std::optional<FocusWindow> window;
    if (keys.find_first_of("PGOVC") != std::string::npos) {
        window.emplace(view);
        ASSERT_TRUE(window->Active());
        ASSERT_TRUE(FocusWindow::Focus(&view));
    }
    for (const char key : keys) {
        if (key == 'P' || key == 'O' || key == 'V') {
            ASSERT_TRUE(FocusWindow::Focus(key == 'P' ? window->ClipGiver() : key == 'O' ? window->Other() : &view));
            continue;
        }
        if (key == 'G') {
            aids.InsertTextClip(&view, QStringLiteral("h($0)"));
            ASSERT_TRUE(FocusWindow::Focus(&view));
            continue;
        }
        if (key == 'C') {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(view.Calls().PointXFromPosition(0), 2));
            continue;
        }
        static const std::map<char, Qt::Key> named{{'T', Qt::Key_Tab},
                                                   {'B', Qt::Key_Backtab},
                                                   {'E', Qt::Key_Escape},
                                                   {'K', Qt::Key_Backspace},
                                                   {'D', Qt::Key_Delete}};
        if (const auto found = named.find(key); found != named.end()) {
            QKeyEvent press(QEvent::KeyPress, found->second, key == 'B' ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &press);
        } else {
            SendKey(view, 0, QString(QChar(key)));
        }
    }
    if (!GetParam().after.empty()) {
        EXPECT_EQ(SelectionText(view), GetParam().after);
    }
    EXPECT_EQ(view.m_snippetMode, GetParam().snippetMode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestedClipTable,
    ::testing::Values(NestedClipCase{"TabInTheInnerClip", "T", "x = f(g($0, [$2]), $1); $9", true},
                      NestedClipCase{"TabGoesOnToTheOuterClip", "aTbT", "x = f(g(a, b), [$1]); $9", true},
                      NestedClipCase{"UntypedFieldsToo", "TT", "x = f(g($0, $2), [$1]); $9", true},
                      NestedClipCase{"ShiftTabBackInTheInnerClip", "TB", "x = f(g([$0], $2), $1); $9", true},
                      NestedClipCase{"ShiftTabBackFromTheOuterClip", "TTB", "x = f(g($0, [$2]), $1); $9", true},
                      NestedClipCase{"NoFieldBeforeTheFirst", "B", "x = f(g([$0], $2), $1); $9", true},
                      NestedClipCase{"TabAfterTheLastFieldOfAll", "aTbTcT", "", false},
                      NestedClipCase{"EscapeEndsThemAll", "ET", "", false},
                      NestedClipCase{"EscapeLeavesTheMarkers", "Ea", "x = f(g(a[], $2), $1); $9", false},
                      // The Text Clips panel takes the focus to put a clip into the field: it goes in as one
                      // clip into another, and Tab goes on from its field to the fields around it.
                      NestedClipCase{"AClipFromThePanelIntoAField", "PGaTbTc", "x = f(g(h(a), b), c[]); $9", true},
                      NestedClipCase{"FocusOnFromThePanelEndsThem", "POa", "x = f(g(a[], $2), $1); $9", false},
                      NestedClipCase{"FocusBackFromThePanelKeepsThem", "PVaT", "x = f(g(a, [$2]), $1); $9", true},
                      NestedClipCase{"FocusToAnotherWidgetEndsThem", "Oa", "x = f(g(a[], $2), $1); $9", false},
                      NestedClipCase{"ClickInTheTextEndsThem", "Ca", "a[]x = f(g($0, $2), $1); $9", false},
                      // The inner clip deleted whole leaves the outer clip's fields.
                      NestedClipCase{"InnerClipDeletedWhole", "KKKDDDDDT", "x = f(, [$1]); $9", true},
                      // The document's own "$9" after the clips is no field of theirs.
                      NestedClipCase{"OnTheLastFieldOfAll", "aTbTc", "x = f(g(a, b), c[]); $9", true}),
    [](const ::testing::TestParamInfo<NestedClipCase>& testCase) { return std::string(testCase.param.name); });

// A word typed in a field that a completion list shows as its highlighted item: Tab goes on to the next field
// instead of taking the item, which would change nothing.
TEST_F(Clips, TabAfterAWordTheListHoldsGoesOnToTheNextField)
{
    language.SetKeywords(QStringLiteral("cnt cntx"), 0);
    view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    SetCaretText(view, "|");
    aids.InsertTextClip(&view, QStringLiteral("f($0, $1)"));
    TypeKeys(view, "cnt");
    ASSERT_NE(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0);
    SendKey(view, Qt::Key_Tab);
    EXPECT_EQ(SelectionText(view), "f(cnt, [$1])");
}

// Keys in a clip's field with a completion list shown: Shift+Tab is no key of the list, so it closes it and
// steps back a field as it does without one (not to a tab stop); Escape closes the list only, the fields stay.
struct ListInAFieldCase {
    const char* name;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    std::string after; // "[" "]" around the selection
};

class ListInAFieldTable : public Clips, public ::testing::WithParamInterface<ListInAFieldCase> {};

TEST_P(ListInAFieldTable, KeysOfTheFieldsStillAct)
{
    language.SetKeywords(QStringLiteral("cnt cntx"), 0);
    view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    SetCaretText(view, "|");
    aids.InsertTextClip(&view, QStringLiteral("f($0, $1, $2)"));
    SendKey(view, Qt::Key_Tab);
    TypeKeys(view, "cn");
    ASSERT_NE(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0);
    for (const auto& [key, modifiers] : GetParam().keys) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&view, &press);
    }
    EXPECT_EQ(SelectionText(view), GetParam().after);
    EXPECT_EQ(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListInAFieldTable,
    ::testing::Values(ListInAFieldCase{"ShiftTabStepsBack", {{Qt::Key_Backtab, Qt::ShiftModifier}}, "f([$0], cn, $2)"},
                      ListInAFieldCase{"EscapeThenTabGoesOn",
                                       {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}},
                                       "f($0, cn, [$2])"}),
    [](const ::testing::TestParamInfo<ListInAFieldCase>& testCase) { return std::string(testCase.param.name); });

// The document's own text after the clip holds what looks like fields. After each road, text is typed further
// down (the caret taken there by keys) and the caret goes back before the clip: Tab never selects nor changes
// the document's own text, whether the road ended snippet mode or moved the clip.
struct SnippetRoadCase {
    const char* name;
    std::function<void(CTextEditView&)> road;
};

class SnippetRoadTable : public Clips, public ::testing::WithParamInterface<SnippetRoadCase> {};

TEST_P(SnippetRoadTable, TabLeavesTheDocumentsOwnFieldsAlone)
{
    const std::string own = "$1 ${1:x} $0 $2";
    view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    SetCaretText(view, "|" + own);
    aids.InsertTextClip(&view, QStringLiteral("f($0, $1)"));
    ASSERT_EQ(SelectionText(view), "f([$0], $1)" + own);
    GetParam().road(view);
    const std::string further = "\nfurther down";
    view.InsertText(view.GetLength(), QString::fromStdString(further));
    view.GotoPos(0);
    for (int tab = 0; tab < 3; ++tab)
        SendKey(view, Qt::Key_Tab);
    const std::string text = view.GetTextRangeA(0, view.GetLength()).toStdString();
    const std::string after = own + further;
    ASSERT_GE(text.size(), after.size());
    EXPECT_EQ(text.substr(text.size() - after.size()), after) << SelectionText(view);
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    EXPECT_LE(end, static_cast<sptr_t>(text.size() - after.size())) << SelectionText(view);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SnippetRoadTable,
    ::testing::Values(
        SnippetRoadCase{"NoneTheClipStaysOn", [](CTextEditView&) {}},
        SnippetRoadCase{"UndoOfTheClip", [](CTextEditView& v) { v.SendEditor(Sci::SCI_UNDO); }},
        SnippetRoadCase{"UndoAndRedoOfTheClip",
                        [](CTextEditView& v) {
                            v.SendEditor(Sci::SCI_UNDO);
                            v.SendEditor(Sci::SCI_REDO);
                        }},
        SnippetRoadCase{"Escape", [](CTextEditView& v) { SendKey(v, Qt::Key_Escape); }},
        SnippetRoadCase{"ClickInTheText",
                        [](CTextEditView& v) { QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(2, 2)); }},
        SnippetRoadCase{"ViewHiddenByAnotherTab",
                        [](CTextEditView& v) {
                            v.show();
                            v.hide();
                        }},
        SnippetRoadCase{"WholeClipDeleted",
                        [](CTextEditView& v) {
                            v.SetSel(0, 9);
                            v.SendEditor(Sci::SCI_CLEAR);
                        }},
        // The clip moves with text put in before it; its range takes no text of the document's own.
        SnippetRoadCase{"TextPutInBeforeTheClip", [](CTextEditView& v) { v.InsertText(0, QStringLiteral("abcdefghij")); }},
        SnippetRoadCase{"TextDeletedBeforeAndInsideTheClip",
                        [](CTextEditView& v) {
                            v.InsertText(0, QStringLiteral("abcdefghij"));
                            v.ReplaceTarget(QString(), 5, 12);
                        }}),
    [](const ::testing::TestParamInfo<SnippetRoadCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(Clips, WithoutSmartIndentEachLineKeepsTheIndentation)
{
    language.enableSmartIndent = false;
    view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    SetCaretText(view, "  x\n    |");
    aids.InsertTextClip(&view, QStringLiteral("begin $0\\nend"));
    EXPECT_EQ(SelectionText(view), "  x\n    begin [$0]\n    end");
}

// A clip's text typed one character at a time, each through a replacement of the selection and the smart
// indent: what the clip puts in must read the same, however many characters it puts in at once.
void TypeOneByOne(CTextEditView& view, CSmartIndent& indent, const LexerInfo& lexer, const QString& text)
{
    const QString eol = view.GetEolString();
    for (const QChar c : text) {
        if (c == u'\t' && lexer.enableSmartIndent)
            continue;
        view.Calls().ReplaceSel((c == u'\n' ? eol : QString(c)).toUtf8());
        if (lexer.enableSmartIndent)
            indent.OnCharAdded(c.unicode());
        else if (c == u'\n')
            indent.KeepIndentation();
    }
}

TEST_F(Clips, ClipTextReadsAsTypedOneCharacterAtATime)
{
    // Long lines of characters smart indent looks at: only those that re-indent the line go in on their own,
    // and past 1,000 characters the line's start alone decides.
    const auto repeated = [](const char* text, int times) { return QByteArray(text).repeated(times).toStdString(); };
    const struct {
        std::string before;
        std::string clip;
    } cases[] = {
        {"int f() {\n|", "if (a) {\n\tb();\n}\nreturn 0;\n}"},
        {"switch (x) {\n\t|tail", "case 1: y = 2;\ndefault:\n\tbreak;\n#if A\nlabel:\n}"},
        {"  [sel]", "a\tb: c\n\t\tc { d }\n};"},
        {"class A {\n  |  x;", "public:\nint a;\nprivate:\n// c: {\n}"},
        {"int f() {\n\t|", repeated("ab: c{d}; ", 130)},
        {"{\n      |", repeated("x{", 600)},
        {"{\n\t\t|tail{", "#" + repeated("a:", 600)},
        {"switch (x) {\n|", "case " + repeated("b:", 600)},
        {"{\n  {\n|", repeated("}", 1100)},
        {"int a;\n   [sel\nmore]:", "label" + repeated(":", 1100) + "\nx" + repeated("{}", 600)},
    };
    for (const bool smart : {false, true}) {
        language.enableSmartIndent = smart;
        for (const auto& c : cases) {
            for (const int eolMode : {Sci::SC_EOL_LF, Sci::SC_EOL_CRLF}) {
                SCOPED_TRACE(std::string(smart ? "smart, " : "") + c.before + " + " + c.clip);
                view.SendEditor(Sci::SCI_SETEOLMODE, static_cast<uptr_t>(eolMode));
                const std::string before = std::string(c.before);
                const auto convert = [eolMode](std::string text) {
                    for (std::size_t at = text.find('\n'); eolMode == Sci::SC_EOL_CRLF && at != std::string::npos;
                         at = text.find('\n', at + 2))
                        text.replace(at, 1, "\r\n");
                    return text;
                };
                SetCaretText(view, convert(before));
                TypeOneByOne(view, aids.Indent(&view), language, QString::fromUtf8(c.clip));
                const std::string expected = CaretText(view);
                SetCaretText(view, convert(before));
                aids.TypeText(&view, QString::fromUtf8(c.clip));
                EXPECT_EQ(CaretText(view), expected);
            }
        }
    }
}

// One long line, as a clip of a generated table or a pasted key can be: put in whole, field selected.
TEST_F(Clips, ALongOneLineClipGoesInWhole)
{
    const QString line = QString(20000, u'x');
    const QString repeated = QStringLiteral("$SEL$").repeated(5000);
    const struct {
        const char* name;
        std::string before;
        QString clip;
        QByteArray after;
        Span selected;
    } cases[] = {
        {"5,000 characters", "|", QString(4998, u'y') + QStringLiteral("$0"), QByteArray(4998, 'y') + "$0", {4998, 5000}},
        {"20,000 characters after a word", "w |", line, "w " + line.toUtf8(), {20002, 20002}},
        {"20,000 around a selection", "[ab]", line + QStringLiteral("$SEL$") + line,
         line.toUtf8() + "ab" + line.toUtf8(), {40002, 40002}},
        // Only the first marker takes the selection; the others are text.
        {"$SEL$ 5,000 times", "|", repeated, repeated.mid(5).toUtf8(), {24995, 24995}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetCaretText(view, c.before);
        aids.InsertTextClip(&view, c.clip);
        EXPECT_EQ(view.Calls().StringOfRange({0, view.GetLength()}), c.after);
        EXPECT_EQ(view.Calls().Selection(), c.selected);
        view.SendEditor(Sci::SCI_UNDO);
        std::string original = c.before;
        std::erase_if(original, [](char ch) { return ch == '|' || ch == '[' || ch == ']'; });
        EXPECT_EQ(view.Calls().StringOfRange({0, view.GetLength()}).toStdString(), original);
    }
}

TEST_F(Clips, AClipChosenFromTheListFindsAFieldAtItsStart)
{
    language.textClips.clips = {{QStringLiteral("asg"), QStringLiteral("$0 = $1;")}};
    SetCaretText(view, "|");
    TypeKeys(view, "asg");
    ASSERT_NE(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0);
    SendKey(view, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(SelectionText(view), "[$0] = $1;");
}

// A list opened at several carets (Ctrl+Space) takes its item with Enter as with Tab: the clip goes in at each
// caret in place of its shortcut, and no line is broken.
TEST_F(Clips, AListAtSeveralCaretsTakesItsClipWithEnterAsWithTab)
{
    language.textClips.clips = {{QStringLiteral("asg"), QStringLiteral("$0 = $1;")}};
    for (const auto& [key, text] : {std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_Tab, "\t"}}) {
        SetSelectionsText(view, "x asg|\ny asg|");
        aids.ShowList(&view, CAutoCompHelper::SourceTags);
        ASSERT_NE(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0) << text;
        SendKey(view, key, QString::fromLatin1(text));
        EXPECT_EQ(SelectionText(view), "x [$0] = $1;\ny [$0] = $1;") << text;
    }
}

TEST_F(Clips, AnItemThatNamesNoClipIsInsertedAsUsual)
{
    language.SetKeywords(QStringLiteral("asgard"), 0);
    SetCaretText(view, "|");
    TypeKeys(view, "asg");
    SendKey(view, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(CaretText(view), "asgard|");
}

// A project's tags hold words that sort before and after a clip's shortcut and come first in the list: the
// item equal to the typed shortcut is the one highlighted, and Enter or Tab puts in the clip, also while the
// clip put in before is still in snippet mode.
TEST_F(Clips, AClipsShortcutIsTakenWhateverTheTagsBesideIt)
{
    language.textClips.clips = {{QStringLiteral("forc"), QStringLiteral("for ($0;;) {}")}};
    language.SetKeywords(QStringLiteral("for forcing"), 0);
    struct Case {
        const char* name;
        std::vector<const char*> tags;
        bool ignoreCase;
    };
    const Case cases[] = {
        {"no tags", {}, false},
        {"tags that sort before and after", {"force", "forb", "forca", "forcb", "Forc_x", "FORCE", "forcz"}, false},
        {"the same ignoring case", {"force", "forb", "forca", "forcb", "Forc_x", "FORCE", "forcz"}, true},
        {"the shortcut as a tag too", {"forcing", "forc", "force"}, false},
    };
    CurrentTags& current = CurrentTags::Instance();
    for (const Case& c : cases) {
        std::vector<TagEntry> tags;
        for (const char* name : c.tags)
            tags.push_back(TagEntry{QString::fromLatin1(name), QStringLiteral("/p/a.c"), QStringLiteral("macro"), QString(), 1});
        current.Set(CurrentTags::ProjectTags, tags);
        current.SetProjectLoaded(true);
        settings.ignoreCase = c.ignoreCase;
        for (const auto& [key, text] : {std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_Tab, "\t"}}) {
            SetCaretText(view, "|");
            TypeKeys(view, "forc");
            ASSERT_NE(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0) << c.name;
            EXPECT_EQ(view.Calls().AutoCCurrentText(), QByteArray("forc")) << c.name;
            SendKey(view, key, QString::fromLatin1(text));
            EXPECT_EQ(SelectionText(view), "for ([$0];;) {}") << c.name << ' ' << text;
        }
    }
    current.SetProjectLoaded(false);
    current.Set(CurrentTags::ProjectTags, {});
}

// Languages loaded from the shipped data folder.
class ShippedCallTips : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        m_previous = AppFolder;
        AppFolder = QStringLiteral(QUILLDEX_SOURCE_DIR "/data");
    }
    void TearDown() override { AppFolder = m_previous; }
    void Use(const char* name)
    {
        settings.LoadLexer(QString::fromLatin1(name));
        doc.SetLexer(FindLexer(QString::fromLatin1(name)));
    }

    AppSettings settings;
    SettingsScope settingsScope{settings};
    CTypingAids aids;
    ServiceScope<ITypingAids> scope{aids};

private:
    QString m_previous;
};

struct TipCase {
    const char* language;
    const char* call;
    const char* tip;
};

TEST_F(ShippedCallTips, TypingTheOpeningCharacterShowsTheLanguagesTip)
{
    const TipCase cases[] = {
        {"C", "strlen(", "size_t strlen(const char *s)"},
        {"Python", "range(", "range(start, stop, step=1)"},
        {"PHP", "strlen(", "strlen(string $string): int"},
    };
    for (const TipCase& c : cases) {
        Use(c.language);
        SetCaretText(view, "|");
        TypeKeys(view, c.call);
        EXPECT_NE(view.SendEditor(Sci::SCI_CALLTIPACTIVE), 0) << c.language;
        EXPECT_EQ(view.m_callTipText, QString::fromLatin1(c.tip)) << c.language;
        view.SendEditor(Sci::SCI_CALLTIPCANCEL);
    }
}

TEST_F(ShippedCallTips, TheHighlightStepsOverParametersAndCloseEndsTheTip)
{
    Use("Python");
    SetCaretText(view, "|");
    TypeKeys(view, "range(");
    const QString tip = QStringLiteral("range(start, stop, step=1)");
    EXPECT_EQ(view.m_callTipHighlightEnd, tip.indexOf(u','));
    TypeKeys(view, "1,");
    EXPECT_EQ(view.m_callTipHighlightEnd, tip.indexOf(u',', tip.indexOf(u',') + 1));
    TypeKeys(view, "2, 3,");
    EXPECT_EQ(view.m_callTipHighlightEnd, tip.indexOf(u')'));
    TypeKeys(view, ")");
    EXPECT_EQ(view.SendEditor(Sci::SCI_CALLTIPACTIVE), 0);
}

TEST(CallTipFromTags, AFunctionsWholeLineComesFromTheActiveDocumentsCtagsRun)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("long.c");
    const QByteArray signature = "int longfn(int alpha, int beta, int gamma, int delta, int epsilon, int zeta, "
                                 "int eta, int theta, int iota, int kappa)";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  " + signature + "\n{\n    return 0;\n}\n");
    file.close();
    // The tags are loaded when the document becomes active, not by the tip.
    CTagsManager& tags = DocumentTagsManager();
    tags.sourcePath = path;
    tags.tagsFilePath = folder.filePath("tags");
    ASSERT_TRUE(tags.RunAndWait());
    CDocument doc(DocSaved, path, true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    CTypingAids aids;
    view.SendEditor(Sci::SCI_SETTEXT, 0, "longfn");
    aids.ShowCallTip(&view, 6, true);
    EXPECT_EQ(view.m_callTipText, QString::fromLatin1(signature));
    view.SetDocument(nullptr);
    tags.Clear();
}

// The project's tags while one is loaded, else the document's; the project's words are offered either way.
TEST(CallTipFromTags, ProjectOrDocumentTagsAndTheProjectsWordsStay)
{
    CurrentTags& current = CurrentTags::Instance();
    current.Set(CurrentTags::ProjectTags, {{"projfn", "/p/lib/other.c", "function", "int projfn(int a, int b)", 3}},
                {QStringLiteral("projfn?5"), QStringLiteral("projvar?9")});
    current.Set(CurrentTags::DocumentTags, {{"docfn", "/p/a.c", "function", "  void docfn(char c)", 1}});
    CDocument doc(DocSaved, QStringLiteral("/p/a.c"), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    CTypingAids aids;
    const struct {
        bool projectLoaded;
        const char* typed;
        QString tip;
    } cases[] = {
        {true, "projfn(", QStringLiteral("int projfn(int a, int b)")},
        {true, "docfn(", QString()},
        {false, "projfn(", QString()},
        {false, "docfn(", QStringLiteral("void docfn(char c)")},
        {false, "nofn(", QString()},
    };
    for (const auto& c : cases) {
        current.SetProjectLoaded(c.projectLoaded);
        view.SendEditor(Sci::SCI_SETTEXT, 0, c.typed);
        view.m_callTipText.clear();
        // As typing the "(" does: the word before the caret.
        aids.ShowCallTip(&view, view.GetLength(), false);
        EXPECT_EQ(view.m_callTipText, c.tip) << c.typed << (c.projectLoaded ? " with a project" : "");
    }
    current.SetProjectLoaded(false);
    // The tips took nothing away: the project's words are still offered.
    EXPECT_EQ(aids.Helper(&view).BuildCandidates(CAutoCompHelper::SourceTags, QStringLiteral("proj")).Items(),
              (QStringList{"projfn?5", "projvar?9"}));
    view.SetDocument(nullptr);
    current.Set(CurrentTags::ProjectTags, {});
    current.Set(CurrentTags::DocumentTags, {});
}

struct TagLineCase {
    const char* line;
    bool parsed;
    const char* name;
    const char* kind;
    const char* lineText;
    int lineNumber;
};

TEST(TagsFile, LinesAreReadWithTheirFields)
{
    const TagLineCase cases[] = {
        {"f\ta.c\t/^int f(int a)$/;\"\tfunction\tline:3", true, "f", "function", "int f(int a)", 3},
        {"g\ta.c\t/^int g(int\ta)$/;\"\tkind:function\tline:7\ttyperef:typename:int", true, "g", "function",
         "int g(int\ta)", 7},
        // A pattern cut short by ctags has no "$/".
        {"h\ta.c\t/^void h(int a, int b/;\"\tfunction\tline:9", true, "h", "function", "void h(int a, int b", 9},
        {"P\ta.c\t12;\"\tmacro", true, "P", "macro", "", 12},
        {"!_TAG_FILE_FORMAT\t2\t/extended format/", false, "", "", "", 0},
        {"broken line", false, "", "", "", 0},
    };
    for (const TagLineCase& c : cases) {
        TagEntry entry;
        ASSERT_EQ(TagsFile::ParseLine(QByteArray(c.line), entry), c.parsed) << c.line;
        if (!c.parsed)
            continue;
        EXPECT_EQ(entry.name, QString::fromLatin1(c.name));
        EXPECT_EQ(entry.kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(entry.lineText, QString::fromLatin1(c.lineText));
        EXPECT_EQ(entry.line, c.lineNumber);
    }
}

} // namespace
