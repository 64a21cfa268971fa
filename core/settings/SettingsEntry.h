// A described setting: where "config.xml" keeps it, the member that holds it and the values it may take.
#pragma once

#include "core/xml/XmlHelpers.h"

#include <optional>
#include <span>

// The values an int setting may take, both ends included.
struct IntRange {
    int min;
    int max;
    bool Contains(int value) const { return value >= min && value <= max; }
};

// The default is the member's value in a default-constructed settings object, so a table bound to such
// an object gives every entry's default.
struct SettingsEntry {
    const char* element;            // the element of the section that holds the attribute; null: the section's own
    Xml::Field field;
    std::optional<IntRange> range = std::nullopt;  // ints only; none means any value
    bool written = true;            // false: only read, the file keeps what it holds
    // What a number typed in the options may be, where narrower than what the file may hold.
    std::optional<IntRange> typed = std::nullopt;
    // A number that bounds how long a list the user sees may grow: that list, in words; null for any other.
    const char* bounds = nullptr;
};

// For entries that are read and never written back.
inline constexpr bool kReadOnly = false;

// Reads each entry from its element below section (a missing element is skipped, a missing attribute
// reads "", 0 or false); an int written outside its range takes the default from the same entry of
// defaults, a table bound to a default-constructed object.
void ReadEntries(const TiXmlElement* section, std::span<const SettingsEntry> entries,
                 std::span<const SettingsEntry> defaults);
// Writes each written entry into its element below section; a missing element is skipped.
void WriteEntries(TiXmlElement* section, std::span<const SettingsEntry> entries);
