// Converts UTF-8 text to the bytes of a character set, range by range, stopping at what cannot be written.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class IconvDescriptor;
class SingleByteCharset;

class TextEncoder {
public:
    // Receives converted bytes; returning false stops the conversion.
    using Sink = std::function<bool(const char* bytes, std::size_t size)>;
    static constexpr std::size_t DefaultOutputSize = 393216;

    enum class Error {
        None,
        NoConverter,      // iconv knows no conversion to the character set
        Unrepresentable,  // the character set lacks a character of the text
        InvalidText,      // the text holds bytes that are not UTF-8
        Stopped,          // the sink refused the bytes
    };

    // UTF-8 and "ANSI" (on any locale) pass the text through unchanged, also bytes that are not UTF-8.
    explicit TextEncoder(const QByteArray& charset, std::size_t outputSize = DefaultOutputSize);
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    bool IsOpen() const { return m_error != Error::NoConverter; }
    bool Converts() const { return m_converts; }

    // Converts the next piece of text; a character cut at the end waits for the next piece.
    bool Feed(const char* text, std::size_t size, const Sink& sink);
    // Ends the text: writes what returns a stateful set to its initial state.
    bool Finish(const Sink& sink);

    Error GetError() const { return m_error; }
    // Offset in the text of the character that stopped the conversion; -1 while none did.
    qint64 ErrorOffset() const { return m_errorOffset; }

private:
    bool FeedTable(const char* text, std::size_t size, const Sink& sink);
    bool FeedIconv(const char* text, std::size_t size, const Sink& sink);
    bool Fail(Error error, qint64 offset);
    bool Emit(const char* bytes, std::size_t size, const Sink& sink);

    bool m_converts = false;
    const SingleByteCharset* m_table = nullptr;
    std::unique_ptr<IconvDescriptor> m_iconv;
    std::string m_pending;   // a character cut at the end of the last piece
    std::string m_output;
    qint64 m_offset = 0;     // text consumed before m_pending
    Error m_error = Error::None;
    qint64 m_errorOffset = -1;
};
