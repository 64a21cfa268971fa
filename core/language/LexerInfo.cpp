// The language record's keyword lists and lexer properties as the language files hold them.
#include "core/language/LexerInfo.h"

#include "core/xml/XmlHelpers.h"

#include <tinyxml.h>

LexerInfo::LexerInfo(const QString& lexerName) : name(lexerName)
{
}

QString LexerInfo::GetKeywords(int index) const
{
    if (index < 0 || index >= KeywordListCount)
        return QString();
    return keywords[static_cast<size_t>(index)];
}

void LexerInfo::SetKeywords(const QString& text, int index)
{
    if (index >= 0 && index < KeywordListCount)
        keywords[static_cast<size_t>(index)] = text;
}

void LexerInfo::ReadProperties(const TiXmlElement* element)
{
    Xml::ForEachChild(element, "Property", [this](const TiXmlElement* property) {
        // A name already in the record keeps its value, so the first of two equal names wins and a
        // second read overrides nothing.
        properties.emplace(Xml::GetAttributeString(property, "name"), Xml::GetAttributeString(property, "value"));
    });
}

// Updates the Property elements already present; a property held only in the record gets no
// element. The method cannot be const, since the lookup may insert a name.
void LexerInfo::WriteProperties(TiXmlElement* element)
{
    if (!element)
        return;
    for (TiXmlElement* property = element->FirstChildElement("Property"); property;
         property = property->NextSiblingElement("Property")) {
        // A name the record lacks is added to it with an empty value, as the index operation does.
        Xml::SetAttributeString(property, "value", properties[Xml::GetAttributeString(property, "name")]);
    }
}

void LexerInfo::ReadKeywords(const TiXmlElement* element)
{
    Xml::ForEachChild(element, "Keyword", [this](const TiXmlElement* keyword) {
        // Here the last element with a given id wins, unlike the properties, because the list is
        // assigned anew.
        SetKeywords(Xml::GetAttributeString(keyword, "value"), Xml::GetAttributeInt(keyword, "id"));
    });
}

void LexerInfo::WriteKeywords(TiXmlElement* element) const
{
    if (!element)
        return;
    for (TiXmlElement* keyword = element->FirstChildElement("Keyword"); keyword;
         keyword = keyword->NextSiblingElement("Keyword")) {
        const int id = Xml::GetAttributeInt(keyword, "id");
        // The array access is unchecked, so the range test must come first. With nine lists, id 8
        // is written, while an element with id 9 keeps the value it has.
        if (id >= 0 && id < KeywordListCount)
            Xml::SetAttributeString(keyword, "value", keywords[static_cast<size_t>(id)]);
    }
}
