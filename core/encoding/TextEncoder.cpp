// Converts UTF-8 text to the bytes of a character set, range by range, stopping at what cannot be written.
#include "core/encoding/TextEncoder.h"

#include "core/encoding/IconvDescriptor.h"
#include "core/encoding/SingleByteCharset.h"
#include "core/encoding/Utf8Char.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

// Turns UTF-8 text that arrives in pieces into another character set and hands the bytes to a
// sink. The constructor picks one of three routes: pass-through, a one-byte table, or iconv. Feed
// first completes a character the previous piece cut, held in m_pending, then sends the rest
// through FeedTable or FeedIconv, which share m_output and m_offset. Finish belongs after the last
// piece: it reports a character still cut and flushes iconv. Once an error is set, Feed and Finish
// return false without doing more.
TextEncoder::TextEncoder(const QByteArray& charset, std::size_t outputSize)
{
    if (IsUtf8Charset(charset))
        return;
    m_converts = true;
    // The minimum of 16 leaves room for a converted character in an empty buffer. With no room,
    // FeedTable would get a stretch of length 0 and FeedIconv would meet E2BIG again and again,
    // and neither loop would end.
    m_output.resize(outputSize < 16 ? 16 : outputSize);
    m_table = SingleByteCharset::Find(charset);
    if (m_table)
        return;
    m_iconv = std::make_unique<IconvDescriptor>(charset, "UTF-8");
    // With this error set, Feed and Finish return before they touch the unopened descriptor. The
    // error offset stays -1, since no character caused it.
    if (!m_iconv->IsOpen())
        m_error = Error::NoConverter;
}

TextEncoder::~TextEncoder() = default;

// Returns false so that a caller can record the error and leave in one statement.
bool TextEncoder::Fail(Error error, qint64 offset)
{
    m_error = error;
    m_errorOffset = offset;
    return false;
}

bool TextEncoder::Emit(const char* bytes, std::size_t size, const Sink& sink)
{
    // An empty range counts as written and never reaches the sink, so callers need not check
    // whether anything was converted.
    if (size == 0 || sink(bytes, size))
        return true;
    return Fail(Error::Stopped, m_offset);
}

bool TextEncoder::Feed(const char* text, std::size_t size, const Sink& sink)
{
    if (m_error != Error::None)
        return false;
    if (!m_converts) {
        m_offset += static_cast<qint64>(size);
        return Emit(text, size, sink);
    }
    // m_pending holds one to three bytes here, because a cut character is shorter than the four
    // bytes UTF-8 allows. The subtraction from 4 therefore cannot wrap.
    if (!m_pending.empty()) {
        // Complete the cut character with the first bytes of this piece, then go on after it.
        const std::size_t take = std::min<std::size_t>(size, 4 - m_pending.size());
        std::string joined = m_pending + std::string(text, take);
        const int length = Utf8CharLength(joined.data(), joined.size());
        // Still cut, as when a four-byte character arrives byte by byte. The piece was then
        // shorter than the room left, so all of it is in `joined` and nothing is lost by
        // returning.
        if (length == 0 && IsCutUtf8Char(joined.data(), joined.size())) {
            m_pending = joined;
            return true;
        }
        if (length == 0)
            return Fail(Error::InvalidText, m_offset);
        // With E2 82 pending and a piece AC 41 42, `joined` is E2 82 AC 41 and the length is 3, so
        // one byte comes from the piece and 41 is read again below. This has to run before
        // m_pending is cleared.
        const std::size_t fromPiece = static_cast<std::size_t>(length) - m_pending.size();
        m_pending.clear();
        joined.resize(static_cast<std::size_t>(length));
        const qint64 start = m_offset;
        if (!(m_table ? FeedTable(joined.data(), joined.size(), sink) : FeedIconv(joined.data(), joined.size(), sink)))
            return false;
        m_offset = start + length;
        text += fromPiece;
        size -= fromPiece;
    }
    return m_table ? FeedTable(text, size, sink) : FeedIconv(text, size, sink);
}

