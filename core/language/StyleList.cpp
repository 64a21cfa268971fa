// Reading, writing and importing the style lists of colour themes.
#include "core/language/StyleList.h"

#include "core/util/Log.h"
#include "core/xml/XmlHelpers.h"

#include <tinyxml.h>

bool IsColorSet(int color)
{
    return color >= 0 && color <= 0xFFFFFF;
}

int ParseThemeColor(const QString& text)
{
    // The file's base-16 value parsed into 64 bits, so "FFFFFFFF" clamps as on a 32-bit long.
    qint64 value = 0;
    bool negative = false;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = value * 16 + digit;
        if (value > 0x7FFFFFFF) {
            value = 0x7FFFFFFF;
            break;
        }
    }
    const int parsed = static_cast<int>(negative ? -value : value);
    return SwapRGB(parsed);
}

QString FormatThemeColor(int color)
{
    return QString::asprintf("%.8X", static_cast<unsigned>(SwapRGB(color)));
}

bool CStyleList::ReadStyle(const TiXmlElement* element, ItemStyle& style)
{
    style = ItemStyle();
    style.name = Xml::GetAttributeString(element, "name");
    if (style.name.isEmpty())
        return false;
    style.id = Xml::GetAttributeInt(element, "id");
    const TiXmlElement* color = element->FirstChildElement("Color");
    if (!color)
        return true;
    const QString fg = Xml::GetAttributeString(color, "fg");
    if (!fg.isEmpty())
        style.foreground = ParseThemeColor(fg);
    const QString bg = Xml::GetAttributeString(color, "bg");
    if (!bg.isEmpty())
        style.background = ParseThemeColor(bg);
    style.fillEol = Xml::GetAttributeBool(color, "fillEol");
    style.alpha = Xml::GetAttributeInt(color, "alpha");
    if (const TiXmlElement* font = color->NextSiblingElement("Font")) {
        style.fontName = Xml::GetAttributeString(font, "name");
        style.fontSize = Xml::GetAttributeInt(font, "size");
        style.fontStyle = Xml::GetAttributeInt(font, "style");
    }
    return true;
}

void CStyleList::ReadXml(const TiXmlElement* lexer)
{
    m_name = Xml::GetAttributeString(lexer, "name");
    m_vecItemStyles.clear();
    Xml::ForEachChild(lexer, "Style", [this](const TiXmlElement* element) {
        ItemStyle style;
        if (ReadStyle(element, style))
            m_vecItemStyles.push_back(style);
    });
}

void CStyleList::WriteStyle(const ItemStyle& style, TiXmlElement* element)
{
    TiXmlElement* color = element->FirstChildElement("Color");
    if (!color)
        return;
    if (style.foreground >= 0)
        Xml::SetAttributeString(color, "fg", FormatThemeColor(style.foreground));
    if (style.background >= 0)
        Xml::SetAttributeString(color, "bg", FormatThemeColor(style.background));
    Xml::SetAttributeBool(color, "fillEol", style.fillEol);
    Xml::SetAttributeUInt(color, "alpha", static_cast<quint32>(style.alpha));
    TiXmlElement* font = color->NextSiblingElement("Font");
    if (!font)
        return;
    if (!style.fontName.isEmpty())
        Xml::SetAttributeString(font, "name", style.fontName);
    if (style.fontSize != -1)
        Xml::SetAttributeString(font, "size", style.fontSize == 0 ? QString() : QString::number(static_cast<quint32>(style.fontSize)));
    if (style.fontStyle != -1)
        Xml::SetAttributeUInt(font, "style", static_cast<quint32>(style.fontStyle));
}

void CStyleList::WriteXml(TiXmlElement* lexer) const
{
    if (!lexer)
        return;
    // Matched by id rather than by position: a nameless or hand-moved "Style" element must not shift the
    // colours of every later style into the wrong element.
    for (TiXmlElement* element = lexer->FirstChildElement("Style"); element;
         element = element->NextSiblingElement("Style")) {
        if (Xml::GetAttributeString(element, "name").isEmpty())
            continue;
        if (const ItemStyle* style = FindById(Xml::GetAttributeInt(element, "id")))
            WriteStyle(*style, element);
    }
}

void CStyleList::ImportWordsStyle(const TiXmlElement* wordsStyle)
{
    ItemStyle* style = FindById(Xml::GetAttributeInt(wordsStyle, "styleID"));
    if (!style)
        return;
    style->fontName = Xml::GetAttributeString(wordsStyle, "fontName");
    style->fontSize = Xml::GetAttributeInt(wordsStyle, "fontSize");
    style->fontStyle = Xml::GetAttributeInt(wordsStyle, "fontStyle");
    const QString fg = Xml::GetAttributeString(wordsStyle, "fgColor");
    if (!fg.isEmpty())
        style->foreground = ParseThemeColor(fg);
    const QString bg = Xml::GetAttributeString(wordsStyle, "bgColor");
    if (!bg.isEmpty())
        style->background = ParseThemeColor(bg);
}

void CStyleList::ImportXml(const TiXmlElement* lexerType)
{
    Xml::ForEachChild(lexerType, "WordsStyle", [this](const TiXmlElement* element) { ImportWordsStyle(element); });
}

ItemStyle* CStyleList::GetItem(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_vecItemStyles.size()) {
        AssertFailedA("index >= 0 && index < m_vecItemStyles.size()", "Style", __LINE__);
        return nullptr;
    }
    return &m_vecItemStyles[static_cast<size_t>(index)];
}

ItemStyle* CStyleList::FindById(int id)
{
    for (ItemStyle& style : m_vecItemStyles) {
        if (style.id == id)
            return &style;
    }
    return nullptr;
}

const ItemStyle* CStyleList::FindById(int id) const
{
    return const_cast<CStyleList*>(this)->FindById(id);
}

ItemStyle* CStyleList::FindByName(const QString& name)
{
    if (name.isNull())
        return nullptr;
    for (ItemStyle& style : m_vecItemStyles) {
        if (style.name == name)
            return &style;
    }
    return nullptr;
}
