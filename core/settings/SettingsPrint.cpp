// Reading and writing the "Print" section.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

std::vector<SettingsEntry> PrintEntries(PrintSettings& p)
{
    return {{"Print", {"colorMode", &p.colorMode}, IntRange{0, 5}},
            {"Print", {"header", &p.header}},
            {"Print", {"footer", &p.footer}},
            {"Print", {"marginLeft", &p.marginLeft}},
            {"Print", {"marginTop", &p.marginTop}},
            {"Print", {"marginRight", &p.marginRight}},
            {"Print", {"marginBottom", &p.marginBottom}},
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
