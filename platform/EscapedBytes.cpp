// Bytes carried in a QString, stray bytes as lone surrogates.
#include "platform/EscapedBytes.h"

namespace {

// Converts between raw bytes and a QString without losing any byte. Decoding copies well-formed
// UTF-8 in runs and turns each byte outside them into this base plus its value; encoding reverses
// that, using IsEscapedByteAt to find the units that stand for bytes. Both directions must agree
// on the base and the range.
constexpr char16_t kEscapeBase = 0xDC00;

// The width of the well-formed UTF-8 sequence at i (no overlong form, no surrogate, nothing past U+10FFFF);
// 0 when the byte there does not start one.
qsizetype Utf8Width(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned lead = at(i);
    if (lead < 0x80)
        return 1;
    // Leads below 0xC2 are continuation bytes or could only start overlong forms; those from 0xF5
    // up would pass U+10FFFF.
    const qsizetype width = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (width == 0 || i + width > bytes.size())
        return 0;
    // Only the second byte has a narrower range: E0 and F0 exclude overlong forms, ED excludes
    // surrogates, F4 caps at U+10FFFF.
    const unsigned lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (at(i + 1) < lowest || at(i + 1) > highest)
        return 0;
    for (qsizetype k = i + 2; k < i + width; ++k) {
        if ((at(k) & 0xC0) != 0x80)
            return 0;
    }
    return width;
}

} // namespace

QString BytesToEscapedText(QByteArrayView bytes)
{
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype width = Utf8Width(bytes, i);
        if (width > 0) {
            i += width;
            continue;
        }
        // Flush the good run before the stray byte: 41 FF 42 gives "A", U+DCFF, "B".
        text += QString::fromUtf8(bytes.sliced(runStart, i - runStart));
        text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
        runStart = ++i;
    }
    text += QString::fromUtf8(bytes.sliced(runStart));
    return text;
}

bool IsEscapedByteAt(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF && !(i > 0 && text[i - 1].isHighSurrogate());
}

QByteArray EscapedTextToBytes(QStringView text)
{
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsEscapedByteAt(text, i))
            continue;
        bytes += text.sliced(runStart, i - runStart).toUtf8();
        bytes += static_cast<char>(text[i].unicode() - kEscapeBase);
        runStart = i + 1;
    }
    // Still 0 means no escape was found, since even one at index 0 moves the start to 1.
    if (runStart == 0)
        return text.toUtf8();
    bytes += text.sliced(runStart).toUtf8();
    return bytes;
}
