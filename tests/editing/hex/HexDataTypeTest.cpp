// Typed text to bytes and back for every data type, byte orders, and the pattern history.
#include "editing/hex/HexDataType.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the HexData conversions from tables of rows: text to bytes, bytes to text, and texts
// carried from one data type and byte order to another. Bytes() turns int lists into the expected
// arrays, since a braced list of signed char would refuse values above 0x7F as narrowing. Bad hex
// text raises a message, so tests that can feed it hold a MessageCapture during the call. The
// later tests cover number parsing and the pattern history, and no state passes from one test to
// another.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

TEST(HexDataType, TextToBytes)
{
    struct Case { const char* text; int type; bool ok; QByteArray bytes; };
    // Hex digits pair up within each group, and a lone last digit becomes the high half of its
    // byte, so "abc" gives AB C0. Numbers are stored low byte first and cut to the width of the
    // type: 513 is 0x0201 and gives 01 02, -129 as one byte gives 0x7F, and 4294967297 gives 1. A
    // leading zero does not mean octal, so "010" is ten.
    const Case cases[] = {
        {"a b", HexBytes, true, Bytes({0xA0, 0xB0})},
        {"0a0b", HexBytes, true, Bytes({0x0A, 0x0B})},
        {"abc", HexBytes, true, Bytes({0xAB, 0xC0})},
        {"FF 00\t1", HexBytes, true, Bytes({0xFF, 0x00, 0x10})},
        {"zz", HexBytes, false, {}},
        {"", HexBytes, false, {}},
        {"Aé", HexAnsiText, true, Bytes({0x41, 0xC3, 0xA9})},
        {"Aé", HexUnicodeText, true, Bytes({0x41, 0, 0xE9, 0})},
        {"-0x10, 2", HexUInt8, true, Bytes({0xF0, 0x02})},
        {"0b101 --5 +7", HexInt8, true, Bytes({5, 5, 7})},
        {"010", HexUInt8, true, Bytes({10})},
        {"513 3", HexUInt16, true, Bytes({0x01, 0x02, 0x03, 0x00})},
        {"-1", HexInt16, true, Bytes({0xFF, 0xFF})},
        {"0x12345678", HexUInt32, true, Bytes({0x78, 0x56, 0x34, 0x12})},
        {"4294967297", HexInt32, true, Bytes({1, 0, 0, 0})}, // 32-bit values wrap
        {"256 -129", HexUInt8, true, Bytes({0x00, 0x7F})},   // numbers out of range keep their low bytes
        {"65536 -32769", HexInt16, true, Bytes({0, 0, 0xFF, 0x7F})},
        {"12 x", HexUInt8, false, {}},
        {"7", 9, false, {}},
    };
    for (const Case& c : cases) {
        TestSupport::MessageCapture messages;
        QByteArray bytes;
        EXPECT_EQ(HexData::TextToBytes(QString::fromUtf8(c.text), c.type, bytes), c.ok) << c.text << " " << c.type;
        // Failing rows expect an empty array, so a text that breaks off halfway, such as "12 x",
        // must not hand back the 12.
        EXPECT_EQ(bytes, c.bytes) << c.text << " " << c.type;
        // Only non-empty text that is not hex brings up the message. Empty text, a bad number and
        // the unknown type 9 fail silently.
        EXPECT_EQ(messages.Texts(), c.type == HexBytes && !c.ok && *c.text != 0 ? QStringList{"The string is not in Hex format!"} : QStringList())
            << c.text;
    }
}

TEST(HexDataType, CapacityKeepsEveryByteOfALongPattern)
{
    // 100 bytes as unsigned 8-bit numbers and back: none is lost.
    QByteArray bytes;
    // The values 0 to 99 make a text of 289 characters, more than 256, so the capacity has to
    // count bytes and not characters.
    for (int i = 0; i < 100; ++i)
        bytes.append(static_cast<char>(i));
    QString text;
    ASSERT_TRUE(HexData::BytesToText(bytes, HexUInt8, text));
    QByteArray back;
    ASSERT_TRUE(HexData::TextToBytes(text, HexUInt8, back));
    EXPECT_EQ(back, bytes);
    // 300 values stop at the 256-byte capacity.
    ASSERT_TRUE(HexData::TextToBytes(QString("1 ").repeated(300), HexUInt8, back));
    // Reaching the capacity is no error: the call returns true with the first 256 values.
    EXPECT_EQ(back.size(), 256);
    // Four-byte values would need 1200 bytes here, and 64 whole values fill the 256.
    ASSERT_TRUE(HexData::TextToBytes(QString("1 ").repeated(300), HexUInt32, back));
    EXPECT_EQ(back.size(), 256);
}

