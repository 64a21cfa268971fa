// Smart indent: line classes, and the indentation a typed character gives its line.
#include "editing/typing/SmartIndent.h"
#include "tests/support/CaretText.h"
#include "tests/support/ViewOnDocument.h"

#include <string>

namespace {

using Sci = QsciScintillaBase;
using TestSupport::CaretText;
using TestSupport::SetCaretText;

struct ClassCase {
    const char* line;
    int lineClass;
};

TEST(SmartIndentClass, LinesAreClassifiedByTheirShape)
{
    // Leading and trailing blanks do not count. Where shapes overlap, the more specific class
    // wins: a comment ending in a colon stays a LineComment, and default: or public: is not
    // reported as a plain Label.
    const ClassCase cases[] = {
        {"", CSmartIndent::Blank}, {" \t ", CSmartIndent::Blank},
        {"  #include <a>", CSmartIndent::Preprocessor}, {"  // note:", CSmartIndent::LineComment},
        {"end:", CSmartIndent::Label}, {"  retry :  ", CSmartIndent::Label},
        {"    case 1:", CSmartIndent::CaseLabel}, {"default:", CSmartIndent::CaseLabel},
        {"  public:", CSmartIndent::AccessLabel}, {"private :", CSmartIndent::AccessLabel},
        // Only an identifier and one colon is a label.
        {"    std::", CSmartIndent::Other}, {"    a ? b :", CSmartIndent::Other}, {"ns::f:", CSmartIndent::Other},
        {"    1:", CSmartIndent::Other}, {":", CSmartIndent::Other},
        {"if (x) {", CSmartIndent::OpenBrace}, {"  }", CSmartIndent::CloseBrace}, {"  a = 1;", CSmartIndent::Statement},
        {"if (x)", CSmartIndent::Other},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(CSmartIndent::ClassifyText(c.line), c.lineClass) << '"' << c.line << '"';
}

// The bar in before and after marks the caret, so a case checks where the caret ends up as well as
// the text.
struct IndentCase {
    const char* name;
    std::string before;
    char typed;
    std::string after;
};

class SmartIndentTyping : public ViewOnDocument, public ::testing::WithParamInterface<IndentCase> {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        view.SetLexerId(Sci::SCLEX_CPP);
        // The expected texts need levels of four spaces: with tabs off Scintilla indents with
        // spaces only, and an indent size of 0 makes it use the tab width.
        view.SendEditor(Sci::SCI_SETUSETABS, 0);
        view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
        view.SendEditor(Sci::SCI_SETINDENT, 0);
        view.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    }
    // SCI_REPLACESEL raises no character-added notification, so both handlers are called by hand,
    // once the character is in the text. The indentation is copied first and adjusted second:
    // Enter after an opening brace on a line indented by 2 ends at 2 + 4 = 6.
    void Type(char ch)
    {
        const char text[2] = {ch, '\0'};
        view.SendEditor(Sci::SCI_REPLACESEL, 0, text);
        indent.AutoIndentNewLine(ch);
        indent.OnCharAdded(ch);
    }

    CSmartIndent indent{&view};
};

TEST_P(SmartIndentTyping, GivesTheLineItsIndentation)
{
    SetCaretText(view, GetParam().before);
    Type(GetParam().typed);
    EXPECT_EQ(CaretText(view), GetParam().after);
}

// Levels are taken from an earlier line: the closing brace moves from column 6 to the 2 of its
// opening line, the second case from 8 to the 4 of the case above, and the first case to its brace
// line's 0 plus 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmartIndentTyping,
    ::testing::Values(
        IndentCase{"EnterAfterOpenBraceGoesOneLevelDeeper", "  if (x) {|", '\n', "  if (x) {\n      |"},
        IndentCase{"CloseBraceAlignsWithItsOpeningLine", "  if (x) {\n      a;\n      |", '}',
                   "  if (x) {\n      a;\n  }|"},
        IndentCase{"EnterAfterAStatementKeepsItsLevel", "    a;|", '\n', "    a;\n    |"},
        IndentCase{"EnterAfterABracelessIfBodyReturns", "    if (x)\n        a;|", '\n',
                   "    if (x)\n        a;\n    |"},
        IndentCase{"CaseUnderCaseKeepsItsLevel", "switch (x) {\n    case 1:\n        a;\n        case 2|", ':',
                   "switch (x) {\n    case 1:\n        a;\n    case 2:|"},
        IndentCase{"FirstCaseGoesUnderTheBrace", "switch (x) {\ncase 1|", ':', "switch (x) {\n    case 1:|"},
        IndentCase{"AccessLabelTakesTheBraceLinesLevel", "  class A {\n      public|", ':',
                   "  class A {\n  public:|"},
        IndentCase{"HashGoesToColumnZero", "{\n    |", '#', "{\n#|"},
        IndentCase{"LabelGoesToColumnZero", "{\n    end|", ':', "{\nend:|"},
        IndentCase{"ScopeColonsStayPut", "{\n    std:|", ':', "{\n    std::|"},
        IndentCase{"TernaryColonStaysPut", "{\n    x = a ? b |", ':', "{\n    x = a ? b :|"},
        // Classified by its first 1,000 characters, the long line is no statement: no level is removed.
        IndentCase{"LongLineIsClassifiedByItsStart", "if (x)\n    " + std::string(1000, 'x') + ";|", '\n',
                   "if (x)\n    " + std::string(1000, 'x') + ";\n    |"}),
    [](const ::testing::TestParamInfo<IndentCase>& testCase) { return std::string(testCase.param.name); });

struct NewLineCase {
    int eolMode;
    char typed;
    bool indented;
};

class SmartIndentNewLine : public ViewOnDocument {};

TEST_F(SmartIndentNewLine, OnlyTheDocumentsLineEndCopiesTheIndentation)
{
    // What counts is the last character of the line end: \n for LF and CRLF, \r for CR.
    const NewLineCase cases[] = {
        {Sci::SC_EOL_LF, '\n', true}, {Sci::SC_EOL_CRLF, '\n', true}, {Sci::SC_EOL_CR, '\r', true},
        {Sci::SC_EOL_CR, '\n', false}, {Sci::SC_EOL_LF, '\r', false},
    };
    // One object serves all the cases while the mode changes, so a mode remembered from
    // construction would fail some of them.
    CSmartIndent indent(&view);
    for (const NewLineCase& c : cases) {
        view.SendEditor(Sci::SCI_SETEOLMODE, static_cast<uptr_t>(c.eolMode));
        // Empty lines lie between the caret and the a, so the four spaces have to come from the
        // nearest line above with text, not from the line just above.
        const std::string text = std::string("    a\n\n") + c.typed;
        SetCaretText(view, text + "|");
        indent.AutoIndentNewLine(c.typed);
        EXPECT_EQ(CaretText(view), c.indented ? text + "    |" : text + "|") << c.eolMode << ' ' << int(c.typed);
    }
}

} // namespace
