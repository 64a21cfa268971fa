// Reading and writing the "Print" section.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

// Binds the "Print" attributes to a PrintSettings object for both reading and writing. ReadPrint
// builds the table twice, for the live settings and for a default object; printingPath is left
// out.
std::vector<SettingsEntry> PrintEntries(PrintSettings& p)
{
    // Only colorMode is checked on reading: a stored 7 becomes the default 0. ReadEntries does not
    // look at typed, so a stored margin of 150 is kept.
    return {{"Print", {"colorMode", &p.colorMode}, IntRange{0, 5}},
            {"Print", {"header", &p.header}},
            {"Print", {"footer", &p.footer}},
            {.element = "Print", .field = {"marginLeft", &p.marginLeft}, .typed = IntRange{0, 99}},
            {.element = "Print", .field = {"marginTop", &p.marginTop}, .typed = IntRange{0, 99}},
            {.element = "Print", .field = {"marginRight", &p.marginRight}, .typed = IntRange{0, 99}},
            {.element = "Print", .field = {"marginBottom", &p.marginBottom}, .typed = IntRange{0, 99}},
            {"Print", {"printLineNo", &p.printLineNo}},
            {"Print", {"printLineWrap", &p.printLineWrap}},
            {"Print", {"printHeader", &p.printHeader}},
            {"Print", {"printFooter", &p.printFooter}},
            {"Print", {"drawLine", &p.drawLine}}};
}

void AppSettings::ReadPrint(const TiXmlElement* root)
{
    PrintSettings defaults;
    // Each entry names "Print" itself, so root is passed as the section; without that element the
    // current settings stay.
    ReadEntries(root, PrintEntries(print), PrintEntries(defaults));
}

void AppSettings::WritePrint(TiXmlElement* root)
{
    WriteEntries(root, PrintEntries(print));
}
