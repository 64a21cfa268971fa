// Reading and writing the "Print" section.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

std::vector<SettingsEntry> PrintEntries(PrintSettings& p)
{
    return {{"Print", {"colorMode", &p.colorMode}, IntRange{0, 5}},
            {"Print", {"header", &p.header}},
            {"Print", {"footer", &p.footer}},
            {"Print", {"marginLeft", &p.marginLeft}, IntRange{0, 99}},
            {"Print", {"marginTop", &p.marginTop}, IntRange{0, 99}},
            {"Print", {"marginRight", &p.marginRight}, IntRange{0, 99}},
            {"Print", {"marginBottom", &p.marginBottom}, IntRange{0, 99}},
            {"Print", {"printLineNo", &p.printLineNo}},
            {"Print", {"printLineWrap", &p.printLineWrap}},
            {"Print", {"printHeader", &p.printHeader}},
            {"Print", {"printFooter", &p.printFooter}},
            {"Print", {"drawLine", &p.drawLine}}};
}

void AppSettings::ReadPrint(const TiXmlElement* root)
{
    PrintSettings defaults;
    ReadEntries(root, PrintEntries(print), PrintEntries(defaults));
}

void AppSettings::WritePrint(TiXmlElement* root)
{
    WriteEntries(root, PrintEntries(print));
}
