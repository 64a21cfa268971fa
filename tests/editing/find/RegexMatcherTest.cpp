// The find engine's linear-time regular expressions against Scintilla's own engine on the same text,
// and searches over one very long line.
#include "core/textview/TextEditView.h"
#include "core/search/FindOptions.h"
#include "core/search/RegexWorkLimit.h"
#include "editing/find/TextFinder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using Sci = QsciScintillaBase;

struct EngineCase {
    const char* text;
    const char* pattern;
    bool matchCase;
};

struct View {
    explicit View(const std::string& text)
    {
        view.Create();
        view.SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
        options.wholeWord = false;
        options.wrapAround = false;
        options.regex = true;
    }
    sptr_t Length() { return view.SendEditor(Sci::SCI_GETLENGTH); }
    std::string Text() { return view.GetTextRangeA(0, Length()).toStdString(); }
    CTextEditView view;
    FindOptions options;
};

// start-end of the first match from "from" to "to" by Scintilla's engine.
std::string ScintillaFind(View& v, sptr_t from, sptr_t to)
{
    CTextFinder(&v.options, &v.view).ApplySearchFlags(v.options);
    const sptr_t start = v.view.SearchInTarget(v.options.findText, from, to);
    return start < 0 ? "none" : std::to_string(start) + "-" + std::to_string(v.view.SendEditor(Sci::SCI_GETTARGETEND));
}

std::string EngineFind(View& v, sptr_t from, sptr_t to)
{
    sptr_t start = -1;
    sptr_t end = -1;
    CTextFinder(&v.options, &v.view).SearchRange(from, to, &start, &end);
    return start < 0 ? "none" : std::to_string(start) + "-" + std::to_string(end);
}

// Replace All as the find engine does it, with Scintilla's engine and its group substitution.
std::string ScintillaReplaceAll(View& v)
{
    CTextFinder(&v.options, &v.view).ApplySearchFlags(v.options);
    sptr_t pos = 0;
    for (int n = 0; n < 1000; ++n) {
        const sptr_t start = v.view.SearchInTarget(v.options.findText, pos, v.Length());
        if (start < 0 || v.view.SendEditor(Sci::SCI_GETTARGETEND) == start)
            break;
        pos = start + v.view.ReplaceTargetRE(v.options.replaceText);
    }
    return v.Text();
}

