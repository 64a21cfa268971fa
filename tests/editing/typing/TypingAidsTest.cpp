// Typing aids on a real view: brackets, quotes, wrapping and tags per lexer; completion lists.
#include "core/language/LexerInfo.h"
#include "core/language/LexerMap.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "editing/typing/TypingAids.h"
#include "tests/support/CaretText.h"
#include "tests/support/ViewOnDocument.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <string>

namespace {

using Sci = QsciScintillaBase;
using TestSupport::CaretText;
using TestSupport::SetCaretText;

// A view on a document of one language, with the typing aids installed and keys sent as a user types.
class TypingView : public ViewOnDocument {
protected:
    // The line end is fixed at LF because Enter inserts the view's own line end, while the
    // expected texts hold a single "\n" on each platform.
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    }
    // Sets up the fixture's `language` by hand, without a language file. The four spaces set here
    // are the indentation the C++ block cases expect, as in "{\n    a;". Tests that need keywords,
    // clips or tips add them to `language` after this call.
    void UseLanguage(int lexerId)
    {
        language.lexerId = lexerId;
        language.replaceTabBySpaces = true;
        language.tabSize = 4;
        language.callTips.paramOpen = QStringLiteral("(");
        language.callTips.paramSep = QStringLiteral(",");
        language.callTips.paramClose = QStringLiteral(")");
        doc.SetLexer(&language);
        view.SetLexerId(lexerId);
    }
    // The language has to be set before this call, since the colouring uses the view's current
    // lexer. Scintilla otherwise styles text as it is painted, so the whole text, up to the end
    // that -1 stands for, is styled here before the first key arrives in a comment, string or tag.
    void Start(const std::string& text)
    {
        SetCaretText(view, text);
        view.SendEditor(Sci::SCI_COLOURISE, 0, -1);
    }
    // sendEvent returns only once the view has handled the key, so a test can check the text
    // straight after; the event stays owned by this function.
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&view, &press);
    }
    // Sends one key press per byte, so typed texts must be ASCII: a multi-byte UTF-8 character
    // would arrive as several characters. A line break goes as the Return key, the rest as text
    // alone with key code 0.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            if (c == '\n')
                Key(Qt::Key_Return, QStringLiteral("\r"));
            else
                Key(0, QString(QChar(c)));
        }
    }

    // Members are destroyed in reverse order, so the two scopes end before the settings and aids
    // they were given. Keep each scope declared after its object.
    AppSettings settings;
    SettingsScope settingsScope{settings};
    LexerInfo language{QStringLiteral("test")};
    CTypingAids aids;
    ServiceScope<ITypingAids> scope{aids};
};

struct TypingCase {
    // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int lexer;
    std::string before; // "|" caret, "[" "]" selection
    std::string typed;
    // The text and caret expected after typing. A bracket here is a character of the text, as in
    // "a[|];", not the mark of a selection.
    std::string after;
};

// Each row runs as a test of its own, with a new fixture and view, so no row sees the text or undo
// history of another.
class TypingAidsTable : public TypingView, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingAidsTable, TypedTextGetsItsAids)
{
    UseLanguage(GetParam().lexer);
    Start(GetParam().before);
    Type(GetParam().typed);
    EXPECT_EQ(CaretText(view), GetParam().after);
}

constexpr int kCpp = Sci::SCLEX_CPP;
constexpr int kHtml = Sci::SCLEX_HTML;
// Kept apart from HTML because the empty elements of HTML, such as <br>, mean nothing in XML:
// there "<source>" does get its closing tag.
constexpr int kXml = Sci::SCLEX_XML;

