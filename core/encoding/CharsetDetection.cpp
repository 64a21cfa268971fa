// Choosing the character set of a file from its first bytes: the detector's answer when the bytes
// bear it out, else the best-fitting single-byte set of the table.
#include "core/encoding/CharsetDetection.h"
#include "core/encoding/CharsetTable.h"
#include "core/encoding/SingleByteCharset.h"
#include "core/encoding/TextDecoder.h"
#include "core/encoding/Utf8Char.h"
#include "platform/CharsetDetector.h"

#include <QChar>
#include <array>
#include <limits>
#include <string_view>

namespace {

constexpr std::size_t kFitOutputSize = 65536;
constexpr char kWesternCharset[] = "WINDOWS-1252";

QByteArray DetectorAnswer(const char* bytes, std::size_t size)
{
    chardet_t detector = nullptr;
    if (chardet_create(&detector) != CHARDET_RESULT_OK || detector == nullptr)
        return QByteArray();
    char name[CHARDET_MAX_ENCODING_NAME] = {};
    chardet_handle_data(detector, bytes, size);
    chardet_data_end(detector);
    chardet_get_charset(detector, name, sizeof name);
    chardet_destroy(detector);
    return QByteArray(name);
}

// Sets that switch between character sets with escape sequences, and the escapes that announce their
// non-ASCII sets. Their text is 7-bit, so it passes for UTF-8 as well.
struct EscapeCharset {
    const char* name;
    std::array<std::string_view, 3> escapes;
};

constexpr EscapeCharset kEscapeCharsets[] = {
    {"ISO-2022-JP", {"\x1B$B", "\x1B$@", "\x1B(J"}},
    {"ISO-2022-KR", {"\x1B$)C"}},
    {"ISO-2022-CN", {"\x1B$)A", "\x1B$)G", "\x1B$*H"}},
};

// True for a set of the table that switches with escape sequences when the bytes hold one of its escapes.
bool HoldsEscapesOf(const QByteArray& charset, const char* bytes, std::size_t size)
{
    if (CharsetTable::Instance().IndexFromName(charset.constData()) < 0)
        return false;
    const std::string_view text(bytes, size);
    for (const EscapeCharset& set : kEscapeCharsets) {
        if (charset != set.name)
            continue;
        for (const std::string_view escape : set.escapes) {
            if (!escape.empty() && text.find(escape) != std::string_view::npos)
                return true;
        }
    }
    return false;
}

// Lower-case letters that are frequent in text of their script.
bool IsFrequentLetter(char32_t lower)
{
    static const std::u32string frequent = U"оеаинтсрвлкмдпуαοιετσνηυρπκμλ";
    return frequent.find(lower) != std::u32string::npos;
}

int NonLetterScore(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return 0;
    case QChar::Separator_Space:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return -1;
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return -3;
    default:
        return -6; // controls and code points without a character
    }
}

// True when a single-byte set reads a byte as a C1 control, which text never holds: the guess is wrong.
bool HasC1Controls(const QByteArray& charset, const char* bytes, std::size_t size)
{
    const SingleByteCharset* table = SingleByteCharset::Find(charset);
    if (table == nullptr)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        const SingleByteCharset::Utf8Char& decoded = table->Decode(static_cast<unsigned char>(bytes[i]));
        if (decoded.length == 2 && static_cast<unsigned char>(decoded.bytes[0]) == 0xC2
            && static_cast<unsigned char>(decoded.bytes[1]) < 0xA0)
            return true;
    }
    return false;
}

// The bytes read in the set, as UTF-8; empty when they are no text of it (a cut character at the end waits).
QByteArray ReadAs(const QByteArray& charset, const char* bytes, std::size_t size)
{
    TextDecoder decoder(charset, kFitOutputSize);
    QByteArray text;
    const bool read = decoder.IsOpen() && decoder.Feed(bytes, size, [&text](const char* utf8, std::size_t length) {
        text.append(utf8, static_cast<qsizetype>(length));
        return true;
    });
    return read ? text : QByteArray();
}

// True when the set reads the bytes as that text; it stops at the first character that differs.
bool ReadsAs(const QByteArray& charset, const char* bytes, std::size_t size, const QByteArray& text)
{
    TextDecoder decoder(charset, kFitOutputSize);
    qsizetype offset = 0;
    const bool alike = decoder.IsOpen() && decoder.Feed(bytes, size, [&](const char* utf8, std::size_t length) {
        const auto chunk = static_cast<qsizetype>(length);
        if (offset + chunk > text.size() || QByteArrayView(text).sliced(offset, chunk) != QByteArrayView(utf8, chunk))
            return false;
        offset += chunk;
        return true;
    });
    return alike && offset == text.size();
}

