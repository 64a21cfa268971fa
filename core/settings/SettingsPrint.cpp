// Reading and writing the "Print" section.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

namespace {

std::vector<Xml::Field> PrintFields(PrintSettings& p)
{
    return {{"colorMode", &p.colorMode},     {"header", &p.header},           {"footer", &p.footer},
            {"marginLeft", &p.marginLeft},   {"marginTop", &p.marginTop},     {"marginRight", &p.marginRight},
            {"marginBottom", &p.marginBottom}, {"printLineNo", &p.printLineNo}, {"printLineWrap", &p.printLineWrap},
            {"printHeader", &p.printHeader}, {"printFooter", &p.printFooter}, {"drawLine", &p.drawLine}};
}

} // namespace

void AppSettings::ReadPrint(const TiXmlElement* root)
{
    Xml::ReadFields(root->FirstChildElement("Print"), PrintFields(print));
}

void AppSettings::WritePrint(TiXmlElement* root)
{
    Xml::WriteFields(root->FirstChildElement("Print"), PrintFields(print));
}
