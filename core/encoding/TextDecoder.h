// Converts the bytes of a file in a character set to UTF-8, chunk by chunk, never dropping a byte.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class IconvDescriptor;
class SingleByteCharset;
class TextEncoder;

class TextDecoder {
public:
    // Receives converted text; returning false stops the conversion.
    using Sink = std::function<bool(const char* utf8, std::size_t size)>;
    static constexpr std::size_t DefaultOutputSize = 2097152;

    // UTF-8 and "ANSI" (on any locale) pass unchanged, also bytes that are not valid UTF-8: the
    // text view keeps them as they are and a save writes them back.
    explicit TextDecoder(const QByteArray& charset, std::size_t outputSize = DefaultOutputSize);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    bool IsOpen() const { return !m_converts || m_table || m_iconv; }
    // Text passed on unchanged must be valid UTF-8: other bytes fail the conversion (a guess that the
    // text is UTF-8 is then wrong). "ANSI" is never checked.
    void CheckUtf8() { m_checkUtf8 = !m_converts && !m_rawBytes; }
    bool Converts() const { return m_converts; }

    // Converts the next bytes; a character cut at the end waits for the next call. Fails at the first
    // bytes that are not text of the set or whose text would not convert back to the same bytes, so a
    // save of the unedited text always writes the file it came from.
    bool Feed(const char* data, std::size_t size, const Sink& sink);
    // Ends the input: bytes of a character still incomplete are an error.
    bool Finish(const Sink& sink);

    // Offset in the input of the first byte that could not be converted; -1 while none.
    qint64 ErrorOffset() const { return m_errorOffset; }
    // True when the sink stopped the conversion rather than the bytes.
    bool StoppedBySink() const { return m_stopped; }

private:
    bool FeedTable(const char* data, std::size_t size, const Sink& sink);
    // Offset in the bytes of the first one that is not UTF-8; -1 when all are (a cut character waits).
    qint64 FirstInvalidUtf8(const char* data, std::size_t size);
    bool FeedIconv(const Sink& sink);
    bool EmitVerified(const char* consumed, std::size_t consumedSize, const char* text, std::size_t textSize,
                      const Sink& sink);
    bool Fail(qint64 offset);
    // A sink that compares the text converted back with the start of the unmatched input.
    std::function<bool(const char*, std::size_t)> MatchUnmatched(std::size_t& matched) const;

    bool m_converts = false;
    bool m_checkUtf8 = false;
    bool m_rawBytes = false;               // "ANSI": any bytes
    const SingleByteCharset* m_table = nullptr;
    std::unique_ptr<IconvDescriptor> m_iconv;
    std::unique_ptr<TextEncoder> m_check;  // converts the output back, to compare with the input
    std::string m_input;                   // bytes not yet converted or checked (a cut character)
    std::string m_unmatched;               // converted input not yet matched by the text converted back
    std::string m_output;
    qint64 m_offset = 0;                   // input bytes converted so far
    qint64 m_errorOffset = -1;
    bool m_stopped = false;
};