// Each row types its text key by key, so aids add up within a row. For "f|" and "()", the first
// key gives "f(|)" and the second steps over the added closer, giving "f()|" and not "f())|". In
// the Enter case, the break after "{" adds four spaces and the break after "x;" repeats them. A
// selection made of whole lines becomes an indented block under a brace, while part of a line is
// wrapped in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingAidsTable,
    ::testing::Values(
        TypingCase{"ParenBeforeALetterIsAlone", kCpp, "|x", "(", "(|x"},
        TypingCase{"ParenAtTheEndIsClosed", kCpp, "f|", "(", "f(|)"},
        TypingCase{"ParenBeforeASpaceIsClosed", kCpp, "f| y", "(", "f(|) y"},
        TypingCase{"ClosingParenStepsOver", kCpp, "f|", "()", "f()|"},
        TypingCase{"BracketIsClosed", kCpp, "a|;", "[", "a[|];"},
        TypingCase{"BraceOpensAnIndentedBlock", kCpp, "if (x) |", "{", "if (x) {\n    |\n}"},
        TypingCase{"EnterInsideABlockIndents", kCpp, "int f() {|", "\nx;\n", "int f() {\n    x;\n    |"},
        TypingCase{"QuoteAfterASpaceIsClosed", kCpp, "a = |", "'", "a = '|'"},
        TypingCase{"QuoteAfterALetterIsAlone", kCpp, "ab|", "'", "ab'|"},
        TypingCase{"QuoteAfterABackslashIsAlone", kCpp, "x = \\|", "\"", "x = \\\"|"},
        TypingCase{"QuoteInsideAStringIsAlone", kCpp, "s = \"( | )\";", "'", "s = \"( '| )\";"},
        TypingCase{"ClosingQuoteStepsOver", kCpp, "s = |", "\"a\"", "s = \"a\"|"},
        TypingCase{"NoPairsInAComment", kCpp, "// f|\n", "(\"", "// f(\"|\n"},
        TypingCase{"QuoteWrapsTheSelection", kCpp, "x [word] y", "\"", "x |\"word\" y"},
        TypingCase{"ParenWrapsTheSelection", kCpp, "[a + b]", "(", "|(a + b)"},
        TypingCase{"BraceWrapsWholeLines", kCpp, "[a;\nb;\nc;\n]d", "{", "{\n    a;\n    b;\n    c;\n}|\nd"},
        TypingCase{"BraceWrapsPartOfALine", kCpp, "x [a] y", "{", "x {a}| y"},
        TypingCase{"TagIsClosed", kHtml, "<div class=\"x\"|", ">", "<div class=\"x\">|</div>"},
        TypingCase{"TagNameEndsAtATab", kHtml, "<div\tclass=\"x\"|", ">", "<div\tclass=\"x\">|</div>"},
        TypingCase{"TagNameEndsAtALineBreak", kHtml, "<div\nclass=\"x\"|", ">", "<div\nclass=\"x\">|</div>"},
        TypingCase{"BareTagIsClosed", kHtml, "<p|", ">", "<p>|</p>"},
        TypingCase{"EmptyElementIsNotClosed", kHtml, "<br|", ">", "<br>|"},
        TypingCase{"EmptyElementWithAttributesIsNotClosed", kHtml, "<input disabled|", ">", "<input disabled>|"},
        TypingCase{"EmptyElementWithAnUnquotedValueIsNotClosed", kHtml, "<META charset=utf-8|", ">",
                   "<META charset=utf-8>|"},
        TypingCase{"XmlElementNamedAsAnEmptyHtmlOneIsClosed", kXml, "<source|", ">", "<source>|</source>"},
        TypingCase{"SelfClosedTagIsNotClosed", kHtml, "<img src=\"a\" /|", ">", "<img src=\"a\" />|"},
        TypingCase{"CommentIsNotClosed", kHtml, "<!-- a -|", ">", "<!-- a ->|"},
        // A tag written inside an attribute's value is its text.
        TypingCase{"TagInADoubleQuotedValueIsText", kHtml, "<a title=\"x <i|", ">", "<a title=\"x <i>|"},
        TypingCase{"TagInASingleQuotedValueIsText", kHtml, "<a title='x <i|", ">", "<a title='x <i>|"},
        // A '>' inside an attribute's value does not end the tag; one typed inside the value is its text.
        TypingCase{"TagWithAGreaterThanInItsValueIsClosed", kHtml, "<a title=\"x > y\"|", ">", "<a title=\"x > y\">|</a>"},
        TypingCase{"GreaterThanTypedInAValueIsText", kHtml, "<a title=\"x > y|\"", ">", "<a title=\"x > y>|\""},
        // Nor does a '<' or a whole tag inside a value start it.
        TypingCase{"TagWithALessThanInItsValueIsClosed", kHtml, "<p title=\"a<b\"|", ">", "<p title=\"a<b\">|</p>"},
        TypingCase{"TagWithATagInItsValueIsClosed", kHtml, "<a title='x <i> y'|", ">", "<a title='x <i> y'>|</a>"},
        TypingCase{"ClosingTagIsNotClosedAgain", kHtml, "<p>x</p|", ">", "<p>x</p>|"},
        // An unquoted value ends at the '>' as a quoted one does.
        TypingCase{"TagWithAnUnquotedValueIsClosed", kHtml, "<a href=x|", ">", "<a href=x>|</a>"},
        TypingCase{"TagWithAnUnquotedNumberIsClosed", kHtml, "<td width=5|", ">", "<td width=5>|</td>"},
        TypingCase{"TagWithAnUnquotedValueAfterAQuotedOneIsClosed", kHtml, "<a title=\"x > y\" href=x|", ">",
                   "<a title=\"x > y\" href=x>|</a>"}),
    [](const ::testing::TestParamInfo<TypingCase>& testCase) { return std::string(testCase.param.name); });

