// Reading and writing the "Templates" and "Browsers" sections.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

// Loads and saves the two lists of menu entries, each through one attribute table used in both
// directions. Template paths go through ExpandAppPath after reading, while browser paths stay as
// read.
std::vector<Xml::Field> TemplateFields(TemplateItem& t)
{
    return {{"menuText", &t.menuText}, {"templateFile", Xml::FileName{&t.templateFile}}};
}

std::vector<Xml::Field> BrowserFields(BrowserItem& b)
{
    return {{"menuText", &b.menuText}, {"browserPath", Xml::FileName{&b.browserPath}}};
}

void AppSettings::ReadTemplates(const TiXmlElement* root)
{
    // When ReadList reports false, the templates are left alone and not expanded a second time.
    if (!Xml::ReadList(root->FirstChildElement("Templates"), "Template", templates, TemplateFields))
        return;
    for (TemplateItem& item : templates)
        item.templateFile = ExpandAppPath(item.templateFile);
}

void AppSettings::WriteTemplates(TiXmlElement* root)
{
    Xml::WriteList(root->FirstChildElement("Templates"), "Template", templates, TemplateFields);
}

void AppSettings::ReadBrowsers(const TiXmlElement* root)
{
    // The result can be ignored because nothing has to be done to the browsers afterwards.
    Xml::ReadList(root->FirstChildElement("Browsers"), "Browser", browsers, BrowserFields);
}

void AppSettings::WriteBrowsers(TiXmlElement* root)
{
    Xml::WriteList(root->FirstChildElement("Browsers"), "Browser", browsers, BrowserFields);
}