TEST(HexDataType, BytesToText)
{
    struct Case { QByteArray bytes; int type; int capacity; bool ok; const char* text; };
    // A last unit with missing bytes is read as if zeros followed, so 01 02 03 in 16-bit units
    // gives 513 and 3. When the capacity is too small the call fails, but number types keep the
    // values that fit ("100 200" for capacity 8), while hex leaves the text empty.
    const Case cases[] = {
        {Bytes({0x01, 0x02, 0x03}), HexUInt16, 2047, true, "513 3"},
        {Bytes({0x0a, 0xff}), HexBytes, 2047, true, "0a ff"},
        {Bytes({0x0a, 0xff}), HexBytes, 5, false, ""},
        {Bytes({0xff, 0x80}), HexInt8, 2047, true, "-1 -128"},
        {Bytes({0xff, 0x80}), HexUInt8, 2047, true, "255 128"},
        {Bytes({0xff, 0xff, 0xff, 0xff}), HexInt32, 2047, true, "-1"},
        {Bytes({0xff, 0xff, 0xff, 0xff}), HexUInt32, 2047, true, "4294967295"},
        {Bytes({0x00, 0x80}), HexInt16, 2047, true, "-32768"},
        {Bytes({0x41, 0, 0xE9, 0}), HexUnicodeText, 2047, true, "Aé"},
        {Bytes({0x41, 0xC3, 0xA9}), HexAnsiText, 2047, true, "Aé"},
        {Bytes({100, 200, 255}), HexUInt8, 8, false, "100 200"},
    };
    for (const Case& c : cases) {
        QString text;
        EXPECT_EQ(HexData::BytesToText(c.bytes, c.type, text, c.capacity), c.ok) << c.text;
        // The text is compared for failing rows too, which pins down what remains after a failure.
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(HexDataType, ByteOrderAndTypeChanges)
{
    QByteArray bytes = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
    HexData::SwapByteOrder(bytes, 2);
    EXPECT_EQ(bytes, Bytes({2, 1, 4, 3, 6, 5, 8, 7}));
    // This swap works on the result of the one before: 2 1 4 3 turns into 3 4 1 2.
    HexData::SwapByteOrder(bytes, 4);
    EXPECT_EQ(bytes, Bytes({3, 4, 1, 2, 7, 8, 5, 6}));

    struct Case { const char* find; int oldType; bool oldLittle; int newType; bool newLittle; bool ok; const char* result; };
    // The bytes stay the same and only their reading changes: 01 02 is 0x0201 = 513 in
    // little-endian order and 0x0102 = 258 in big-endian order. Three bytes do not fill a 32-bit
    // unit, so they are read as 0x030201 = 197121 although big-endian was asked for.
    const Case cases[] = {
        {"01 02", HexBytes, true, HexUInt16, true, true, "513"},
        {"01 02", HexBytes, true, HexUInt16, false, true, "258"},
        {"258", HexUInt16, false, HexBytes, true, true, "01 02"},
        {"1 2 3", HexUInt8, true, HexUInt32, false, true, "197121"}, // a part unit is not swapped
        {"zz", HexBytes, true, HexUInt8, true, false, "zz"},
    };
    for (const Case& c : cases) {
        TestSupport::MessageCapture messages;
        QString find = QString::fromUtf8(c.find);
        QString replace;
        EXPECT_EQ(HexData::ConvertTexts(find, replace, c.oldType, c.oldLittle, c.newType, c.newLittle), c.ok) << c.find;
        EXPECT_EQ(find, QString::fromUtf8(c.result)) << c.find;
        // An empty replace text does not make the conversion fail, and it stays empty.
        EXPECT_TRUE(replace.isEmpty());
    }
}

TEST(HexDataType, Numbers)
{
    // Parsing ends at the first character that is no hex digit, so the 9 after the z does not
    // count.
    EXPECT_EQ(HexData::HexToInt("1fz9"), 0x1Fu);
    EXPECT_EQ(HexData::HexToInt("123456789"), 0x123456789u); // beyond 4 GiB
    EXPECT_EQ(HexData::DecimalToInt("42abc"), 42);
    EXPECT_EQ(HexData::DecimalToInt("-7"), -7);
    EXPECT_EQ(HexData::DecimalToInt("x"), 0);
    EXPECT_EQ(HexData::DecimalToInt("-99999999999999999999999"), -INT64_MAX); // stops at the largest value
    EXPECT_EQ(HexData::DecimalToInt("9223372036854775807"), INT64_MAX);
    // Zero comes out as eleven digits, while other values such as 8 get no padding.
    EXPECT_EQ(HexData::ToOctalText(0), "00000000000");
    EXPECT_EQ(HexData::ToOctalText(8), "10");
}

TEST(HexDataType, PatternHistory)
{
    HexPatternHistory history;
    // Thirteen pushes exceed the limit of twelve by one, so the entry for 0 drops off the back.
    for (int i = 0; i < 13; ++i)
        history.Push(Bytes({i}));
    ASSERT_EQ(history.Entries().size(), 12u);
    EXPECT_EQ(history.Entries().front(), Bytes({12}));
    EXPECT_EQ(history.Entries().back(), Bytes({1})); // the oldest went
    // 5 is already in the list. Pushing it again brings it to the front, and the list stays at
    // twelve.
    history.Push(Bytes({5}));
    EXPECT_EQ(history.Entries().size(), 12u);
    EXPECT_EQ(history.Entries().front(), Bytes({5}));
    // With 5 in front, the former first entry 12 is now at index 1 and reads "0c".
    EXPECT_EQ(history.Texts(HexBytes).value(1), "0c");
}

} // namespace
