// Converts the bytes of a file in a character set to UTF-8, chunk by chunk, never dropping a byte.
#include "core/encoding/TextDecoder.h"

#include "core/encoding/IconvDescriptor.h"
#include "core/encoding/SingleByteCharset.h"
#include "core/encoding/TextEncoder.h"
#include "core/encoding/Utf8Char.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Longest byte sequence of one character (with a shift sequence) that may wait for the next chunk.
constexpr std::size_t kMaxCutCharacter = 16;
}

// Picks one of three routes: bytes passed on unchanged, a one-byte table, or iconv. The table
// comes first because its bytes were proved to convert back when it was built, so only the iconv
// route needs an encoder to check its output. If iconv does not know the name, no route is set and
// IsOpen is false.
TextDecoder::TextDecoder(const QByteArray& charset, std::size_t outputSize)
{
    if (IsUtf8Charset(charset)) {
        m_rawBytes = IconvCharsetName(charset).isEmpty();
        return;
    }
    m_converts = true;
    // The minimum leaves room for at least one whole character: the table loop reserves four bytes
    // at the end, and iconv could make no progress in a smaller buffer.
    m_output.resize(outputSize < 64 ? 64 : outputSize);
    m_table = SingleByteCharset::Find(charset);
    if (m_table)
        return;
    m_iconv = std::make_unique<IconvDescriptor>("UTF-8", charset);
    if (!m_iconv->IsOpen())
        m_iconv.reset();
    else
        m_check = std::make_unique<TextEncoder>(charset);
}

// Defined here because the header only forward-declares the types that the unique_ptr members
// delete.
TextDecoder::~TextDecoder() = default;

// Keeps the first offset reported, and always returns false so that callers can return its result
// directly.
bool TextDecoder::Fail(qint64 offset)
{
    if (m_errorOffset < 0)
        m_errorOffset = offset;
    return false;
}

bool TextDecoder::Feed(const char* data, std::size_t size, const Sink& sink)
{
    // Failure is final: after an error or a stop by the sink, each later call returns false
    // without reading the data.
    if (m_errorOffset >= 0 || m_stopped)
        return false;
    if (!m_converts) {
        const qint64 invalid = m_checkUtf8 ? FirstInvalidUtf8(data, size) : -1;
        if (invalid >= 0)
            return Fail(m_offset + invalid);
        m_offset += static_cast<qint64>(size);
        // In this route the sink gets a cut character's bytes at once; the copy in m_input serves
        // only the validity check.
        if (size == 0 || sink(data, size))
            return true;
        m_stopped = true;
        return Fail(m_offset);
    }
    if (!IsOpen())
        return Fail(m_offset);
    if (m_table)
        return FeedTable(data, size, sink);
    // Bytes left from the previous call come first, so a character cut between chunks is whole
    // again.
    m_input.append(data, size);
    return FeedIconv(sink);
}

qint64 TextDecoder::FirstInvalidUtf8(const char* data, std::size_t size)
{
    std::size_t i = 0;
    if (!m_input.empty()) {
        // The character the last bytes cut, completed by these.
        const std::size_t taken = std::min(size, std::size_t{4} - m_input.size());
        // With E2 82 left over and AC next, the joined bytes give length 3, so checking resumes at
        // 3 - 2 = 1 in the new data.
        const std::string joined = m_input + std::string(data, taken);
        const int length = Utf8CharLength(joined.data(), joined.size());
        if (length == 0) {
            // If not all new bytes were taken, four were joined, enough for any UTF-8 character,
            // so the failure is real. Otherwise a very short chunk may still leave the character
            // incomplete, and it goes on waiting.
            if (taken < size || !IsCutUtf8Char(joined.data(), joined.size()))
                return 0;
            m_input = joined;
            return -1;
        }
        i = static_cast<std::size_t>(length) - m_input.size();
        m_input.clear();
    }
    while (i < size) {
        i += AsciiRunLength(data + i, size - i);
        if (i == size)
            break;
        const int length = Utf8CharLength(data + i, size - i);
        if (length == 0) {
            if (!IsCutUtf8Char(data + i, size - i))
                return static_cast<qint64>(i);
            m_input.assign(data + i, size - i);
            break;
        }
        i += static_cast<std::size_t>(length);
    }
    return -1;
}

