// The detector's answers on small texts in the table's character sets.
#include "platform/CharsetDetector.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// Checks the charset detector through its C interface, from sample texts written in UTF-8. Convert
// uses iconv to produce the bytes of a given set, and Detect takes them through create, feed, end,
// read name and destroy, in that order. The first test compares the names for whole texts; the
// second makes the calls itself to cover null handles, a name read too early, input in pieces and
// a short name buffer.
QByteArray Convert(const QByteArray& utf8, const char* to)
{
    iconv_t cd = iconv_open(to, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << to;
    // Four bytes per input byte suffice even for UTF-32, where one ASCII byte becomes four; the 16
    // are spare room.
    QByteArray out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.constData());
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    // iconv advances both pointers and lowers both counters. A result of -1 means it stopped
    // early, as on malformed input or a full buffer.
    EXPECT_NE(iconv(cd, &in, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1)) << to;
    iconv_close(cd);
    // outLeft is now the unused tail, so cutting it off leaves just the converted bytes.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

std::string Detect(const QByteArray& bytes)
{
    chardet_t detector = nullptr;
    EXPECT_EQ(chardet_create(&detector), CHARDET_RESULT_OK);
    chardet_handle_data(detector, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    chardet_data_end(detector);
    char name[CHARDET_MAX_ENCODING_NAME];
    // The name is copied into the local buffer, so it outlives the detector destroyed next.
    chardet_get_charset(detector, name, sizeof name);
    chardet_destroy(detector);
    return name;
}

const QByteArray kRussian = QByteArrayLiteral(
    "Съешь же ещё этих мягких французских булок, да выпей чаю. Широкая электрификация южных губерний "
    "даст мощный толчок подъёму сельского хозяйства.");
const QByteArray kChinese = QByteArrayLiteral(
    "我能吞下玻璃而不伤身体。中华人民共和国是世界上人口最多的国家之一。北京是中国的首都，上海是最大的城市。");
const QByteArray kJapanese = QByteArrayLiteral(
    "いろはにほへと ちりぬるを わかよたれそ つねならむ うゐのおくやま けふこえて あさきゆめみし ゑひもせす。"
    "日本語の文章をここに書きます。東京都は日本の首都です。");
// The œ, curly quotes and dash exist in WINDOWS-1252 but not in ISO-8859-1. Most other characters
// are Latin, so in UTF-16 their units hold a zero byte, even without a mark.
const QByteArray kFrench = QByteArrayLiteral(
    "Le cœur déçu mais l'âme plutôt naïve, Louÿs rêva de crapaüter en canoë au delà des îles, près du mälströn "
    "où brûlent les novæ. “Quoted” — text façade.");

TEST(CharsetDetector, AnswersForEachKindOfText)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* expected;
    };
    // The marks are prepended by hand because iconv writes none for names that state the byte
    // order. The UTF-32LE mark needs its explicit length, as it ends in zero bytes, and it begins
    // with the UTF-16LE mark, so two bytes cannot settle the answer.
    const Case cases[] = {
        {"UTF-8", kRussian, "UTF-8"},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + kRussian, "UTF-8"},
        {"UTF-16LE with mark", "\xFF\xFE" + Convert(kRussian, "UTF-16LE"), "UTF-16LE"},
        {"UTF-16BE with mark", "\xFE\xFF" + Convert(kRussian, "UTF-16BE"), "UTF-16BE"},
        {"UTF-16LE without mark", Convert(kFrench, "UTF-16LE"), "UTF-16LE"},
        {"UTF-16BE without mark", Convert(kFrench, "UTF-16BE"), "UTF-16BE"},
        {"UTF-32LE with mark", QByteArray("\xFF\xFE\0\0", 4) + Convert(kFrench, "UTF-32LE"), "UTF-32LE"},
        {"WINDOWS-1252", Convert(kFrench, "WINDOWS-1252"), "WINDOWS-1252"},
        {"GB18030", Convert(kChinese, "GB18030"), "GB18030"},
        {"SHIFT_JIS", Convert(kJapanese, "SHIFT_JIS"), "SHIFT_JIS"},
        {"KOI8-R", Convert(kRussian, "KOI8-R"), "KOI8-R"},
        {"WINDOWS-1251", Convert(kRussian, "WINDOWS-1251"), "WINDOWS-1251"},
        // Plain ASCII is reported as UTF-8: non-ASCII text past the examined bytes must load intact.
        {"ASCII", "int main() { return 0; }\n", "UTF-8"},
        {"empty", QByteArray(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Detect(c.bytes), c.expected) << c.label;
}

TEST(CharsetDetector, BadCallsAndShortBuffers)
{
    EXPECT_EQ(chardet_create(nullptr), CHARDET_RESULT_INVALID_DETECTOR);
    EXPECT_EQ(chardet_handle_data(nullptr, "a", 1), CHARDET_RESULT_INVALID_DETECTOR);
    chardet_destroy(nullptr);

    chardet_t detector = nullptr;
    ASSERT_EQ(chardet_create(&detector), CHARDET_RESULT_OK);
    // Room for three characters and the terminator. The filler shows that an early read really
    // overwrites the buffer with an empty name.
    char name[4] = "xyz";
    chardet_get_charset(detector, name, sizeof name); // before the end of the data: nothing yet
    EXPECT_STREQ(name, "");
    const QByteArray text = Convert(kJapanese, "SHIFT_JIS");
    // Fed in small pieces, cut inside characters.
    for (qsizetype i = 0; i < text.size(); i += 7)
        chardet_handle_data(detector, text.constData() + i, static_cast<std::size_t>(qMin<qsizetype>(7, text.size() - i)));
    // The name is available only after this call, as the empty read above shows.
    chardet_data_end(detector);
    chardet_get_charset(detector, name, sizeof name);
    EXPECT_STREQ(name, "SHI"); // cut to the buffer and terminated
    chardet_destroy(detector);
}

} // namespace
