// Matching tags: the pair around the caret and the marks it gets in an HTML or XML view.
#include "core/services/ServiceScope.h"
#include "editing/tools/TagMatcher.h"
#include "tests/support/CaretText.h"
#include "tests/support/ViewOnDocument.h"

#include <string>

namespace {

using Sci = QsciScintillaBase;

struct TagCase {
    const char* name;
    const char* text;   // "|" is the caret
    const char* marked; // the text with "{" "}" around each marked run; null: nothing marked
};

class TagMatcherTest : public ViewOnDocument, public ::testing::WithParamInterface<TagCase> {
protected:
    // Writes a brace wherever the indicator's value changes from one byte to the next. The loop
    // goes one step past the last byte, where nothing counts as marked, so a run reaching the end
    // of the text still gets its "}". Two runs that touch would read as one.
    std::string MarkedRuns()
    {
        std::string out;
        bool in = false;
        const std::string text = view.GetTextRangeA(0, view.GetLength()).toStdString();
        for (size_t i = 0; i <= text.size(); ++i) {
            const bool marked = i < text.size() &&
                                view.SendEditor(Sci::SCI_INDICATORVALUEAT, TextViewIds::IndicatorMatchingTag,
                                                static_cast<sptr_t>(i)) != 0;
            if (marked != in)
                out += marked ? '{' : '}';
            in = marked;
            if (i < text.size())
                out += text[i];
        }
        return out;
    }
    // The case's text without its caret mark. Every case needs a "|": without one, erase would
    // throw.
    std::string Plain() const
    {
        std::string text = GetParam().text;
        text.erase(text.find('|'), 1);
        return text;
    }

    CTagMatcher matcher;
};

TEST_P(TagMatcherTest, MarksThePairAroundTheCaret)
{
    for (const int lexer : {Sci::SCLEX_HTML, Sci::SCLEX_XML}) {
        view.SetLexerId(lexer);
        TestSupport::SetCaretText(view, GetParam().text);
        // The same matcher serves both lexers, so the second pass also runs with whatever state
        // the first one left.
        matcher.Update(&view);
        EXPECT_EQ(MarkedRuns(), GetParam().marked != nullptr ? GetParam().marked : Plain()) << lexer;
    }
}

// The same texts under a C++ lexer: even a complete pair must stay unmarked.
TEST_P(TagMatcherTest, MarksNothingOutsideMarkup)
{
    view.SetLexerId(Sci::SCLEX_CPP);
    TestSupport::SetCaretText(view, GetParam().text);
    matcher.Update(&view);
    EXPECT_EQ(MarkedRuns(), Plain());
}

// An opening tag is marked up to its attributes, "<div " without the class, or whole when it has
// none. A self-closing tag is its own pair, "<br " and "/>", and opens no level when nested tags
// are counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagMatcherTest,
    ::testing::Values(
        TagCase{"AfterAnOpeningTag", "<div class=\"a\">x|y</div>", "{<div }class=\"a\">xy{</div>}"},
        TagCase{"InsideAnOpeningTag", "<d|iv class=\"a\">x</div>", "{<div }class=\"a\">x{</div>}"},
        TagCase{"InsideAClosingTag", "<div>x</d|iv>", "{<div>}x{</div>}"},
        TagCase{"InASelfClosingTag", "<a><br cl|ass=\"x\"/></a>", "<a>{<br }class=\"x\"{/>}</a>"},
        TagCase{"InTextAfterAClosingTag", "<p><b>x</b>|y</p>", "{<p>}<b>x</b>y{</p>}"},
        TagCase{"NestedSameNamesPairOutward", "<div>|<div></div></div>", "{<div>}<div></div>{</div>}"},
        TagCase{"NestedWithAttributes", "<div>|\n<div\tid=\"x\"><div/></div>\n</div>",
                "{<div>}\n<div\tid=\"x\"><div/></div>\n{</div>}"},
        TagCase{"ClosingTagSkipsLongerNames", "<b>x<br>y</|b>", "{<b>}x<br>y{</b>}"},
        TagCase{"UnclosedTagMarksNothing", "<div>|x", nullptr},
        TagCase{"NoTagMarksNothing", "plain| text", nullptr}),
    [](const ::testing::TestParamInfo<TagCase>& testCase) { return std::string(testCase.param.name); });

TEST(TagMatcherWindow, PositionsInAWindowAreDocumentPositions)
{
    // The window starts 1,000 bytes into the document.
    TagMatch match;
    // The "<" of the closing tag is at index 4 of the window, hence 1004. closeEnd is the position
    // of its ">" itself, index 7, not the one after it.
    ASSERT_TRUE(CTagMatcher::FindPair("<i>x</i>", 1000, 1003, match));
    EXPECT_EQ(match.openStart, 1000);
    EXPECT_EQ(match.closeStart, 1004);
    EXPECT_EQ(match.closeEnd, 1007);
}

} // namespace