// The row of the table that reads the bytes as the detected set does (the set itself when it is a row,
// WINDOWS-1252 for ISO-8859-1 text); empty when no row reads them alike.
QByteArray RowReadingAlike(const QByteArray& detected, const char* bytes, std::size_t size)
{
    const CharsetTable& charsets = CharsetTable::Instance();
    if (charsets.IndexFromName(detected.constData()) >= 0)
        return detected;
    const QByteArray text = ReadAs(detected, bytes, size);
    if (text.isEmpty())
        return QByteArray();
    for (unsigned row = 1; row < charsets.GetRowCount(); ++row) {
        const QByteArray name(charsets.GetName(row));
        if (ReadsAs(name, bytes, size, text))
            return name;
    }
    return QByteArray();
}

// How the bytes read as UTF-8: characters of more than one byte, how many of them are Latin letters and
// signs (U+00A0 to U+024F), and the stray bytes that belong to no character.
struct Utf8Reading {
    std::size_t characters = 0;
    std::size_t latin = 0;
    std::size_t strays = 0;
};

Utf8Reading ReadAsUtf8(const char* bytes, std::size_t size)
{
    Utf8Reading reading;
    std::size_t i = 0;
    while (i < size) {
        i += AsciiRunLength(bytes + i, size - i);
        if (i == size)
            break;
        const int length = Utf8CharLength(bytes + i, size - i);
        if (length == 0) {
            if (IsCutUtf8Char(bytes + i, size - i))
                break; // the end of the bytes, not of the file
            ++reading.strays;
            ++i;
            continue;
        }
        const char32_t c = Utf8CodePoint(bytes + i, length);
        ++reading.characters;
        if (c >= 0xA0 && c <= 0x24F)
            ++reading.latin;
        i += static_cast<std::size_t>(length);
    }
    return reading;
}

// True for UTF-8 text with stray bytes in it: most of its characters are whole, or its few whole ones are
// all Latin. Text in a single-byte set of another script forms UTF-8 characters only by chance: few next
// to its many stray bytes, and seldom Latin ones (about one short sample in a few hundred of Cyrillic
// text in KOI8-U, ISO-8859-5, IBM855 or WINDOWS-1251, none of Greek or Hebrew text).
bool IsUtf8WithStrayBytes(const char* bytes, std::size_t size)
{
    const Utf8Reading reading = ReadAsUtf8(bytes, size);
    if (reading.strays == 0 || reading.characters == 0)
        return false;
    const bool mostlyWhole = reading.characters >= 4 * reading.strays;
    const bool onlyLatin = reading.latin == reading.characters && reading.characters * 16 >= reading.strays;
    return mostlyWhole || onlyLatin;
}

// Bytes below 0x80 other than NUL and ESC.
bool IsPlainAscii(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 || byte == 0 || byte == 0x1B)
            return false;
    }
    return true;
}

// Text of a single-byte set or UTF-8 that is mostly ASCII: few NULs, no control bytes but tab, line ends,
// form feed, NUL and ESC, and at least every other byte printable ASCII. A form of two or four bytes a character
// gives such bytes only by chance: Latin text in it holds a NUL in nearly every character, other scripts
// control bytes or bytes above 0x7F. ASCII letters taken two by two, though, read as CJK characters and
// lead the detector to a form of two bytes.
bool IsMostlyAsciiText(const char* bytes, std::size_t size)
{
    std::size_t nuls = 0;
    std::size_t printable = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0)
            ++nuls;
        else if (byte >= 0x20 && byte < 0x7F)
            ++printable;
        else if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1B)
            return false;
    }
    return nuls * 8 < size && printable * 2 >= size;
}

} // namespace

bool CharsetFitsBytes(const QByteArray& charset, const char* bytes, std::size_t size)
{
    TextDecoder decoder(charset, kFitOutputSize);
    decoder.CheckUtf8();
    return decoder.IsOpen() && decoder.Feed(bytes, size, [](const char*, std::size_t) { return true; });
}

