// The parser's input and the nesting it would build, read as the parser reads its text.
#include "core/xml/XmlParserInput.h"

#include <algorithm>
#include <string_view>

namespace Xml {

namespace {

QByteArray NormaliseLineEnds(const QByteArray& bytes)
{
    qsizetype from = bytes.indexOf('\r');
    if (from < 0)
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype done = 0;
    while (from >= 0) {
        out.append(bytes.constData() + done, from - done);
        out.append('\n');
        done = from + 1;
        if (done < bytes.size() && bytes[done] == '\n')
            ++done;
        from = bytes.indexOf('\r', done);
    }
    out.append(bytes.constData() + done, bytes.size() - done);
    return out;
}

// How many bytes the parser takes as one character, by the first of them.
int ParserCharacterLength(char first)
{
    const auto lead = static_cast<unsigned char>(first);
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The parser's blanks: the C locale's spaces (bytes from 128 up are none).
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The parser takes every byte from 127 up for a letter in UTF-8 text.
bool IsNameStart(char c)
{
    return static_cast<unsigned char>(c) > 127 || IsAsciiLetter(c) || c == '_';
}

bool IsNameCharacter(char c)
{
    return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.' || c == ':';
}

bool StartsWith(const char* at, const char* prefix, bool ignoreCase = false)
{
    for (; *prefix != '\0'; ++at, ++prefix) {
        const char c = ignoreCase && *at >= 'A' && *at <= 'Z' ? static_cast<char>(*at - 'A' + 'a') : *at;
        if (c != *prefix)
            return false;
    }
    return true;
}

// One pass over the text as the parser's recursive descent takes it, keeping only the level of elements.
// Each step returns false where the parser stops with an error or the text ends.
class NestingScan {
public:
    NestingScan(const QByteArray& text, int stopAbove)
        : m_at(text.constData()), m_end(text.constData() + text.size()), m_stopAbove(stopAbove)
    {
    }

    int Run()
    {
        for (;;) {
            SkipBlanks();
            if (*m_at == '\0')
                break;
            if (*m_at != '<') {
                // Outside the elements the parser stops at text; inside, text runs to the next "<".
                if (m_open == 0 || !SkipText('<'))
                    break;
                continue;
            }
            if (StartsWith(m_at, "</")) {
                // Inside an element an end tag closes it (a wrong name stops the parser); outside every
                // element the parser takes it for an unknown node.
                if (!SkipPast(">"))
                    break;
                m_open = std::max(0, m_open - 1);
                continue;
            }
            if (!ReadNode() || m_deepest > m_stopAbove)
                break;
        }
        return m_deepest;
    }

private:
    bool ReadNode()
    {
        if (StartsWith(m_at, "<?xml", true))
            return ReadDeclaration();
        if (StartsWith(m_at, "<!--")) {
            m_at += 4;
            return SkipPast("-->");
        }
        if (StartsWith(m_at, "<![CDATA[")) {
            m_at += 9;
            return SkipPast("]]>");
        }
        if (IsNameStart(m_at[1]))
            return ReadElement();
        ++m_at;
        return SkipPast(">");
    }

    bool ReadElement()
    {
        m_deepest = std::max(m_deepest, m_open + 1);
        ++m_at;
        SkipBlanks();
        if (!ReadName())
            return false;
        for (;;) {
            SkipBlanks();
            if (*m_at == '\0')
                return false;
            if (*m_at == '/') {
                ++m_at;
                if (*m_at != '>')
                    return false;
                ++m_at;
                return true;
            }
            if (*m_at == '>') {
                ++m_at;
                ++m_open;
                return true;
            }
            if (!ReadAttribute())
                return false;
        }
    }

    // The parser reads only these three attributes of a declaration as attributes, quotes and all; it
    // steps over anything else up to a blank or the end of the declaration.
    bool ReadDeclaration()
    {
        m_at += 5;
        while (*m_at != '\0') {
            if (*m_at == '>') {
                ++m_at;
                return true;
            }
            SkipBlanks();
            if (StartsWith(m_at, "version", true) || StartsWith(m_at, "encoding", true)
                || StartsWith(m_at, "standalone", true)) {
                if (!ReadAttribute())
                    return false;
            } else {
                while (*m_at != '\0' && *m_at != '>' && !IsBlank(*m_at))
                    ++m_at;
            }
        }
        return false;
    }

    bool ReadAttribute()
    {
        SkipBlanks();
        if (!ReadName())
            return false;
        SkipBlanks();
        if (*m_at != '=')
            return false;
        ++m_at;
        SkipBlanks();
        if (*m_at == '\'' || *m_at == '"') {
            const char quote = *m_at++;
            if (!SkipText(quote))
                return false;
            ++m_at;
            return *m_at != '\0';
        }
        for (; *m_at != '\0' && !IsBlank(*m_at) && *m_at != '/' && *m_at != '>'; ++m_at) {
            if (*m_at == '\'' || *m_at == '"')
                return false;
        }
        return *m_at != '\0';
    }

    bool ReadName()
    {
        if (!IsNameStart(*m_at))
            return false;
        while (IsNameCharacter(*m_at))
            ++m_at;
        return true;
    }

    // Text up to the end character, one character at a time as the parser takes them; true at the end
    // character.
    bool SkipText(char end)
    {
        while (*m_at != '\0' && *m_at != end) {
            if (!StepCharacter())
                return false;
        }
        return *m_at != '\0';
    }

    bool StepCharacter()
    {
        const int length = ParserCharacterLength(*m_at);
        if (length > 1) {
            m_at += length;  // ParserInput made sure the continuation bytes are there
            return true;
        }
        if (m_at[0] == '&' && m_at[1] == '#' && m_at[2] != '\0')
            return SkipNumericReference();
        ++m_at;
        return true;
    }

    // The parser looks for the reference's ";" first and then checks its digits backwards, as far as the
    // last "x" (or "#") before it: whatever stands between the "&#x" and that "x" is taken unseen.
    bool SkipNumericReference()
    {
        const bool hex = m_at[2] == 'x';
        if (hex && m_at[3] == '\0')
            return false;
        const char* semicolon = Find(m_at + (hex ? 3 : 2), ";");
        if (semicolon == m_end)
            return false;
        for (const char* digit = semicolon - 1; *digit != (hex ? 'x' : '#'); --digit) {
            if (!(hex ? IsHexDigit(*digit) : IsDigit(*digit)))
                return false;
        }
        m_at = semicolon + 1;
        return true;
    }

    // Blanks, and the byte-order marks and non-characters the parser skips with them.
    void SkipBlanks()
    {
        for (;;) {
            if (StartsWith(m_at, "\xEF\xBB\xBF") || StartsWith(m_at, "\xEF\xBF\xBE") || StartsWith(m_at, "\xEF\xBF\xBF"))
                m_at += 3;
            else if (IsBlank(*m_at))
                ++m_at;
            else
                return;
        }
    }

    bool SkipPast(std::string_view end)
    {
        const char* found = Find(m_at, end);
        if (found == m_end) {
            m_at = m_end;
            return false;
        }
        m_at = found + end.size();
        return true;
    }

    // Where what first stands from `from` on; the end of the text when nowhere.
    const char* Find(const char* from, std::string_view what) const
    {
        const std::string_view rest(from, static_cast<std::size_t>(m_end - from));
        const std::size_t at = rest.find(what);
        return at == std::string_view::npos ? m_end : from + at;
    }

    const char* m_at;
    const char* const m_end;
    const int m_stopAbove;
    int m_open = 0;
    int m_deepest = 0;
};

} // namespace

QByteArray ParserInput(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray text = NormaliseLineEnds(nul < 0 ? bytes : bytes.first(nul));
    QByteArray out;
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int length = ParserCharacterLength(text[i]);
        if (length == 1)
            continue;
        bool whole = i + length <= text.size();
        for (qsizetype k = 1; whole && k < length; ++k)
            whole = IsContinuation(text[i + k]);
        if (whole) {
            i += length - 1;
            continue;
        }
        out.append(text.constData() + done, i - done);
        out.append("\xEF\xBF\xBD");
        done = i + 1;
    }
    if (done == 0)
        return text;
    out.append(text.constData() + done, text.size() - done);
    return out;
}

int ParserNestingDepth(const QByteArray& text, int stopAbove)
{
    return NestingScan(text, stopAbove).Run();
}

} // namespace Xml
