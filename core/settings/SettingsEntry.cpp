// Reading and writing described settings, with the range check on reading.
#include "core/settings/SettingsEntry.h"

#include <tinyxml.h>

// Moves values between a section's attributes and the members that a table of entries points at,
// so reading changes the bound settings object directly. ReadEntries pairs entries and defaults by
// index, so both tables must list the same settings in the same order.
void ReadEntries(const TiXmlElement* section, std::span<const SettingsEntry> entries,
                 std::span<const SettingsEntry> defaults)
{
    if (!section)
        return;
    for (size_t i = 0; i < entries.size(); ++i) {
        const SettingsEntry& entry = entries[i];
        const TiXmlElement* element = entry.element != nullptr ? section->FirstChildElement(entry.element) : section;
        if (!element)
            continue;
        Xml::ReadFields(element, {&entry.field, 1});
        int* const* number = std::get_if<int*>(&entry.field.member);
        // The member already holds the file's number here, so the check can only replace it
        // afterwards: with a range of 0 to 5, a stored 7 is overwritten by the default. An absent
        // attribute is left as ReadFields set it, without the check.
        if (number == nullptr || !entry.range || element->Attribute(entry.field.attribute) == nullptr
            || entry.range->Contains(**number) || i >= defaults.size())
            continue;
        **number = *std::get<int*>(defaults[i].field.member);
    }
}

void WriteEntries(TiXmlElement* section, std::span<const SettingsEntry> entries)
{
    if (!section)
        return;
    for (const SettingsEntry& entry : entries) {
        if (entry.written)
            Xml::WriteFields(entry.element != nullptr ? section->FirstChildElement(entry.element) : section,
                             {&entry.field, 1});
    }
}
