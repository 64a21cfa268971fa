// Code-page conversion: UTF-8 through Qt, every other character set through iconv.
#include "core/encoding/StringConverter.h"

#include "core/encoding/IconvDescriptor.h"

#include <cerrno>
#include <cstring>

namespace {

struct CodePageName {
    int codePage;
    const char* name;
};

// Searched by code page from the front. Code page 0 gives "UTF-8" outright, so the locale is not
// consulted here.
constexpr CodePageName kCodePages[] = {
    {0, "UTF-8"},          {65001, "UTF-8"},       {1200, "UTF-16LE"},    {1201, "UTF-16BE"},
    {12000, "UTF-32LE"},   {12001, "UTF-32BE"},    {936, "GB18030"},      {950, "BIG5"},
    {28595, "ISO-8859-5"}, {20866, "KOI8-R"},      {855, "IBM855"},       {866, "IBM866"},
    {1251, "WINDOWS-1251"}, {28597, "ISO-8859-7"}, {1253, "WINDOWS-1253"}, {28598, "ISO-8859-8"},
    {1255, "WINDOWS-1255"}, {932, "SHIFT_JIS"},    {50220, "ISO-2022-JP"}, {949, "EUC-KR"},
    {1252, "WINDOWS-1252"},
};

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// The byte order is spelled out because plain "UTF-16" lets iconv write or expect a byte-order
// mark, which would end up in the text.
constexpr const char* kHostUtf16 = "UTF-16LE";
#else
constexpr const char* kHostUtf16 = "UTF-16BE";
#endif

// The comparison is exact, so a name in another case, such as "utf-8", goes through iconv instead
// of Qt.
bool IsUtf8(const char* charset)
{
    return charset[0] == '\0' || std::strcmp(charset, "ANSI") == 0 || std::strcmp(charset, "UTF-8") == 0;
}

// Bytes of one character unit: the input ends at the first unit that is all zero.
qsizetype UnitSize(const char* charset)
{
    // Comparing only the prefix covers both byte orders.
    if (std::strncmp(charset, "UTF-16", 6) == 0)
        return 2;
    if (std::strncmp(charset, "UTF-32", 6) == 0)
        return 4;
    return 1;
}

// Steps by whole units, because a zero byte inside a wide character does not end the text: with
// unit 2, 41 00 42 00 00 00 is cut after the fourth byte, not after the first. Trailing bytes too
// few for a unit are kept.
QByteArray UpToFirstZero(const QByteArray& text, qsizetype unit)
{
    for (qsizetype i = 0; i + unit <= text.size(); i += unit) {
        bool zero = true;
        for (qsizetype k = 0; k < unit && zero; ++k)
            zero = text[i + k] == '\0';
        if (zero)
            return text.left(i);
    }
    return text;
}

// Converts until the end of the input or the first sequence that stops iconv. Returns 0 at the end,
// else EILSEQ (ill-formed or unconvertible) or EINVAL (incomplete at the end).
int ConvertRun(IconvDescriptor& cd, const char*& in, size_t& inLeft, QByteArray& out)
{
    for (;;) {
        char buffer[4096];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const bool done = cd.Convert(&in, &inLeft, &outPtr, &outLeft);
        // Saved before the append, whose allocation may change errno.
        const int error = errno;
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (done)
            return 0;
        // E2BIG only means that the buffer is full; it has just been emptied into the output, so
        // the loop goes on from where the input pointer stopped.
        if (error != E2BIG)
            return error;
    }
}

// Ends a stateful target (ISO-2022-JP) in its initial state.
void FlushRun(IconvDescriptor& cd, QByteArray& out)
{
    char buffer[64];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    cd.Flush(&outPtr, &outLeft);
    out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
}

QString FromHostUtf16(const QByteArray& bytes)
{
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

} // namespace

const char* CStringConverter::CharsetFromCodePage(int codePage)
{
    for (const CodePageName& entry : kCodePages) {
        if (entry.codePage == codePage)
            return entry.name;
    }
    return nullptr;
}

QString CStringConverter::MultiToWide(const QByteArray& text, int codePage)
{
    const char* charset = CharsetFromCodePage(codePage);
    return charset != nullptr ? MultiToWide(text, charset) : QString();
}

QByteArray CStringConverter::WideToMulti(const QString& text, int codePage)
{
    const char* charset = CharsetFromCodePage(codePage);
    return charset != nullptr ? WideToMulti(text, charset) : QByteArray();
}

// Goes through UTF-16, so both substitutions can apply: an ill-formed byte becomes U+FFFD, which
// then turns into "?" if the target lacks it.
QByteArray CStringConverter::ConvertCodePage(const QByteArray& text, int sourceCodePage, int targetCodePage)
{
    return WideToMulti(MultiToWide(text, sourceCodePage), targetCodePage);
}

QString CStringConverter::MultiToWide(const QByteArray& text, const char* charset)
{
    if (charset == nullptr)
        return QString();
    const QByteArray input = UpToFirstZero(text, UnitSize(charset));
    if (IsUtf8(charset))
        return QString::fromUtf8(input);
    IconvDescriptor cd(kHostUtf16, charset);
    if (!cd.IsOpen() || input.isEmpty())
        return QString();
    // Kept as two raw bytes in host order because the output is collected as bytes and only read
    // as UTF-16 at the end.
    static const QByteArray replacement = [] {
        QByteArray bytes(2, '\0');
        const char16_t unit = u'\xFFFD';
        std::memcpy(bytes.data(), &unit, 2);
        return bytes;
    }();
    QByteArray out;
    const char* in = input.constData();
    size_t inLeft = static_cast<size_t>(input.size());
    while (const int error = ConvertRun(cd, in, inLeft, out)) {
        out.append(replacement);
        // EINVAL means the input ends inside a character, so one U+FFFD stands for all the bytes
        // left. The test for zero also keeps the decrement below from wrapping around.
        if (error == EINVAL || inLeft == 0)
            break;
        ++in;
        --inLeft;
    }
    FlushRun(cd, out);
    return FromHostUtf16(out);
}

QByteArray CStringConverter::WideToMulti(const QString& text, const char* charset)
{
    if (charset == nullptr)
        return QByteArray();
    // Cuts at the first U+0000, matching what the opposite direction does with zero units.
    const qsizetype zero = text.indexOf(QChar(0));
    const QString input = zero >= 0 ? text.left(zero) : text;
    if (IsUtf8(charset))
        return input.toUtf8();
    IconvDescriptor cd(charset, kHostUtf16);
    if (!cd.IsOpen() || input.isEmpty())
        return QByteArray();
    static const char16_t defaultChar = u'?';
    QByteArray out;
    const char* in = reinterpret_cast<const char*>(input.constData());
    // iconv counts bytes, and each QChar is two.
    size_t inLeft = static_cast<size_t>(input.size()) * 2;
    while (ConvertRun(cd, in, inLeft, out) != 0) {
        // Skip the character the target lacks (both halves of a surrogate pair) and put "?" instead.
        const auto* unit = reinterpret_cast<const char16_t*>(in);
        // U+1F600 is the pair D83D DE00: four bytes are skipped and a single "?" is written. A
        // lone surrogate skips two.
        const size_t skip = inLeft >= 4 && QChar::isHighSurrogate(unit[0]) && QChar::isLowSurrogate(unit[1]) ? 4 : 2;
        const size_t step = std::min(skip, inLeft);
        in += step;
        inLeft -= step;
        const char* fill = reinterpret_cast<const char*>(&defaultChar);
        size_t fillLeft = 2;
        // The "?" takes the same descriptor instead of being appended directly, so it comes out in
        // the target's own encoding, and a stateful target such as ISO-2022-JP can first shift
        // back to ASCII.
        ConvertRun(cd, fill, fillLeft, out);
        if (inLeft == 0)
            break;
    }
    // Must come after the last conversion, since it writes the closing shift sequence.
    FlushRun(cd, out);
    return out;
}
