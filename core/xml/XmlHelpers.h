// Typed accessors of XML elements and attribute tables: every reader and writer of the data files goes through them.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

class TiXmlElement;

namespace Xml {

// Leading blanks, an optional sign and leading digits, read modulo 2^32: "12abc" is 12, "abc" and "" are 0,
// and "4294967295" (a negative number written unsigned) is -1.
int ParseInt(QStringView text);

// Getters always give a value: a null element or a missing attribute is "", 0 or false.
QString GetAttributeString(const TiXmlElement* element, const char* name);
int GetAttributeInt(const TiXmlElement* element, const char* name);
// True only for exactly "Y".
bool GetAttributeBool(const TiXmlElement* element, const char* name);
// The raw UTF-8 bytes of the value (byte strings such as macro step parameters).
std::string GetAttributeBytes(const TiXmlElement* element, const char* name);

// Setters create the attribute when missing; a null element is left alone.
void SetAttributeString(TiXmlElement* element, const char* name, const QString& value);
// Decimal, unsigned 32-bit: -1 is written as 4294967295.
void SetAttributeUInt(TiXmlElement* element, const char* name, quint32 value);
void SetAttributeBool(TiXmlElement* element, const char* name, bool value);
void SetAttributeBytes(TiXmlElement* element, const char* name, const std::string& utf8);

// Element text: the first text child ("" when there is none).
QString GetTextString(const TiXmlElement* element);
int GetTextInt(const TiXmlElement* element);
bool GetTextBool(const TiXmlElement* element);
// Replaces the first text child's value, or appends a text node when there is none (and the text is not empty).
void SetText(TiXmlElement* element, const QString& text);
void SetTextUInt(TiXmlElement* element, quint32 value);
void SetTextBool(TiXmlElement* element, bool value);

// Lists are rebuilt: every child of the given name removed, then one new element per entry appended.
void RemoveChildren(TiXmlElement* parent, const char* name);
// Appends a new empty child; null for a null parent.
TiXmlElement* AppendChild(TiXmlElement* parent, const char* name);

// Calls visit(const TiXmlElement*) for each child element of that name, in file order.
template <typename Visit>
void ForEachChild(const TiXmlElement* parent, const char* name, Visit visit);

// A file name bound as a field: kept as the settings keep names (see StoredFileName), so a name whose
// bytes are not UTF-8 comes back as the same name.
struct FileName {
    QString* name;
};

// One attribute bound to the member that holds it: a table of these reads or writes a whole element.
// An int is written unsigned (see SetAttributeUInt); a 64-bit number in decimal (not a number reads 0);
// bytes as they are (GetAttributeBytes); a string list joined with ";" (empty parts dropped on reading).
struct Field {
    const char* attribute;
    std::variant<bool*, int*, QString*, int64_t*, std::string*, QStringList*, FileName> member;
};
// Both leave everything alone for a null element; a missing attribute reads as "", 0 or false.
void ReadFields(const TiXmlElement* element, std::span<const Field> fields);
void WriteFields(TiXmlElement* element, std::span<const Field> fields);

// A list of records, each one element whose attributes fieldsOf(record) binds (a std::vector<Field>).
// Reading replaces the list by one record per element in file order; writing removes every element of
// that name and appends one per record. Both do nothing for a null parent; reading then returns false.
template <typename T, typename FieldsOf>
bool ReadList(const TiXmlElement* parent, const char* name, std::vector<T>& items, FieldsOf fieldsOf);
template <typename T, typename FieldsOf>
void WriteList(TiXmlElement* parent, const char* name, std::vector<T>& items, FieldsOf fieldsOf);

} // namespace Xml

#include <tinyxml.h>

template <typename Visit>
void Xml::ForEachChild(const TiXmlElement* parent, const char* name, Visit visit)
{
    if (!parent)
        return;
    for (const TiXmlElement* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name))
        visit(child);
}

template <typename T, typename FieldsOf>
bool Xml::ReadList(const TiXmlElement* parent, const char* name, std::vector<T>& items, FieldsOf fieldsOf)
{
    if (!parent)
        return false;
    items.clear();
    ForEachChild(parent, name, [&](const TiXmlElement* element) {
        T item;
        ReadFields(element, fieldsOf(item));
        items.push_back(std::move(item));
    });
    return true;
}

template <typename T, typename FieldsOf>
void Xml::WriteList(TiXmlElement* parent, const char* name, std::vector<T>& items, FieldsOf fieldsOf)
{
    if (!parent)
        return;
    RemoveChildren(parent, name);
    for (T& item : items)
        WriteFields(AppendChild(parent, name), fieldsOf(item));
}
