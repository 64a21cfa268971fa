// Number parsing and colour byte order.
#include "core/util/NumberHelpers.h"

#include <gtest/gtest.h>

namespace {

// Checks integer parsing in base 10 and 16, the colour byte swap and the unit of the clock.
TEST(NumberHelpers, StrToIntTable)
{
    struct Case { QString text; int base; int result; };
    // Parsing stops at the first character that is no digit, so " 42abc" gives 42 and "x" gives 0,
    // while a null string gives -1. Values beyond the int range are clamped to its ends.
    const Case cases[] = {
        {QStringLiteral(" 42abc"), 10, 42},
        {QString(), 10, -1},
        {QStringLiteral(""), 10, 0},
        {QStringLiteral("x"), 10, 0},
        {QStringLiteral("-17"), 10, -17},
        {QStringLiteral("0x1F"), 16, 31},
        {QStringLiteral("ff"), 16, 255},
        {QStringLiteral("99999999999"), 10, 2147483647},
        {QStringLiteral("-99999999999"), 10, -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToIntBase(c.text, c.base), c.result) << c.text.toStdString() << " base " << c.base;
    EXPECT_EQ(StrToIntDec(QStringLiteral("12")), 12);
    EXPECT_EQ(StrToIntHex(QStringLiteral("12")), 18);
}

TEST(NumberHelpers, SwapRGB)
{
    // The low three bytes change places, 12 34 56 to 56 34 12; bits above them stay as they are.
    EXPECT_EQ(SwapRGB(0x123456), 0x563412);
    EXPECT_EQ(SwapRGB(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(SwapRGB(0x1000000), 0x1000000);
    EXPECT_EQ(SwapRGB(-1), -1);
    // A count in seconds would be near 1.6e9 and fail this bound.
    EXPECT_GT(GetUnixTimeMs(), 1600000000000LL);
}

} // namespace
