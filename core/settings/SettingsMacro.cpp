// Saved macros in the "Macros" section: one "Macro" per macro, one "Step" per step.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

std::vector<Xml::Field> MacroFields(MacroInfo& macro)
{
    return {{"id", &macro.commandId}, {"name", &macro.name}};
}

std::vector<Xml::Field> MacroStepFields(MacroStep& step)
{
    return {{"message", &step.message}, {"wparam", &step.wParam}, {"lparam", &step.lParam}};
}

void MacroInfo::ReadXml(const TiXmlElement* macro)
{
    if (!macro)
        return;
    Xml::ReadFields(macro, MacroFields(*this));
    Xml::ReadList(macro, "Step", steps, MacroStepFields);
}

void MacroInfo::WriteXml(TiXmlElement* macro) const
{
    if (!macro)
        return;
    MacroInfo copy = *this; // the tables bind writable members
    Xml::WriteFields(macro, MacroFields(copy));
    Xml::WriteList(macro, "Step", copy.steps, MacroStepFields);
}

void AppSettings::ReadMacros(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("Macros");
    if (!section)
        return;
    savedMacros.clear();
    Xml::ForEachChild(section, "Macro", [&](const TiXmlElement* element) {
        MacroInfo macro;
        macro.ReadXml(element);
        savedMacros.push_back(std::move(macro));
    });
}

void AppSettings::WriteMacros(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("Macros");
    if (!section)
        return;
    Xml::RemoveChildren(section, "Macro");
    for (const MacroInfo& macro : savedMacros)
        macro.WriteXml(Xml::AppendChild(section, "Macro"));
}
