// Typed attribute and text accessors over TinyXML, converting at the boundary between UTF-16 and UTF-8.
#include "core/xml/XmlHelpers.h"

#include "core/util/StoredFileName.h"
#include "core/xml/XmlText.h"

#include <tinyxml.h>
#include <type_traits>

namespace Xml {

namespace {

// Reads and writes the attributes and the first text child of TinyXML elements as typed values.
// Strings cross between UTF-16 and the UTF-8 that TinyXML holds through FromUtf8 and ToUtf8, while
// the byte accessors skip that step. ReadFields and WriteFields drive these accessors from a
// table, choosing one for each field by the type of its pointer. No state is kept between calls:
// everything lives in the elements and the bound members.
const char* kYes = "Y";
const char* kNo = "N";

// Only direct children count, and comments or elements before the text are stepped over, so
// <a><!--x-->5</a> gives the node "5". The node still belongs to the element.
const TiXmlText* FirstText(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlText* text = node->ToText())
            return text;
    }
    return nullptr;
}

// The unsigned parameter makes a negative int wrap before it is printed; ParseInt wraps it back on
// reading.
std::string UIntText(quint32 value)
{
    return std::to_string(value);
}

} // namespace

int ParseInt(QStringView text)
{
    qsizetype i = 0;
    // Only these four blanks are skipped. Another one, such as a no-break space, ends the number
    // before it starts and gives 0.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The sum is unsigned because unsigned overflow wraps by definition, while signed overflow
    // would be undefined: "4294967297" ends as 1. For "-5" the value 5 becomes 0 - 5 = 4294967291,
    // which the final cast turns into -5.
    quint32 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10u + static_cast<quint32>(text[i].unicode() - u'0');
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

QString GetAttributeString(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? FromUtf8(value) : QString();
}

int GetAttributeInt(const TiXmlElement* element, const char* name)
{
    return ParseInt(GetAttributeString(element, name));
}

bool GetAttributeBool(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    // The string_view makes this a comparison of contents; two plain char pointers would be
    // compared by address.
    return value && std::string_view(value) == kYes;
}

std::string GetAttributeBytes(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? std::string(value) : std::string();
}

void SetAttributeString(TiXmlElement* element, const char* name, const QString& value)
{
    SetAttributeBytes(element, name, ToUtf8(value));
}

void SetAttributeUInt(TiXmlElement* element, const char* name, quint32 value)
{
    SetAttributeBytes(element, name, UIntText(value));
}

void SetAttributeBool(TiXmlElement* element, const char* name, bool value)
{
    SetAttributeBytes(element, name, value ? kYes : kNo);
}

void SetAttributeBytes(TiXmlElement* element, const char* name, const std::string& utf8)
{
    // The other attribute setters all end here, so this one null check covers them too.
    if (element)
        element->SetAttribute(std::string(name), utf8);
}

QString GetTextString(const TiXmlElement* element)
{
    const TiXmlText* text = FirstText(element);
    return text ? FromUtf8(text->ValueStr()) : QString();
}

int GetTextInt(const TiXmlElement* element)
{
    return ParseInt(GetTextString(element));
}

bool GetTextBool(const TiXmlElement* element)
{
    const TiXmlText* text = FirstText(element);
    return text && text->ValueStr() == kYes;
}

void SetText(TiXmlElement* element, const QString& text)
{
    if (!element)
        return;
    const std::string value = ToUtf8(text);
    // The cast only undoes the const that FirstText adds, since the element came in writable. An
    // empty value still overwrites an existing node, which is how old text is cleared. Text
    // children after the first keep their values. The element takes ownership of a newly linked
    // node.
    if (TiXmlText* existing = const_cast<TiXmlText*>(FirstText(element)))
        existing->SetValue(value);
    else if (!value.empty())
        element->LinkEndChild(new TiXmlText(value));
}

void SetTextUInt(TiXmlElement* element, quint32 value)
{
    SetText(element, QString::fromStdString(UIntText(value)));
}

void SetTextBool(TiXmlElement* element, bool value)
{
    SetText(element, QString::fromLatin1(value ? kYes : kNo));
}

void RemoveChildren(TiXmlElement* parent, const char* name)
{
    if (!parent)
        return;
    // RemoveChild deletes the element, so the search starts again from the parent each time
    // instead of stepping on from a freed node. Children of other names keep their order.
    while (TiXmlElement* child = parent->FirstChildElement(name))
        parent->RemoveChild(child);
}

TiXmlElement* AppendChild(TiXmlElement* parent, const char* name)
{
    if (!parent)
        return nullptr;
    // The parent owns the new element, so the returned pointer is good only until the parent
    // removes it or is itself destroyed.
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void ReadFields(const TiXmlElement* element, std::span<const Field> fields)
{
    // Without this return the getters would answer a null element with empty values and wipe what
    // the members hold.
    if (!element)
        return;
    for (const Field& field : fields) {
        // The lambda is compiled once per alternative of the variant, and T is the type pointed
        // to. FileName is no pointer, so it stays itself and is reached through its name. The last
        // branch serves QString. The 64-bit branch is stricter than ParseInt: "12abc" gives 0
        // there, but 12 for an int.
        std::visit([&](auto member) {
            using T = std::remove_pointer_t<decltype(member)>;
            if constexpr (std::is_same_v<T, FileName>)
                *member.name = FileNameFromStored(GetAttributeString(element, field.attribute));
            else if constexpr (std::is_same_v<T, bool>)
                *member = GetAttributeBool(element, field.attribute);
            else if constexpr (std::is_same_v<T, int>)
                *member = GetAttributeInt(element, field.attribute);
            else if constexpr (std::is_same_v<T, int64_t>)
                *member = GetAttributeString(element, field.attribute).toLongLong();
            else if constexpr (std::is_same_v<T, std::string>)
                *member = GetAttributeBytes(element, field.attribute);
            else if constexpr (std::is_same_v<T, QStringList>)
                *member = GetAttributeString(element, field.attribute).split(u';', Qt::SkipEmptyParts);
            else
                *member = GetAttributeString(element, field.attribute);
        }, field.member);
    }
}

void WriteFields(TiXmlElement* element, std::span<const Field> fields)
{
    if (!element)
        return;
    for (const Field& field : fields) {
        // These branches mirror those of ReadFields; change both together, or a saved value no
        // longer reads back the same. An int of -1 is written as 4294967295, while a 64-bit -1
        // keeps its sign and is written as "-1".
        std::visit([&](auto member) {
            using T = std::remove_pointer_t<decltype(member)>;
            if constexpr (std::is_same_v<T, FileName>)
                SetAttributeString(element, field.attribute, StoredFileName(*member.name));
            else if constexpr (std::is_same_v<T, bool>)
                SetAttributeBool(element, field.attribute, *member);
            else if constexpr (std::is_same_v<T, int>)
                SetAttributeUInt(element, field.attribute, static_cast<quint32>(*member));
            else if constexpr (std::is_same_v<T, int64_t>)
                SetAttributeString(element, field.attribute, QString::number(*member));
            else if constexpr (std::is_same_v<T, std::string>)
                SetAttributeBytes(element, field.attribute, *member);
            else if constexpr (std::is_same_v<T, QStringList>)
                SetAttributeString(element, field.attribute, member->join(u';'));
            else
                SetAttributeString(element, field.attribute, *member);
        }, field.member);
    }
}

} // namespace Xml