struct WrapSize {
    const char* name;
    // A byte array carries its own length, so the text may hold a NUL.
    QByteArray text;
};

// Select All, then a bracket or quote: in code the whole text is wrapped, however long and whatever bytes it
// holds, as one undo action with the caret where it always went; in prose the character takes the text's
// place, as typed over a selection.
TEST_F(TypingView, AWrappedSelectionKeepsEveryByte)
{
    // The lengths lie on both sides of 1,024 and well above it. The NUL row passes its length of 8
    // because a plain literal would end after "p".
    const WrapSize sizes[] = {
        {"1,000", QByteArray(1000, 'x')},
        {"1,023", QByteArray(1023, 'x')},
        {"1,024", QByteArray(1024, 'x')},
        {"5,000", QByteArray(5000, 'x')},
        {"a NUL", QByteArray("p\0q = 1;", 8)},
    };
    const char* const openers = "([{<\"'";
    // Prose has to come first: UseLanguage sets the C++ lexer for the rest of the test, and
    // nothing here takes it off again.
    for (const bool code : {false, true}) {
        if (code)
            UseLanguage(kCpp);
        for (const WrapSize& size : sizes) {
            for (const char* opener = openers; *opener != '\0'; ++opener) {
                SCOPED_TRACE(std::string(code ? "code, " : "prose, ") + size.name + ", " + *opener);
                view.Calls().SetText(size.text);
                // Leaves only the typed character's own change in the history, so the Undo below
                // cannot reach back into SetText or the round before.
                view.Calls().EmptyUndoBuffer();
                view.Calls().SelectAll();
                Type(std::string(1, *opener));
                // The three brackets and "<" have a different closer; a quote closes itself.
                const char closer = *opener == '(' ? ')' : *opener == '[' ? ']' : *opener == '{' ? '}'
                                  : *opener == '<' ? '>' : *opener;
                // Read by range and not as a C string, so bytes after a NUL are compared too.
                const QByteArray saved = view.Calls().StringOfRange({0, view.GetLength()});
                if (code) {
                    EXPECT_EQ(saved, *opener + size.text + closer);
                    // A brace leaves the caret behind its closer, the other openers leave it in
                    // front of the wrapped text. With 1,000 bytes that is position 1,002 for the
                    // brace and 0 for the rest.
                    EXPECT_EQ(view.GetCaret(), *opener == '{' ? view.GetLength() : 0);
                } else {
                    EXPECT_EQ(saved, QByteArray(1, *opener));
                }
                // One Undo must bring the whole text back, which fails if the opener and closer,
                // or the removal and the insertion, were separate undo actions.
                view.SendEditor(Sci::SCI_UNDO);
                EXPECT_EQ(view.Calls().StringOfRange({0, view.GetLength()}), size.text);
            }
        }
    }
}

struct ShippedLanguageCase {
    const char* language;
    // Replaces the language's own setting, so a row does not depend on what its file says.
    bool smartIndent;
    std::string before;
    std::string typed;
    std::string after;
};