bool TextDecoder::FeedTable(const char* data, std::size_t size, const Sink& sink)
{
    const bool ascii = m_table->AsciiCompatible();
    char* const outStart = m_output.data();
    // The last position where a four-byte character still fits: offset 60 in a buffer of 64.
    char* const outLimit = outStart + m_output.size() - 4;
    char* out = outStart;
    const auto flushOut = [&]() {
        const std::size_t produced = static_cast<std::size_t>(out - outStart);
        out = outStart;
        if (produced == 0 || sink(outStart, produced))
            return true;
        m_stopped = true;
        return false;
    };
    std::size_t i = 0;
    while (i < size) {
        if (out > outLimit && !flushOut())
            return Fail(m_offset + static_cast<qint64>(i));
        if (ascii) {
            // An ASCII run may end one past the limit, at 61 of 64, which stays inside the buffer
            // and triggers a flush on the next round.
            const std::size_t room = static_cast<std::size_t>(outLimit - out) + 1;
            const std::size_t run = AsciiRunLength(data + i, std::min(size - i, room));
            std::memcpy(out, data + i, run);
            out += run;
            i += run;
            // Returns to the top so that the input end and the room for four bytes are tested
            // again before a table character is copied.
            if (run > 0)
                continue;
        }
        const SingleByteCharset::Utf8Char& c = m_table->Decode(static_cast<unsigned char>(data[i]));
        if (c.length == 0) {
            // Delivers the text before the bad byte; the result does not matter because the call
            // fails either way.
            flushOut();
            return Fail(m_offset + static_cast<qint64>(i));
        }
        std::memcpy(out, c.bytes, c.length);
        out += c.length;
        ++i;
    }
    if (!flushOut())
        return Fail(m_offset + static_cast<qint64>(size));
    m_offset += static_cast<qint64>(size);
    return true;
}

bool TextDecoder::FeedIconv(const Sink& sink)
{
    const char* in = m_input.data();
    std::size_t inLeft = m_input.size();
    bool ok = true;
    while (inLeft > 0) {
        const char* chunkStart = in;
        char* out = m_output.data();
        std::size_t outLeft = m_output.size();
        const bool done = m_iconv->Convert(&in, &inLeft, &out, &outLeft);
        // Read at once, before the verification below can change errno.
        const int stop = done ? 0 : errno;
        const std::size_t consumed = static_cast<std::size_t>(in - chunkStart);
        if (!EmitVerified(chunkStart, consumed, m_output.data(), m_output.size() - outLeft, sink)) {
            ok = false;
            break;
        }
        m_offset += static_cast<qint64>(consumed);
        if (done || stop == E2BIG)
            continue;
        // Up to 15 bytes may wait for the next chunk; a longer incomplete rest is reported as an
        // error.
        if (stop == EINVAL && inLeft < kMaxCutCharacter)
            break; // a character cut by the chunk end: converted with the next chunk
        ok = Fail(m_offset);
        break;
    }
    // Leaves only the unconverted tail, which the next Feed appends to and Finish requires to be
    // empty.
    m_input.erase(0, static_cast<std::size_t>(in - m_input.data()));
    return ok;
}

std::function<bool(const char*, std::size_t)> TextDecoder::MatchUnmatched(std::size_t& matched) const
{
    return [this, &matched](const char* bytes, std::size_t size) {
        // The size is compared first so that memcmp cannot read past the pending input; text
        // converted back that is longer than that input counts as a mismatch.
        if (size > m_unmatched.size() - matched || std::memcmp(bytes, m_unmatched.data() + matched, size) != 0)
            return false;
        matched += size;
        return true;
    };
}

// Encodes the new text back and compares it with the input before the sink sees it, so text that
// fails the comparison is not delivered. Input may stay unmatched for a while, because either
// converter can hold characters back.
bool TextDecoder::EmitVerified(const char* consumed, std::size_t consumedSize, const char* text,
                               std::size_t textSize, const Sink& sink)
{
    if (consumedSize > 0)
        m_unmatched.append(consumed, consumedSize);
    std::size_t matched = 0;
    const bool same = m_check->Feed(text, textSize, MatchUnmatched(matched));
    m_unmatched.erase(0, matched);
    if (!same) {
        // The caller has not yet advanced m_offset. With 100 bytes done, 10 just consumed and 3
        // unmatched, the error lies at 107.
        return Fail(m_offset + static_cast<qint64>(consumedSize) - static_cast<qint64>(m_unmatched.size()));
    }
    if (textSize > 0 && !sink(text, textSize)) {
        m_stopped = true;
        return Fail(m_offset);
    }
    return true;
}

// Call once after the last Feed. The pass-through and table routes hold no output back, so only
// iconv has text to deliver here.
bool TextDecoder::Finish(const Sink& sink)
{
    if (m_errorOffset >= 0 || m_stopped)
        return false;
    if (m_checkUtf8 && !m_input.empty())
        return Fail(m_offset); // the file ends inside a character
    if (!m_converts || m_table)
        return true;
    if (!m_iconv)
        return Fail(m_offset);
    if (!m_input.empty())
        return Fail(m_offset); // the file ends inside a character
    // Characters held back by the converter (combining sequences), then the converter's final state.
    char* out = m_output.data();
    std::size_t outLeft = m_output.size();
    m_iconv->Flush(&out, &outLeft);
    // The flush consumes no input, so its text is compared with bytes still unmatched from earlier
    // calls.
    if (!EmitVerified(nullptr, 0, m_output.data(), m_output.size() - outLeft, sink))
        return false;
    std::size_t matched = 0;
    const bool same = m_check->Finish(MatchUnmatched(matched));
    m_unmatched.erase(0, matched);
    // The encoder's closing bytes must use up the remaining input exactly; a leftover, such as a
    // trailing shift sequence the encoder does not write, would be lost on saving.
    if (!same || !m_unmatched.empty())
        return Fail(m_offset - static_cast<qint64>(m_unmatched.size()));
    return true;
}
