// One colour-and-font style (ItemStyle) and the ordered style list of a language or editor part (CStyleList).
#pragma once

#include "core/util/NumberHelpers.h"

#include <QString>
#include <vector>

class TiXmlElement;

// Colours hold red in the low byte, as Scintilla takes them; a value outside 0..0xFFFFFF means "not set".
class ItemStyle {
public:
    int id = 0;
    QString name;
    int foreground = -1;
    int background = -1;
    // "Default" keeps the view's font.
    QString fontName;
    // Bits: 1 bold, 2 italic, 4 underline; -1 not set.
    int fontStyle = -1;
    // Points; -1 not set, 0 or less not applied.
    int fontSize = -1;
    bool fillEol = false;
    int alpha = 0;
};

// The value the style pages write to reset a colour: kept in the file, shown as "not set".
constexpr int UnsetColor = 0x7FFFFFFF;

// The largest font size in points a style keeps; a file's larger size reads as this one.
constexpr int LargestFontSize = 400;

bool IsColorSet(int color);
// "RRGGBB" hexadecimal as in the theme files, to the in-memory order; anything above 0x7FFFFFFF gives 0x7FFFFFFF.
int ParseThemeColor(const QString& text);
// The eight-digit file form ("%.8X" of the swapped value).
QString FormatThemeColor(int color);

class CStyleList {
public:
    // A theme's "Lexer" element: the name, then every named "Style" child in order. A style whose id is
    // no number that the list's users take is skipped, a font size or alpha out of range is bounded; both
    // are logged with fileName.
    void ReadXml(const TiXmlElement* lexer, const QString& fileName = QString());
    // Writes each style into the "Style" child that carries its id; styles without one are not saved.
    void WriteXml(TiXmlElement* lexer) const;
    // A foreign theme's "LexerType" element: fonts and colours of the styles it numbers.
    void ImportXml(const TiXmlElement* lexerType);

    // Asserts on an index outside the list and gives null.
    ItemStyle* GetItem(int index);
    ItemStyle& ItemAt(int index) { return m_vecItemStyles[static_cast<size_t>(index)]; }
    const ItemStyle& ItemAt(int index) const { return m_vecItemStyles[static_cast<size_t>(index)]; }
    ItemStyle* FindById(int id);
    const ItemStyle* FindById(int id) const;
    ItemStyle* FindByName(const QString& name);

    int Count() const { return static_cast<int>(m_vecItemStyles.size()); }
    bool IsEmpty() const { return m_vecItemStyles.empty(); }
    void Add(const ItemStyle& style) { m_vecItemStyles.push_back(style); }
    void Clear() { m_vecItemStyles.clear(); }
    std::vector<ItemStyle>::iterator begin() { return m_vecItemStyles.begin(); }
    std::vector<ItemStyle>::iterator end() { return m_vecItemStyles.end(); }
    std::vector<ItemStyle>::const_iterator begin() const { return m_vecItemStyles.begin(); }
    std::vector<ItemStyle>::const_iterator end() const { return m_vecItemStyles.end(); }

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

private:
    static bool ReadStyle(const TiXmlElement* element, ItemStyle& style);
    bool TakesId(const TiXmlElement* element, const ItemStyle& style, const QString& fileName) const;
    static void WriteStyle(const ItemStyle& style, TiXmlElement* element);
    void ImportWordsStyle(const TiXmlElement* wordsStyle);

    std::vector<ItemStyle> m_vecItemStyles;
    QString m_name;
};