TEST(RegexMatcher, MatchesAsScintillasEngine)
{
    const EngineCase cases[] = {
        {"abc abd\nxabx", "ab.", true},
        // Lines that hold the bytes every match needs, with and without a match.
        {"_t x\nsize_t y\nfoo _t\nuint8_t\nno t here_\nint_ta", "[a-z]+_t\\>", true},
        {"ac\nzz abc\nabbc axc", "ab?c", true},
        {"yz\nxyz xxyz\nx yz", "x+yz", true},
        {"b c\nbc\naab c abc", "a*bc", true},
        {"Size_T\nsize_t", "[a-z]+_t", false},
        {"ab\nab\nab", "\\<ab$", true},
        {"foo.bar foo_bar barn", "\\<bar", true},
        {"foo.bar foo_bar barn", "bar\\>", true},
        {"foo.bar foo_bar", "\\<foo\\w*\\>", true},
        {"bb b", "\\<b", true},
        {"foo barx", "r\\>", true},
        {"xxfoo foo", "\\<fo", true},
        {"xxfoo foo", "o\\>", true},
        {"CAF\xc3\x89 caf\xc3\xa9", "caf\xc3\xa9", true},
        {"a b", "\\> ", true},
        {"aaa bbb", "a*", true},
        {"aaa bbb", "b+", true},
        {"aaa bbb ab", "a?b", true},
        {"x1 y22 z333", "[a-z][0-9]+", true},
        {"x1 y22 z333", "[^0-9 ]+", true},
        {"x1 y22 z333", "\\d+", true},
        {"x1 y22 z333", "\\D\\d", true},
        {"x1 y22\tz333", "\\s\\S", true},
        {"x1 y22 z333", "\\w+", true},
        {"x1 y22 z333", "\\W", true},
        {"Hello HELLO hello", "hello", false},
        {"Hello HELLO hello", "hello", true},
        {"Hello HELLO hello", "[h-l]+", false},
        {"Hello HELLO hello", "[^h]+", false},
        {"(a) (b)", "\\(a\\)", true},
        {"ab cd", "([a-z]+) ([a-z]+)", true},
        {"a(b)c", "(b)(\\))?", true},
        {"line1\nline2\r\nline3", "^line", true},
        {"line1\nline2\r\nline3", "\\d$", true},
        {"line1\nline2\r\nline3\n", "^line\\d$", true},
        {"line1\n\nline3", "$", true},
        {"line1\n\nline3", "^", true},
        {"line1\n\nline3", "^$", true},
        {"caf\xc3\xa9 na\xc3\xafve \xc3\xa9t\xc3\xa9", "caf.", true},
        {"caf\xc3\xa9 na\xc3\xafve", "\\w+", true},
        {"caf\xc3\xa9 na\xc3\xafve", "\\<na", true},
        {"caf\xc3\xa9 na\xc3\xafve", "[\xc3\xa9]", true},
        {"caf\xc3\xa9 na\xc3\xafve", "\xc3\xa9+", true},
        {"\xc3\xa9\xc3\xa9", ".", true},
        {"caf\xc3\xa9", "\\xC3", true},
        {"CAF\xc3\x89 caf\xc3\xa9", "caf\xc3\xa9", false},
        {"a1b2b3", "a.*b", true},
        {"a1b2b3", "(a.*)(b.*)", true},
        {"a1b2b3", "(a.*?)b", true},
        {"xyz", "x?.*", true},
        {"xa\nz", "a.", true},
        {"xa\nz", "a[^b]", true},
        {"xa\nz", "a\\W", true},
        {"xa\nz", "a\\s", true},
        {"a^b a$b", "a^b", true},
        {"a^b a$b", "a$b", true},
        {"a|b ab", "a|b", true},
        {"a{2} aa", "a{2}", true},
        {"a.b a-b", "a\\.b", true},
        {"aa", "(a)\\1", true},
        {"*a", "*a", true},
        {"x-y x_y", "[-_]", true},
        {"xAbc aBC", "[A-C]+", false},
        {"xAbc aBC", "[^A-C]+", false},
        {"abcab", "((a)b)c", true},
        {"abc", "a()b", true},
        {"a\tb a b", "a\\x09b", true},
        {"k1=v1; k2=v2", "(\\w+)=(\\w*)", true},
        {"x-y x]y", "[x-]+", true},
        {"a\tb a b", "a[\\t ]b", true},
        {"x\by xby", "[\\b]", true},
        {"x\ay xay", "\\a", true},
        {"xEy xey", "\\e", false},
        {"xqy xQy", "[\\Q]", false},
        {"xay xAy", "\\x41", false},
        {"xay xAy", "[\\x41]", false},
        {"x\ty", "[\\x09-\\x0A]", true},
        {"xay", "\\0", true},
        {"a]b a-b", "a[]-]b", true},
        {"a]b a-b", "a[^]]b", true},
        {"abcabc", "a.*?c", true},
        {"axbyb", "(a.*?)(b)", true},
        {"xaaa", "a+?a", true},
        {"abcbc", "(a.*?c)(.*?c)", true},
        {"<a><bc>", "<.*?>", true},
        {"aaab", "a+*b", true},
        {"aaab", "a*+b", true},
        {"aab", "a*?*b", true},
        {"abab", "(a)b\\1", true},
        {"ab ab cd cd", "(\\w+) \\1", true},
        {"abab", "(a)(b)\\1\\2", true},
        {"xaay", "(a*)\\1y", true},
        {"xaaay", "(a*?)\\1y", true},
        {"aBab ABAB abab", "(ab)\\1", false},
        {"is is this this", "\\<(\\w+) \\1\\>", true},
        {"ab", "\\1(a)", true},
        {"aa", "(a)\\1*", true},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + (c.matchCase ? "" : " /i"));
        // The engine says a pattern its matcher does not take is not valid: only where Scintilla's finds nothing.
        TestSupport::MessageCapture messages;
        View a(c.text);
        View b(c.text);
        for (View* v : {&a, &b}) {
            v->options.findText = QString::fromUtf8(c.pattern);
            v->options.matchCase = c.matchCase;
            v->options.replaceText = "<\\0|\\1|\\2>";
        }
        const sptr_t length = a.Length();
        const std::string scintillaForward = ScintillaFind(a, 0, length);
        EXPECT_EQ(scintillaForward, EngineFind(b, 0, length)) << "forward";
        sptr_t markEnd = -1;
        const sptr_t markStart = b.view.SearchRange(b.options.findText, MarkOptions{c.matchCase, false, true}, 2, length, &markEnd);
        EXPECT_EQ(ScintillaFind(a, 2, length), markStart < 0 ? "none" : std::to_string(markStart) + "-" + std::to_string(markEnd))
            << "view's range search";
        EXPECT_EQ(ScintillaFind(a, length, 0), EngineFind(b, length, 0)) << "backward";
        EXPECT_EQ(ScintillaFind(a, 2, length - 1), EngineFind(b, 2, length - 1)) << "inner range";
        EXPECT_EQ(ScintillaFind(a, length - 1, 2), EngineFind(b, length - 1, 2)) << "inner range backward";
        EXPECT_EQ(ScintillaReplaceAll(a), (CTextFinder(&b.options, &b.view).FindAll(false, CTextFinder::OpReplace), b.Text()));
        if (!messages.Texts().empty()) {
            EXPECT_EQ(scintillaForward, "none") << messages.Texts()[0].toStdString();
        }
    }
}

