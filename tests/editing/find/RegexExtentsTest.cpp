// The extents-only matcher against the full matcher: from every position of each text, both must find the
// same first match, and a scan from match end to match end must find the same matches.
#include "core/search/RegexExtents.h"
#include "core/search/RegexMatcher.h"
#include "editing/find/TextLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the byte table that Compile takes as its word characters. Bytes from 0x80 up count as
// word bytes, so both bytes of a UTF-8 letter such as \xc3\xa9 do.
std::array<bool, 256> WordBytes()
{
    std::array<bool, 256> word{};
    // The counter is an int because an unsigned char could never reach 256 to end the loop, and a
    // signed one would fail the 0x80 test.
    for (int c = 0; c < 256; ++c)
        word[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c >= 0x80;
    return word;
}

TEST(RegexExtents, FindsTheFullMatchersMatches)
{
    const std::string texts[] = {
        "data delta dada da d a\ndramA xdata data_ dxa\r\nd\rda dda",
        "caf\xc3\xa9 na\xc3\xafve d\xc3\xa9ja \xc3\xa9t\xc3\xa9\ndata",
        "aaa bbb ab a1b2b3 axbyb <a><bc>\nx1 y22 z333\tk1=v1; k2=v2",
        "Hello HELLO hello Size_T size_t uint8_t _t",
    };
    // The bool is matchCase. Each pattern here takes at least one byte and has no ^, $ or
    // back-reference, since Prepare has to accept it.
    const std::pair<const char*, bool> patterns[] = {
        {"\\<d[a-z]*a\\>", true}, {"d[a-z]*a", true}, {"\\<d", true}, {"a\\>", true}, {"[a-z]+_t\\>", true},
        {"a+", true}, {"b+", true}, {"a?b", true}, {"a.*b", true}, {"a.*?b", true}, {"<.*?>", true},
        {"(a.*)(b.*)", true}, {"[a-z][0-9]+", true}, {"\\w+", true}, {"\\W", true}, {"\\s\\S", true},
        {"(\\w+)=(\\w*)", true}, {"hello", false}, {"[h-l]+", false}, {"\\<\\w+\\>", true}, {"caf.", true},
        {"\xc3\xa9", true}, {".", true}, {"x+?a", true}, {"a+?a", true}, {"[^a ]+", true},
    };
    const std::array<bool, 256> word = WordBytes();
    for (const std::string& text : texts) {
        const auto length = static_cast<std::ptrdiff_t>(text.size());
        const RegexMatcher::Text bytes{text.data(), 0, length};
        const TextLines lines(text.data(), length);
        for (const auto& [pattern, matchCase] : patterns) {
            SCOPED_TRACE(text + " / " + pattern);
            RegexMatcher matcher;
            ASSERT_TRUE(matcher.Compile(pattern, matchCase, word));
            RegexExtents extents;
            // Prepare works from the compiled matcher, so Compile must come first.
            ASSERT_TRUE(extents.Prepare(matcher));
            // Starts include the text's end, where the range is empty, and positions inside a
            // UTF-8 character or between \r and \n.
            for (std::ptrdiff_t from = 0; from <= length; ++from) {
                // The second end cuts matches short. With length 10, from 5 searches up to 7,
                // while from 8 is clamped to the empty range 8 to 8.
                for (const std::ptrdiff_t to : {length, std::max(from, length - 3)}) {
                    const RegexMatcher::Match full = matcher.Search(bytes, lines, from, to, true);
                    const RegexExtents::Extent found = extents.Find(bytes, from, to, true);
                    EXPECT_EQ(found.start, full.start) << "from " << from << " to " << to;
                    // Without a match only full.start is consulted, and the extents must then be
                    // -1 for both ends.
                    EXPECT_EQ(found.end, full.start < 0 ? -1 : full.end) << "from " << from << " to " << to;
                }
            }
        }
    }
}

TEST(RegexExtents, LeavesToTheFullMatcherWhatItCannotGive)
{
    const std::array<bool, 256> word = WordBytes();
    // These compile, yet Prepare must refuse them: they can match empty, depend on line ends, for
    // which Find is given no TextLines, or refer back to a group.
    for (const char* pattern : {"a*", "^ab", "ab$", "$", "(a)\\1", "x?"}) {
        RegexMatcher matcher;
        ASSERT_TRUE(matcher.Compile(pattern, true, word)) << pattern;
        EXPECT_FALSE(RegexExtents().Prepare(matcher)) << pattern;
    }
}

} // namespace
