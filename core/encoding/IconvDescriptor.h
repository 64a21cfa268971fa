// One iconv conversion descriptor between two character sets, closed with the object.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <iconv.h>

class IconvDescriptor {
public:
    // Names are iconv names; "ANSI" and "" stand for the locale's code set.
    IconvDescriptor(const QByteArray& to, const QByteArray& from);
    ~IconvDescriptor();
    IconvDescriptor(const IconvDescriptor&) = delete;
    IconvDescriptor& operator=(const IconvDescriptor&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // iconv(3): advances the pointers over what was converted; false with errno set when it stopped early.
    bool Convert(const char** in, std::size_t* inLeft, char** out, std::size_t* outLeft);
    // Writes the sequence that returns a stateful target to its initial state.
    bool Flush(char** out, std::size_t* outLeft);

private:
    iconv_t m_cd;
};

// The name iconv knows for a converter name: "ANSI" becomes "" (the locale's code set).
QByteArray IconvCharsetName(const QByteArray& name);
// True when the bytes of the character set need no conversion: UTF-8, and "ANSI" (or "") on any locale.
bool IsUtf8Charset(const QByteArray& name);
