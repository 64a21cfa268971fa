// Reading, writing and importing the style lists of colour themes.
#include "core/language/StyleList.h"

#include "core/types/ScintillaLimits.h"
#include "core/util/Log.h"
#include "core/xml/XmlHelpers.h"

#include <algorithm>
#include <optional>
#include <tinyxml.h>
#include <vector>

namespace {

// Turns the "Style" elements of a theme into ItemStyle values and back. Reading takes each element
// through ReadStyle, then checks its id against the ranges that belong to the list's name, then
// bounds size and alpha, and only then stores it; the name must therefore be known before the
// first style is read. Writing and importing do not go by position but find the style by its id.
// Colours pass through one pair of functions that swap the byte order between file and memory.
struct IdRange {
    int first;
    int last;
};

// The ids a list's users take. The text view's own list numbers Scintilla styles below 200, indicators
// from 200, markers from 300 and its other colours from 400; the instant highlights are indicators and the
// line markers markers; every other list numbers Scintilla styles (a language's) or, for the hex view,
// colours it looks up by number.
std::vector<IdRange> UsableIds(const QString& listName)
{
    if (listName == u"TextEditor")
        return {{0, 199}, {200, 200 + ScintillaLimits::LastIndicator}, {300, 300 + ScintillaLimits::LastMarker}, {400, 499}};
    if (listName == u"InstantHighlight")
        return {{200, 200 + ScintillaLimits::LastIndicator}};
    if (listName == u"LineMarker")
        return {{300, 300 + ScintillaLimits::LastMarker}};
    return {{0, ScintillaLimits::LastStyle}};
}

// The "id" as a whole decimal number that fits an int; missing or empty it reads 0, as every number of
// the file does.
std::optional<int> StyleIdOf(const TiXmlElement* element)
{
    const QString text = Xml::GetAttributeString(element, "id").trimmed();
    if (text.isEmpty())
        return 0;
    bool isNumber = false;
    // toInt fails on trailing text and on overflow, so "12a" and "4294967296" both give no id
    // rather than a wrong one.
    const int id = text.toInt(&isNumber, 10);
    return isNumber ? std::optional<int>(id) : std::nullopt;
}

// A size beyond what any screen shows, or an alpha beyond "no alpha", reads as the largest that is taken.
void BoundSizeAndAlpha(ItemStyle& style, const QString& listName, const QString& fileName)
{
    // Only the upper end of the size is bounded, because -1 and 0 have meanings of their own: "not
    // set" and "not applied".
    const int size = std::min(style.fontSize, LargestFontSize);
    const int alpha = std::clamp(style.alpha, 0, ScintillaLimits::NoAlpha);
    if (size == style.fontSize && alpha == style.alpha)
        return;
    // Logged before the style is changed, so that the message can show the values from the file
    // beside the bounded ones.
    LogW(1, "%ls: the style \"%ls\" of %ls has the font size %d and the alpha %d; read as %d and %d.",
         qUtf16Printable(fileName), qUtf16Printable(style.name), qUtf16Printable(listName), style.fontSize, style.alpha,
         size, alpha);
    style.fontSize = size;
    style.alpha = alpha;
}

} // namespace

// The default -1 and UnsetColor (0x7FFFFFFF) both lie outside the range, so either one counts as
// "not set".
bool IsColorSet(int color)
{
    return color >= 0 && color <= 0xFFFFFF;
}

// Reads in the manner of strtol with base 16: leading blanks, a sign, an optional "0x", then
// digits up to the first other character. Text without a digit is read as 0. "FF8000" parses to
// 0xFF8000, and the swap then puts the red FF into the low byte.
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
        // The value is at most 0x7FFFFFFF before each digit, so the multiplication cannot overflow
        // 64 bits. "FFFFFFFF" passes the cap at its eighth digit, and the remaining text no longer
        // matters.
        if (value > 0x7FFFFFFF) {
            value = 0x7FFFFFFF;
            break;
        }
    }
    // Thanks to the cap either sign fits an int; the smallest result is -0x7FFFFFFF.
    const int parsed = static_cast<int>(negative ? -value : value);
    return SwapRGB(parsed);
}