// A shipped language with smart indent set as the case says: Enter keeps the indentation in each, written
// with the tabs or spaces of the language's view settings; the C-like rules act only with smart indent on.
TEST_F(TypingView, EnterKeepsTheIndentationInEveryLanguage)
{
    // Set before the first LoadLexer, which needs the shipped language files.
    AppFolder = QStringLiteral(QUILLDEX_SOURCE_DIR "/data"); // put back after each test
    // The new indentation keeps the columns, not the characters. In HTML eight spaces become two
    // tabs, in Python a tab becomes four spaces. In C++ with smart indent, two columns plus four
    // for the open brace make six, written as a tab and two spaces. A "#" in Python moves to the
    // first column only with smart indent on.
    const ShippedLanguageCase cases[] = {
        {"Python", false, "def f():\n    x = 1|", "\n", "def f():\n    x = 1\n    |"},
        {"Python", false, "\tx = 1|", "\n", "\tx = 1\n    |"},
        {"Python", true, "def f():\n    x = 1|", "\n", "def f():\n    x = 1\n    |"},
        {"YAML", false, "a:\n  b: 1|", "\n", "a:\n  b: 1\n  |"},
        {"JSON", false, "{\n  \"a\": 1,|", "\n", "{\n  \"a\": 1,\n  |"},
        {"JSON", false, "  \"a\": |", "{", "  \"a\": {\n  |\n  }"},
        {"HTML", false, "<ul>\n        <li>|", "\n", "<ul>\n        <li>\n\t\t|"},
        {"Make", false, "all:\n\tcc -c x.c|", "\n", "all:\n\tcc -c x.c\n\t|"},
        {"Bash", false, "\techo a\n|", "\n", "\techo a\n\n\t|"},
        {"SQL", true, "  select a|", "\n", "  select a\n  |"},
        {"Text", false, "    note|", "\n", "    note\n\t|"},
        {"CPP", true, "  if (x) {|", "\n", "  if (x) {\n\t  |"},
        {"CPP", false, "  if (x) {|", "\n", "  if (x) {\n  |"},
        {"Python", false, "if x:\n    |", "#", "if x:\n    #|"},
        {"Python", true, "if x:\n    |", "#", "if x:\n#|"},
    };
    for (const ShippedLanguageCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.smartIndent ? " smart " : " ") + c.before);
        settings.LoadLexer(QString::fromLatin1(c.language));
        const LexerInfo* shipped = FindLexer(QString::fromLatin1(c.language));
        // Ends the test here, as the next line reads through the pointer.
        ASSERT_NE(shipped, nullptr);
        // Works on a copy, so the smart indent set for one row does not change the shared language
        // entry. UseLanguage is not called because it would overwrite the tab settings these rows
        // check.
        language = *shipped;
        language.enableSmartIndent = c.smartIndent;
        doc.SetLexer(&language);
        Start(c.before);
        Type(c.typed);
        EXPECT_EQ(CaretText(view), c.after);
    }
}

// A quote after a letter gets no partner, so the text is "xab'" before the Undo. The typed quote
// must be an undo step of its own, not joined with the text set before it.
TEST_F(TypingView, UndoTakesBackOnlyTheTypedQuote)
{
    UseLanguage(kCpp);
    Start("xab|");
    Type("'");
    view.SendEditor(Sci::SCI_UNDO);
    EXPECT_EQ(CaretText(view), "xab|");
}

// Typing gives "f(|)". Backspace then takes the closer ahead of the caret and leaves the opener,
// the reverse of a plain Backspace.
TEST_F(TypingView, BackspaceAfterAnAddedCloserRemovesTheCloser)
{
    UseLanguage(kCpp);
    Start("f|");
    Type("(");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(CaretText(view), "f(|");
}

struct TriggerCase {
    std::string typed;
    // The number of typed characters from which the list shows: with 3, "ab" shows none and "abc"
    // does.
    int trigFromCharNb;
    bool shown;
};

TEST_F(TypingView, AListShowsFromTheConfiguredWordLength)
{
    UseLanguage(kCpp);
    // The first keyword has 17 letters and begins with the 16 typed in the last row, so that row
    // has a match and gets no list because of its length alone. With a trigger of 1 the list may
    // already be open for the shorter word and must be gone by the end.
    language.SetKeywords(QStringLiteral("abcdefghijklmnopq abcd"), 0);
    const TriggerCase cases[] = {
        {"ab", 3, false}, {"abc", 3, true}, {"a", 1, true},
        // A typed word of 16 characters is too long to complete.
        {"abcdefghijklmnop", 1, false},
    };
    for (const TriggerCase& c : cases) {
        settings.trigFromCharNb = c.trigFromCharNb;
        Start("|");
        Type(c.typed);
        EXPECT_EQ(view.SendEditor(Sci::SCI_AUTOCACTIVE) != 0, c.shown) << c.typed;
        // Closes the list so that the next round does not find it still active.
        view.SendEditor(Sci::SCI_AUTOCCANCEL);
    }
}