// Converts through the table in stretches that fit the output buffer, trying eight ASCII bytes,
// then one ASCII byte, then a short decoding, and last the full check that also names the error.
bool TextEncoder::FeedTable(const char* text, std::size_t size, const Sink& sink)
{
    const bool ascii = m_table->AsciiCompatible();
    const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const auto continues = [&byte](std::size_t at) { return (byte(at) & 0xC0u) == 0x80u; };
    char* const outStart = m_output.data();
    char* out = outStart;
    char* const outEnd = outStart + m_output.size();
    std::size_t i = 0;
    while (i < size) {
        if (out == outEnd) {
            if (!Emit(outStart, static_cast<std::size_t>(out - outStart), sink))
                return false;
            out = outStart;
        }
        // Each character gives one byte, so the characters that start before `stretchEnd` fit the output, and
        // the output has at least as much room as the stretch has bytes left.
        const std::size_t stretchEnd = i + std::min(size - i, static_cast<std::size_t>(outEnd - out));
        // The last character of a stretch may end past `stretchEnd`; its one output byte still
        // fits, and the outer loop then measures a new stretch.
        while (i < stretchEnd) {
            if (ascii && i + 8 <= stretchEnd) {
                // Eight bytes at a time, all stored: those up to the first character that is not ASCII count.
                std::uint64_t word = 0;
                std::memcpy(&word, text + i, 8);
                std::memcpy(out, &word, 8);
                const std::uint64_t high = word & 0x8080808080808080ull;
                // The first text byte sits in the lowest bits of the word, as on little-endian
                // machines. For 61 62 C3 the lowest marked bit is 23, and 23 / 8 gives a run of 2;
                // the surplus bytes already stored are overwritten later.
                const std::size_t run = high == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(high) / 8);
                i += run;
                out += run;
                if (run > 0)
                    continue;
            }
            const unsigned lead = byte(i);
            if (lead < 0x80 && ascii) {
                *out++ = static_cast<char>(lead);
                ++i;
                continue;
            }
            // Two- and three-byte characters hold nearly every character of the one-byte sets: the short way.
            int value = -1;
            std::size_t length = 0;
            if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && continues(i + 1)) {
                // C3 A9 gives (3 << 6) | 0x29 = 0xE9. Leads C0 and C1 are left out because they
                // could only spell values below 0x80 in too many bytes.
                value = m_table->Encode(((lead & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu));
                length = 2;
            } else if (lead >= 0xE0 && lead <= 0xEF && i + 2 < size && continues(i + 1) && continues(i + 2)) {
                const char32_t codePoint = ((lead & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
                // Overlong forms and surrogates keep `value` at -1 and fall to the full check
                // below, which reports them as invalid.
                if (codePoint >= 0x800 && (codePoint < 0xD800 || codePoint > 0xDFFF)) {
                    value = m_table->Encode(codePoint);
                    length = 3;
                }
            }
            if (value >= 0) {
                *out++ = static_cast<char>(value);
                i += length;
                continue;
            }
            // Reached by four-byte characters, by characters the table lacks, by bad or cut bytes,
            // and by ASCII when the table is not ASCII compatible.
            const int charLength = Utf8CharLength(text + i, size - i);
            if (charLength == 0) {
                // The kept bytes are not counted in m_offset, so an error found with the next
                // piece points at the start of this character.
                if (IsCutUtf8Char(text + i, size - i)) {
                    m_pending.assign(text + i, size - i);
                    m_offset += static_cast<qint64>(i);
                    return Emit(outStart, static_cast<std::size_t>(out - outStart), sink);
                }
                // What was converted before the bad character is still handed to the sink.
                Emit(outStart, static_cast<std::size_t>(out - outStart), sink);
                return Fail(Error::InvalidText, m_offset + static_cast<qint64>(i));
            }
            value = m_table->Encode(Utf8CodePoint(text + i, charLength));
            if (value < 0) {
                Emit(outStart, static_cast<std::size_t>(out - outStart), sink);
                return Fail(Error::Unrepresentable, m_offset + static_cast<qint64>(i));
            }
            *out++ = static_cast<char>(value);
            i += static_cast<std::size_t>(charLength);
        }
    }
    m_offset += static_cast<qint64>(i);
    return Emit(outStart, static_cast<std::size_t>(out - outStart), sink);
}

bool TextEncoder::FeedIconv(const char* text, std::size_t size, const Sink& sink)
{
    const char* in = text;
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char* out = m_output.data();
        std::size_t outLeft = m_output.size();
        const bool done = m_iconv->Convert(&in, &inLeft, &out, &outLeft);
        // errno is read at once, because the sink called below may change it.
        const int stop = done ? 0 : errno;
        if (!Emit(m_output.data(), m_output.size() - outLeft, sink))
            return false;
        // E2BIG only means that the output was full; it has just been emptied, and `in` already
        // points at the first unconverted byte.
        if (done || stop == E2BIG)
            continue;
        const qint64 at = m_offset + (in - text);
        if (stop == EINVAL && IsCutUtf8Char(in, inLeft)) {
            m_pending.assign(in, inLeft);
            break;
        }
        // iconv can stop alike for malformed bytes and for a character the set lacks, so the bytes
        // themselves decide which error is reported.
        const bool valid = Utf8CharLength(in, inLeft) > 0;
        m_offset = at;
        return Fail(valid ? Error::Unrepresentable : Error::InvalidText, at);
    }
    m_offset += static_cast<qint64>(in - text);
    return true;
}

bool TextEncoder::Finish(const Sink& sink)
{
    if (m_error != Error::None)
        return false;
    if (!m_pending.empty())
        return Fail(Error::InvalidText, m_offset);
    // Only the iconv route may have a shift state to undo; for the table and pass-through routes
    // m_iconv is null.
    if (!m_iconv)
        return true;
    char* out = m_output.data();
    std::size_t outLeft = m_output.size();
    m_iconv->Flush(&out, &outLeft);
    return Emit(m_output.data(), m_output.size() - outLeft, sink);
}
