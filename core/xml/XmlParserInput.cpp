// The parser's input and the nesting it would build, read as the parser reads its text.
#include "core/xml/XmlParserInput.h"

#include <algorithm>
#include <string>
#include <tinyxml.h>
#include <vector>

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

// How many bytes the parser takes as one character, by the first of them: its own table.
int ParserCharacterLength(char first)
{
    return TiXmlBase::utf8ByteTable[static_cast<unsigned char>(first)];
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The parser's own tests of its text: blanks, names, letters and fixed strings.
class ParserPieces : public TiXmlBase {
public:
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

constexpr TiXmlEncoding kEncoding = TIXML_ENCODING_UTF8;

const char* SkipBlanks(const char* p)
{
    return ParserPieces::SkipWhiteSpace(p, kEncoding);
}

bool StartsWith(const char* p, const char* prefix, bool ignoreCase = false)
{
    return ParserPieces::StringEqual(p, prefix, ignoreCase, kEncoding);
}

// The parser's descent over a text with its recursion replaced by a stack of the open elements' end tags.
// The document's nodes, an element's start tag, its content and its end tag are taken in the parser's order
// and told apart by its own tests; attributes, text, comments, CDATA, declarations and unknown nodes are
// read by its own node readers. So the level reached is the level the parser would reach, whatever bytes
// the text holds. A null position is where the parser stops with an error.
class NestingScan {
public:
    explicit NestingScan(int stopAbove) : m_stopAbove(stopAbove) {}

    int Run(const char* text)
    {
        if (*text == '\0')
            return 0;
        const char* p = SkipBlanks(text);
        while (p != nullptr && *p != '\0') {
            TiXmlNode* node = NodeAt(p);
            if (node == nullptr)
                break;
            p = node == &m_element ? ReadElement(p) : node->Parse(p, nullptr, kEncoding);
            p = SkipBlanks(p);
        }
        return m_deepest;
    }

private:
    // The reader of the node that starts at p, chosen as the parser chooses the kind of node it makes; null
    // where no node starts. An element's reader stands for the element, which ReadElement reads.
    TiXmlNode* NodeAt(const char* p)
    {
        p = SkipBlanks(p);
        if (p == nullptr || *p != '<')
            return nullptr;
        if (StartsWith(p, "<?xml", true))
            return &m_declaration;
        if (StartsWith(p, "<!--"))
            return &m_comment;
        if (StartsWith(p, "<![CDATA[")) {
            m_text.SetCDATA(true);
            return &m_text;
        }
        if (!StartsWith(p, "<!") && (ParserPieces::IsAlpha(static_cast<unsigned char>(p[1]), kEncoding) || p[1] == '_'))
            return &m_element;
        return &m_unknown;
    }

    // An element and everything inside it; where the parser would recurse into a child, the child's end
    // tag is pushed instead.
    const char* ReadElement(const char* p)
    {
        std::vector<std::string> endTags;
        for (;;) {
            m_deepest = std::max(m_deepest, static_cast<int>(endTags.size()) + 1);
            if (m_deepest > m_stopAbove)
                return nullptr;
            std::string endTag;
            bool hasContent = false;
            p = ReadStartTag(p, endTag, hasContent);
            if (p == nullptr)
                return nullptr;
            if (hasContent)
                endTags.push_back(std::move(endTag));
            for (;;) {
                if (endTags.empty())
                    return p;
                bool childStarts = false;
                p = ReadContent(p, childStarts);
                if (p == nullptr)
                    return nullptr;
                if (childStarts)
                    break;
                p = ReadEndTag(p, endTags.back());
                if (p == nullptr)
                    return nullptr;
                endTags.pop_back();
            }
        }
    }

    // From the "<" to past the ">" or "/>" that ends the start tag; hasContent tells which.
    const char* ReadStartTag(const char* p, std::string& endTag, bool& hasContent)
    {
        p = SkipBlanks(p);
        if (p == nullptr || *p != '<')
            return nullptr;
        std::string name;
        p = ParserPieces::ReadName(SkipBlanks(p + 1), &name, kEncoding);
        if (p == nullptr || *p == '\0')
            return nullptr;
        endTag = "</" + name;
        m_attributeNames.clear();
        for (;;) {
            p = SkipBlanks(p);
            if (p == nullptr || *p == '\0')
                return nullptr;
            if (*p == '/')
                return p[1] == '>' ? p + 2 : nullptr;
            if (*p == '>') {
                hasContent = true;
                return p + 1;
            }
            p = m_attribute.Parse(p, nullptr, kEncoding);
            if (p == nullptr || *p == '\0')
                return nullptr;
            // A second attribute of the same name stops the parser.
            const std::string& attributeName = m_attribute.NameTStr();
            if (std::find(m_attributeNames.begin(), m_attributeNames.end(), attributeName) != m_attributeNames.end())
                return nullptr;
            m_attributeNames.push_back(attributeName);
        }
    }

    // The content of the open element up to its end tag's "</" or up to a child element's "<"
    // (childStarts).
    const char* ReadContent(const char* p, bool& childStarts)
    {
        const char* withBlanks = p;
        p = SkipBlanks(p);
        while (p != nullptr && *p != '\0') {
            if (*p != '<') {
                m_text.SetCDATA(false);
                p = m_text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withBlanks, nullptr, kEncoding);
            } else if (StartsWith(p, "</")) {
                return p;
            } else {
                TiXmlNode* node = NodeAt(p);
                if (node == &m_element) {
                    childStarts = true;
                    return p;
                }
                p = node->Parse(p, nullptr, kEncoding);
            }
            withBlanks = p;
            p = SkipBlanks(p);
        }
        return nullptr;  // the text ended inside the element
    }

    // "</", the open element's name, blanks and ">"; anything else stops the parser.
    static const char* ReadEndTag(const char* p, const std::string& endTag)
    {
        if (!StartsWith(p, endTag.c_str()))
            return nullptr;
        p = SkipBlanks(p + endTag.size());
        return p != nullptr && *p == '>' ? p + 1 : nullptr;
    }

    const int m_stopAbove;
    int m_deepest = 0;
    TiXmlElement m_element{""};
    TiXmlAttribute m_attribute;
    TiXmlText m_text{""};
    TiXmlComment m_comment;
    TiXmlDeclaration m_declaration;
    TiXmlUnknown m_unknown;
    std::vector<std::string> m_attributeNames;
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
    return NestingScan(stopAbove).Run(text.constData());
}

} // namespace Xml
