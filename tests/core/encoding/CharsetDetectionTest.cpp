// Choosing a file's character set: mark-less Unicode forms, answers the bytes contradict, single-byte sets.
#include "core/encoding/CharsetDetection.h"
#include "core/encoding/CharsetTable.h"

#include "tests/support/CharsetSample.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string DetectedName(const std::string& bytes)
{
    return DetectCharset(bytes.data(), bytes.size()).toStdString();
}

// CJK ideographs whose UTF-16 units hold a zero byte (U+4E00, U+5100), an emoji whose low surrogate
// does (U+1F600 is D83D DE00), and a little ASCII.
const std::string kDetectCjk = "一丁七 上下 中文 儀 😀 一\n第一行 一二三 😀\n";
const std::string kDetectCjkOnly = "一二三上下中文儀漢字";
const std::string kDetectJapanese = "日本語のテキスト\nこんにちは world\n";
const std::string kDetectRussian = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
const std::string kUtf8OneStrayByte =
    "Hello w\xC3\xB6rld in UTF-8 with \xC3\xBC and \xC3\x9F, then a stray \xE9 byte here.\nmore text \xC3\xB6\n";
const std::string kUtf8BrokenSequences = "ok line \xC3\xA9 then bad \xFF\xFE \xC3( \xED\xA0\x80 \xF4\x90\x80\x80 end\n";

std::string Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

TEST(CharsetDetection, RecognisesTheTextOfEachSet)
{
    struct Case {
        const char* label;
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"UTF-16LE without mark, CJK and emoji", InCharset(kDetectCjk, "UTF-16LE"), "UTF-16LE"},
        {"UTF-16BE without mark, CJK and emoji", InCharset(kDetectCjk, "UTF-16BE"), "UTF-16BE"},
        {"UTF-32LE without mark, CJK and emoji", InCharset(kDetectCjk, "UTF-32LE"), "UTF-32LE"},
        {"UTF-32BE without mark, CJK and emoji", InCharset(kDetectCjk, "UTF-32BE"), "UTF-32BE"},
        {"UTF-32LE without mark, CJK only", InCharset(kDetectCjkOnly, "UTF-32LE"), "UTF-32LE"},
        {"UTF-16LE without mark, Cyrillic", InCharset(kDetectRussian, "UTF-16LE"), "UTF-16LE"},
        {"UTF-32BE without mark, Cyrillic", InCharset(kDetectRussian, "UTF-32BE"), "UTF-32BE"},
        {"IBM855", InCharset(kDetectRussian, "IBM855"), "IBM855"},
        // uchardet takes these bytes for UTF-8, which they are not.
        {"IBM855 the detector misreads", InCharset("на на он\n", "IBM855"), "IBM855"},
        {"IBM866", InCharset(kDetectRussian, "IBM866"), "IBM866"},
        {"KOI8-R", InCharset(kDetectRussian, "KOI8-R"), "KOI8-R"},
        {"WINDOWS-1251", InCharset(kDetectRussian, "WINDOWS-1251"), "WINDOWS-1251"},
        {"ISO-8859-5", InCharset(kDetectRussian, "ISO-8859-5"), "ISO-8859-5"},
        {"UTF-8", kDetectRussian, "UTF-8"},
        // 7-bit text that switches sets with escapes passes for UTF-8 too; the escapes decide.
        {"ISO-2022-JP", InCharset(kDetectJapanese, "ISO-2022-JP"), "ISO-2022-JP"},
        {"ISO-2022-JP, one word in ASCII", InCharset("A line of ASCII, then 日本 and more ASCII.\n", "ISO-2022-JP"),
         "ISO-2022-JP"},
        {"a JIS escape before bytes that are no JIS text", "a \x1B$B text\x1B(B\n", "UTF-8"},
        {"ISO-2022-KR, which the table lacks", InCharset("한국어 텍스트\n", "ISO-2022-KR"), "UTF-8"},
        {"ASCII", "plain text\n", "UTF-8"},
        {"ASCII with a lone ESC", "a \x1B b\n", "UTF-8"},
        // NULs in a run and at both offsets are not where UTF-16 or UTF-32 text puts them.
        {"ASCII with NUL bytes", std::string("before\0\0\0middle\0after", 22), "UTF-8"},
        {"ASCII with NULs in pairs", std::string("one\0\0two\0\0three\n", 16), "UTF-8"},
        {"ASCII with terminal colours", "\x1B[31mred\x1B[0m\n", "UTF-8"},
        {"600 KB of ASCII then a line end", std::string(600000, 'a') + "\n", "UTF-8"},
        {"empty", std::string(), ""},
        // UTF-8 with stray bytes reads in the Western set, which writes every byte back as it was.
        {"UTF-8 with one stray byte", kUtf8OneStrayByte, "WINDOWS-1252"},
        {"UTF-8 lines with stray, surrogate and out-of-range bytes", Repeated(kUtf8BrokenSequences, 500),
         "WINDOWS-1252"},
        {"one such line", kUtf8BrokenSequences, "WINDOWS-1252"},
        {"Cyrillic UTF-8 with a stray byte", kDetectRussian + "\xE9 " + kDetectRussian, "WINDOWS-1252"},
        // Short ASCII with a few NULs and stray bytes, which the detector takes for UTF-16 (letter pairs read
        // as CJK characters).
        {"short ASCII with NULs and stray bytes", std::string("ab\0cd ef\0gh\nline2 \0x\nthird \xFF\xFE line\nfour\n", 40),
         "WINDOWS-1252"},
        {"short UTF-8 with a NUL and stray bytes",
         std::string("h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC\nA\xFF B\xFE C\xE9 D\xC3 E\xE2\x82 F\0G\nend\n", 42), "WINDOWS-1252"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectedName(c.bytes), c.expected) << c.label;
}