struct RefreshCase {
    std::string first;
    std::string more; // typed after the list of `first` is shown
    bool ignoreCase;
    bool fuzzy;
    // Whether the list after `more` is still in the window that was shown for `first`.
    bool sameWindow;
    std::string current; // the item selected afterwards
};

// A list already shown keeps its window while the longer word's items are the shown items that begin
// with it, and Scintilla selects what a new list would; a fuzzy list is shown again.
TEST_F(TypingView, ALongerWordKeepsTheShownListOnlyWhereItOffersTheSameItems)
{
    UseLanguage(kCpp);
    language.SetKeywords(QStringLiteral("dt div Dir dl dfn"), 0);
    // Case decides the second list: "d" without ignoreCase leaves out "Dir", and adding "i" leaves
    // "div". With ignoreCase "di" offers both "div" and "Dir", and "r" moves the selection to
    // "Dir". The fuzzy row expects a new window although "div" was on offer before.
    const RefreshCase cases[] = {
        {"d", "i", false, false, true, "div"},
        {"d", "l", false, false, true, "dl"},
        {"di", "r", true, false, true, "Dir"},
        {"d", "iv", false, true, false, "div"},
    };
    for (const RefreshCase& c : cases) {
        // Both settings must be in place before the first key, which builds the list.
        settings.ignoreCase = c.ignoreCase;
        settings.fuzzyMatch = c.fuzzy;
        Start("|");
        Type(c.first);
        ASSERT_NE(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0) << c.first;
        // The list widgets present before the longer word is typed; one found later that is not
        // among them means a new window.
        const QList<QListWidget*> shown = view.findChildren<QListWidget*>();
        Type(c.more);
        ASSERT_NE(view.SendEditor(Sci::SCI_AUTOCACTIVE), 0) << c.first << c.more;
        bool newWindow = false;
        for (QListWidget* list : view.findChildren<QListWidget*>())
            newWindow = newWindow || !shown.contains(list);
        EXPECT_EQ(!newWindow, c.sameWindow) << c.first << c.more;
        // Scintilla writes the item and its closing NUL without being told the buffer's size. The
        // keywords here have at most three letters, so 64 bytes are ample.
        char current[64] = {};
        view.SendEditor(Sci::SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(current));
        EXPECT_EQ(std::string(current), c.current) << c.first << c.more;
        view.SendEditor(Sci::SCI_AUTOCCANCEL);
    }
}

// The sources follow one another: keywords, then clips, then call tips. Keywords keep their given
// order, so "while" stays before "wchar_t"; "while" is in both sets but listed once, and "int" is
// dropped as it does not begin with "w".
TEST_F(TypingView, TagSourceListsLanguageWordsClipsAndTipsInOrder)
{
    UseLanguage(kCpp);
    language.SetKeywords(QStringLiteral("while wchar_t"), 0);
    language.SetKeywords(QStringLiteral("while int"), 1);
    language.textClips.clips = {{QStringLiteral("wfor"), QStringLiteral("for ($0) {}")}};
    language.callTips.tips = {{QStringLiteral("wprintf"), QStringLiteral("int wprintf(const wchar_t *f, ...)")}};
    Start("w|");
    // Asks the helper directly, so no list has to be shown and the items are compared whole, with
    // their "?24" ending.
    EXPECT_EQ(aids.Helper(&view).BuildCandidates(CAutoCompHelper::SourceTags, QStringLiteral("w")).Items(),
              (QStringList{"while?24", "wchar_t?24", "wfor?24", "wprintf?24"}));
}

// The word being typed, "cou", is not offered itself. The order goes by character code, which puts
// the capital of "Counted" before "count" and "counter".
TEST_F(TypingView, DocumentWordsAreFoundOnceInSortedOrder)
{
    UseLanguage(kCpp);
    settings.autoCompWordIncDocWords = true;
    Start("counter = count + Counted; cou|");
    EXPECT_EQ(aids.Helper(&view).BuildCandidates(CAutoCompHelper::SourceWords, QStringLiteral("cou")).Items(),
              (QStringList{"Counted?24", "count?24", "counter?24"}));
}

} // namespace