// Where Scintilla's engine gives a plainly wrong answer. Backward, \< and \> are judged against the
// text itself: the match that begins last is found, where Scintilla's engine, restarting one past each
// match, takes any word character for a word start. A lazy closure at the end of a pattern is lazy too,
// and "?" after a set takes one character at most.
TEST(RegexMatcher, SoundWhereScintillasEngineErrs)
{
    struct Search {
        const char* text;
        const char* pattern;
        sptr_t from;
        sptr_t to;
        const char* expected;
    };
    const Search cases[] = {
        {"hello world", "\\<\\w+", 11, 0, "6-11"},
        {"hello world", "\\<\\w+", 9, 2, "6-9"},
        {"hello world", "\\<\\w", 5, 0, "0-1"},
        {"bb", "\\<b", 2, 0, "0-1"},
        {"foo foobar", "\\<foo\\w*", 10, 0, "4-10"},
        {"foo foobar", "\\<bar", 10, 0, "none"},
        {"abc d", "\\w\\>", 4, 0, "2-3"},
        {"ab\ncd ef\ngh", "\\<\\w\\w", 8, 0, "6-8"},
        {"abcabc", "a.*?", 0, 6, "0-1"},
        {"xaaab", "a+?", 0, 5, "1-2"},
        {"xaaab", "a+?", 5, 0, "3-4"},
        {"xaay", "x[a]?y", 0, 4, "none"},
        {"abc", "\\w?", 0, 3, "0-1"},
    };
    for (const Search& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        View v(c.text);
        v.options.findText = QString::fromUtf8(c.pattern);
        v.options.matchCase = true;
        EXPECT_EQ(EngineFind(v, c.from, c.to), c.expected);
    }
    // Groups after a lazy closure hold what the match took, not what a failed try left in them.
    View v("axbybz axbyb");
    v.options.findText = "a.*?(b)z";
    v.options.replaceText = "<\\0|\\1>";
    CTextFinder(&v.options, &v.view).FindAll(false, CTextFinder::OpReplace);
    EXPECT_EQ(v.Text(), "<axbybz|b> axbyb");
}

// A pattern that begins with a repetition and does not match costs the backtracking engine time
// quadratic in the line length; these finish at once.
TEST(RegexMatcher, LongLineSearchesFinish)
{
    // At 256 KiB a backtracking engine's n²/2 ≈ 3·10^10 steps outlast this whole run many times over.
    std::string line(256 << 10, 'a');
    line[line.size() / 2] = ' ';
    View v(line + "\nq");
    const std::pair<const char*, int> patterns[] = {
        {".*x", 0}, {"[a-z]*q", 1}, {"\\<a*x", 0}, {"a*\\>x", 0}, {"a.*?x", 0}, {"[^x]+?x", 0}, {"(a) \\1x", 0}};
    for (const auto& [pattern, count] : patterns) {
        v.options.findText = pattern;
        EXPECT_EQ(EngineFind(v, 0, static_cast<sptr_t>(line.size())), "none") << pattern;
        EXPECT_EQ(EngineFind(v, static_cast<sptr_t>(line.size()), 0), "none") << pattern;
        EXPECT_EQ(CTextFinder(&v.options, &v.view).FindAll(false, CTextFinder::OpCount), count) << pattern;
        // Marking goes through the view's own range search; the long line holds no match.
        EXPECT_EQ(v.view.MarkAll(pattern, MarkOptions{false, false, true}, 11, 0, static_cast<sptr_t>(line.size())), 0);
    }
}

// A search under a work limit gives up once it is spent, on every kind of run (the Pike VM forward and
// backward, the backtracker for back-references), and finds as before where the limit is not reached.
TEST(RegexMatcher, AWorkLimitEndsEverySearchThatWouldOutlastIt)
{
    View v(std::string(200000, 'a') + "b");
    const sptr_t length = v.Length();
    const struct {
        const char* pattern;
        bool backward;
        sptr_t foundStart; // without a limit
    } cases[] = {
        {"a*a*a*a*c", false, -1}, {"a*a*a*a*c", true, -1}, {"a*b", false, 0}, {"a*b", true, 200000},
        {"(a)\\1c", false, -1}, {"(a)\\1b", true, 199998},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << (c.backward ? " backward" : ""));
        const sptr_t from = c.backward ? length : 0;
        const sptr_t to = c.backward ? 0 : length;
        RegexMatcher::Match match;
        RegexMatcher::Text text;
        {
            const RegexWorkLimit limit(10000);
            ASSERT_TRUE(v.view.RegexSearch(c.pattern, false, from, to, match, text));
            EXPECT_TRUE(match.gaveUp);
            EXPECT_EQ(match.start, -1);
        }
        ASSERT_TRUE(v.view.RegexSearch(c.pattern, false, from, to, match, text));
        EXPECT_FALSE(match.gaveUp);
        EXPECT_EQ(match.start, c.foundStart);
    }
}

} // namespace