TEST(CharsetDetection, AnswerAlwaysTakesTheBytes)
{
    // Whatever is detected converts the bytes it was detected from, or nothing is (the bytes load as
    // they are): invalid UTF-8 is never UTF-8.
    const std::string samples[] = {
        "caf\xE9 \x81 \xFF\xFE end",
        std::string("\xC3\x28 \xE2\x82 \xF0\x9F\x98", 9),
        std::string("\x00\x01\x02\x03\xFF\xFE\xFD\x80\x81", 9),
        InCharset("на на он\n", "IBM855"),
        InCharset(kDetectCjk, "UTF-16BE").substr(1),
    };
    for (const std::string& bytes : samples) {
        const QByteArray name = DetectCharset(bytes.data(), bytes.size());
        EXPECT_TRUE(name.isEmpty() || CharsetFitsBytes(name, bytes.data(), bytes.size()))
            << testing::PrintToString(bytes) << " -> " << name.toStdString();
    }
}

TEST(CharsetDetection, EveryAnswerIsARowOfTheTable)
{
    // Text of sets the detector names; where a row reads the bytes alike it is that row, else whichever
    // row takes them (or none: the bytes load as they are).
    struct Case {
        const char* label;
        std::string bytes;
        const char* row; // null: any row
    };
    const std::string french = "Le cœur déçu mais l'âme plutôt naïve, Louÿs rêva de crapaüter en canoë au delà des "
                               "îles, près du mälström où brûlent les novæ. Où êtes-vous, garçon ?\n";
    const std::string german = "Falsches Üben von Xylophonmusik quält jeden größeren Zwerg. Schöne Grüße aus Köln!\n";
    const Case cases[] = {
        {"ISO-8859-1, French", InCharset("Ça déçoit : où êtes-vous ? Là-bas, près de l'église.\n", "ISO-8859-1"),
         "WINDOWS-1252"},
        {"ISO-8859-1, German", InCharset(german, "ISO-8859-1"), "WINDOWS-1252"},
        {"WINDOWS-1252 with its own punctuation", InCharset("“" + german + "” — 5 €\n", "WINDOWS-1252"), "WINDOWS-1252"},
        {"ISO-8859-15", InCharset(french, "ISO-8859-15"), nullptr},
        {"ISO-8859-2, Polish", InCharset("Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig.\n", "ISO-8859-2"),
         nullptr},
        {"WINDOWS-1250, Czech", InCharset("Příliš žluťoučký kůň úpěl ďábelské ódy.\n", "WINDOWS-1250"), nullptr},
        {"EUC-JP", InCharset(kDetectJapanese + "日本語の文章です。これはテストです。\n", "EUC-JP"), nullptr},
        {"EUC-CN", InCharset("中华人民共和国是一个国家。我们在学习中文。\n", "GB2312"), "GB18030"},
        {"BIG5", InCharset("中華民國是一個國家。我們在學習中文。\n", "BIG5"), "BIG5"},
        {"EUC-KR", InCharset("대한민국은 아름다운 나라입니다. 한국어를 공부합니다.\n", "EUC-KR"), "EUC-KR"},
        {"SHIFT_JIS", InCharset(kDetectJapanese + "日本語の文章です。これはテストです。\n", "SHIFT_JIS"), "SHIFT_JIS"},
        {"ISO-8859-7, Greek", InCharset("Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Γειά σου κόσμε.\n", "ISO-8859-7"),
         nullptr},
        {"ISO-8859-8, Hebrew", InCharset("דג סקרן שט בים מאוכזב ולפתע מצא חברה.\n", "ISO-8859-8"), nullptr},
        {"ISO-8859-9, Turkish", InCharset("Pijamalı hasta yağız şoföre çabucak güvendi.\n", "ISO-8859-9"), nullptr},
        {"TIS-620, Thai", InCharset("เป็นมนุษย์สุดประเสริฐเลิศคุณค่า\n", "TIS-620"), nullptr},
    };
    const CharsetTable& table = CharsetTable::Instance();
    for (const Case& c : cases) {
        const std::string name = DetectedName(c.bytes);
        if (c.row != nullptr) {
            EXPECT_EQ(name, c.row) << c.label;
        }
        if (name.empty())
            continue;
        const int row = table.IndexFromName(name.c_str());
        ASSERT_GE(row, 0) << c.label << ": " << name;
        EXPECT_FALSE(table.GetDisplayName(static_cast<unsigned>(row)).isEmpty()) << c.label;
        EXPECT_TRUE(CharsetFitsBytes(QByteArray::fromStdString(name), c.bytes.data(), c.bytes.size())) << c.label;
    }
}

TEST(CharsetDetection, BytesFitACharsetUpToACutCharacter)
{
    struct Case {
        const char* charset;
        std::string bytes;
        bool fits;
    };
    const Case cases[] = {
        {"UTF-8", "Grüße", true},
        {"UTF-8", "Gr\xC3", true},              // cut by the end of the bytes
        {"UTF-8", "Gr\xC3 e", false},
        {"UTF-8", "\xED\xA0\x80", false},       // a surrogate
        {"ANSI", "\xFF\xFE any bytes", true},
        {"GB18030", InCharset("中文", "GB18030"), true},
        {"SHIFT_JIS", "\x82\xA0\xFF", false},
        {"UTF-16LE", std::string("a\0b", 3), true},
        {"UTF-16LE", std::string("\x00\xDC", 2), false}, // a lone low surrogate
        {"WINDOWS-1252", "caf\xE9 \x81", true},           // 0x81 is unassigned: its control character
        {"WINDOWS-1253", "\xCE\xB1 \xAA", false},         // 0xAA is no character of the set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharsetFitsBytes(c.charset, c.bytes.data(), c.bytes.size()), c.fits)
            << c.charset << " " << testing::PrintToString(c.bytes);
    }
}

} // namespace
