// Reading and writing the "ExternalTools" section; "%AppPath%" in a tool's paths is expanded on reading.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

// Loads and saves the external tools through one table of attributes, used in both directions.
// After a successful read the program and icon paths are expanded in place, so later users of the
// list see the expanded text, and writing starts from those same members.
std::vector<Xml::Field> ToolFields(ExternalTool& t)
{
    return {{"id", &t.id},
            {"title", &t.title},
            {"initDir", Xml::FileName{&t.initDir}},
            {"cmdLine", Xml::FileName{&t.cmdLine}},
            {"parameter", &t.parameter},
            {"icon", Xml::FileName{&t.icon}},
            {"showOutput", &t.showOutput},
            {"showWindow", &t.showWindow}};
}

void AppSettings::ReadExternalTools(const TiXmlElement* root)
{
    if (!Xml::ReadList(root->FirstChildElement("ExternalTools"), "ExternalTool", externalTools, ToolFields))
        return;
    for (ExternalTool& tool : externalTools) {
        // Only these two members are expanded; initDir and parameter keep the text as read.
        tool.cmdLine = ExpandAppPath(tool.cmdLine);
        tool.icon = ExpandAppPath(tool.icon);
    }
}

void AppSettings::WriteExternalTools(TiXmlElement* root)
{
    Xml::WriteList(root->FirstChildElement("ExternalTools"), "ExternalTool", externalTools, ToolFields);
}