long long SingleByteTextScore(const QByteArray& charset, const char* bytes, std::size_t size)
{
    const SingleByteCharset* table = SingleByteCharset::Find(charset);
    if (table == nullptr)
        return std::numeric_limits<long long>::min();
    long long score = 0;
    bool inWord = false;
    bool mixedWord = false;
    bool previousLower = false;
    QChar::Script wordScript = QChar::Script_Unknown;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const SingleByteCharset::Utf8Char& decoded = table->Decode(byte);
        if (decoded.length == 0)
            return std::numeric_limits<long long>::min();
        const char32_t c = Utf8CodePoint(decoded.bytes, decoded.length);
        if (QChar::isLetter(c)) {
            const QChar::Script script = QChar::script(c);
            if (!inWord) {
                inWord = true;
                mixedWord = false;
                wordScript = script;
            } else if (script != wordScript && !mixedWord) {
                score -= 4;
                mixedWord = true;
            }
            if (previousLower && QChar::isUpper(c))
                score -= 3;
            previousLower = QChar::isLower(c);
            if (c >= 0x80)
                score += IsFrequentLetter(QChar::toLower(c)) ? 3 : 2;
        } else if (QChar::isMark(c) && inWord) {
            score += 1;
        } else {
            inWord = false;
            previousLower = false;
            const bool textControl = c == '\t' || c == '\n' || c == '\r' || c == '\f';
            if (c >= 0x80 || (c < 0x20 && !textControl) || c == 0x7F)
                score += NonLetterScore(c);
        }
    }
    return score;
}

QByteArray DetectCharset(const char* bytes, std::size_t size)
{
    // ASCII without NUL or escape bytes is UTF-8 whatever the detector would say: its answer counts below
    // only for a Unicode form, whose text of these characters holds NUL bytes, or for a set switched by
    // escapes. Not asking it spares a scan of every such file.
    if (size > 0 && IsPlainAscii(bytes, size))
        return QByteArrayLiteral("UTF-8");
    const QByteArray answer = DetectorAnswer(bytes, size);
    if (size == 0)
        return answer;
    // A byte-order mark, a Unicode form or an escape-switched set the detector recognised; else text that
    // is valid UTF-8 is UTF-8, also when the end of the bytes cuts a character (which may mislead the
    // detector).
    const bool unicode = CharsetTable::IsUnicodeCharset(answer.constData());
    // A form of two or four bytes named without its mark rests on the detector's guess alone.
    const bool guessedForm = unicode && answer != "UTF-8" && CharsetTable::GetBomLength(bytes, size, answer.constData()) == 0;
    if (guessedForm && IsMostlyAsciiText(bytes, size)) {
        if (CharsetFitsBytes(QByteArrayLiteral("UTF-8"), bytes, size))
            return QByteArrayLiteral("UTF-8");
        if (CharsetFitsBytes(kWesternCharset, bytes, size))
            return QByteArray(kWesternCharset);
    } else if (unicode && CharsetFitsBytes(answer, bytes, size)) {
        return answer;
    }
    if (HoldsEscapesOf(answer, bytes, size) && CharsetFitsBytes(answer, bytes, size))
        return answer;
    if (CharsetFitsBytes(QByteArrayLiteral("UTF-8"), bytes, size))
        return QByteArrayLiteral("UTF-8");
    // UTF-8 with a few stray bytes misleads the detector and every script's score: it reads in the Western
    // set, which takes every byte and writes each one back as it was.
    if (IsUtf8WithStrayBytes(bytes, size) && CharsetFitsBytes(kWesternCharset, bytes, size))
        return QByteArray(kWesternCharset);
    // The answer counts as the row that reads the bytes alike: the character sets offered are the table's.
    if (!answer.isEmpty() && CharsetFitsBytes(answer, bytes, size) && !HasC1Controls(answer, bytes, size)) {
        if (const QByteArray row = RowReadingAlike(answer, bytes, size); !row.isEmpty())
            return row;
    }
    // The detector could not decide, the bytes contradict it or no row reads them alike: the single-byte
    // sets compete.
    const CharsetTable& charsets = CharsetTable::Instance();
    QByteArray best;
    long long bestScore = 0;
    for (unsigned row = 1; row < charsets.GetRowCount(); ++row) {
        const QByteArray name(charsets.GetName(row));
        const long long score = SingleByteTextScore(name, bytes, size);
        if (score > bestScore) {
            best = name;
            bestScore = score;
        }
    }
    return best;
}