// The precision pads with zeros: pure red, 0x0000FF in memory, is written as "00FF0000".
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
    // An id that is no number becomes -1 here. TakesId reads the attribute again and refuses such
    // a style, so ReadXml does not store it.
    style.id = StyleIdOf(element).value_or(-1);
    // "Font" is looked for only among the later siblings of "Color", so a style without "Color"
    // keeps the default font as well.
    const TiXmlElement* color = element->FirstChildElement("Color");
    if (!color)
        return true;
    const QString fg = Xml::GetAttributeString(color, "fg");
    // An empty attribute keeps the default -1, "not set"; parsing it would give 0, which is black.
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

// Both ends of a range are included: "LineMarker" takes 300 but not 299. The element is passed
// along with the style so that the log can show the id as the file spells it.
bool CStyleList::TakesId(const TiXmlElement* element, const ItemStyle& style, const QString& fileName) const
{
    const std::optional<int> id = StyleIdOf(element);
    if (id) {
        for (const IdRange& range : UsableIds(m_name)) {
            if (*id >= range.first && *id <= range.last)
                return true;
        }
    }
    LogW(1, "%ls: the style \"%ls\" of %ls has the id \"%ls\", which that list does not take; the style is skipped.",
         qUtf16Printable(fileName), qUtf16Printable(style.name), qUtf16Printable(m_name),
         qUtf16Printable(Xml::GetAttributeString(element, "id")));
    return false;
}

void CStyleList::ReadXml(const TiXmlElement* lexer, const QString& fileName)
{
    m_name = Xml::GetAttributeString(lexer, "name");
    // Clearing and refilling the vector invalidates the pointers that GetItem, FindById and
    // FindByName gave out earlier.
    m_vecItemStyles.clear();
    Xml::ForEachChild(lexer, "Style", [this, &fileName](const TiXmlElement* element) {
        ItemStyle style;
        if (!ReadStyle(element, style) || !TakesId(element, style, fileName))
            return;
        BoundSizeAndAlpha(style, m_name, fileName);
        m_vecItemStyles.push_back(style);
    });
}

// Updates only what the file already has: without "Color" nothing is written, and without "Font"
// the colours are saved but the font is not.
void CStyleList::WriteStyle(const ItemStyle& style, TiXmlElement* element)
{
    TiXmlElement* color = element->FirstChildElement("Color");
    if (!color)
        return;
    // A negative colour leaves the file's attribute alone. UnsetColor is positive and is written,
    // which is how a reset colour reaches the file.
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
    // A size of -1 leaves the attribute untouched, 0 empties it, and 12 is written as "12".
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
        const std::optional<int> id = StyleIdOf(element);
        // An element whose id is no number or is not in the list stays as it is in the file.
        if (const ItemStyle* style = id ? FindById(*id) : nullptr)
            WriteStyle(*style, element);
    }
}

void CStyleList::ImportWordsStyle(const TiXmlElement* wordsStyle)
{
    // An id the list lacks is passed over, so an import changes styles but adds none.
    ItemStyle* style = FindById(Xml::GetAttributeInt(wordsStyle, "styleID"));
    if (!style)
        return;
    // The three font values are replaced in any case, whereas an empty colour attribute below
    // keeps the style's present colour.
    style->fontName = Xml::GetAttributeString(wordsStyle, "fontName");
    style->fontSize = std::min(Xml::GetAttributeInt(wordsStyle, "fontSize"), LargestFontSize);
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

// Gives the first style when several share the id. The pointer leads into the vector, so a later
// Add can invalidate it.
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
    // The cast only lets the const form share the search, which changes nothing, and the result is
    // const again.
    return const_cast<CStyleList*>(this)->FindById(id);
}

ItemStyle* CStyleList::FindByName(const QString& name)
{
    // QString compares null and empty as equal, so without this test a null name would find a
    // style added with an empty name.
    if (name.isNull())
        return nullptr;
    for (ItemStyle& style : m_vecItemStyles) {
        if (style.name == name)
            return &style;
    }
    return nullptr;
}
