// One iconv conversion descriptor between two character sets, closed with the object.
#include "core/encoding/IconvDescriptor.h"

IconvDescriptor::IconvDescriptor(const QByteArray& to, const QByteArray& from)
    : m_cd(iconv_open(IconvCharsetName(to).constData(), IconvCharsetName(from).constData()))
{
}

IconvDescriptor::~IconvDescriptor()
{
    if (IsOpen())
        iconv_close(m_cd);
}

bool IconvDescriptor::Convert(const char** in, std::size_t* inLeft, char** out, std::size_t* outLeft)
{
    // iconv's input pointer is not const on glibc although it never writes through it.
    return iconv(m_cd, const_cast<char**>(in), inLeft, out, outLeft) != static_cast<std::size_t>(-1);
}

bool IconvDescriptor::Flush(char** out, std::size_t* outLeft)
{
    return iconv(m_cd, nullptr, nullptr, out, outLeft) != static_cast<std::size_t>(-1);
}

QByteArray IconvCharsetName(const QByteArray& name)
{
    return name == "ANSI" ? QByteArray() : name;
}

bool IsUtf8Charset(const QByteArray& name)
{
    // "ANSI" keeps the bytes as they are whatever the locale, so no locale makes a file unloadable.
    const QByteArray upper = name.toUpper();
    return upper == "UTF-8" || upper == "UTF8" || IconvCharsetName(name).isEmpty();
}
