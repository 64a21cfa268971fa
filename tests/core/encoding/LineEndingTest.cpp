// Detection of the line-ending convention.
#include "core/encoding/LineEnding.h"

#include <gtest/gtest.h>
#include <string>

TEST(LineEnding, MostFrequentEndWins)
{
    struct Case {
        std::string bytes;
        int mode;
    };
    const Case cases[] = {
        {"", EolCrLf},                     // no line ends at all
        {"one line", EolCrLf},
        {"a\r\nb\r\nc", EolCrLf},
        {"a\nb\nc\n", EolLf},
        {"a\rb\rc", EolCr},
        {"a\r\nb\rc\n", EolCrLf},          // one of each: CRLF wins the tie
        {"a\rb\nc\r", EolCr},
        {"a\nb\nc\r\n", EolLf},
        {"ab\r", EolCr},                   // a CR as the last byte
        {"\n\r", EolCr},                   // LF then CR is no pair; CR wins its tie with LF
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectEolMode(c.bytes.data(), c.bytes.size()), c.mode) << testing::PrintToString(c.bytes);
}
