// Saved macros in the "Macros" section: one "Macro" per macro, one "Step" per step.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

void MacroInfo::ReadXml(const TiXmlElement* macro)
{
    if (!macro)
        return;
    commandId = Xml::GetAttributeInt(macro, "id");
    name = Xml::GetAttributeString(macro, "name");
    steps.clear();
    Xml::ForEachChild(macro, "Step", [&](const TiXmlElement* element) {
        MacroStep step;
        step.message = Xml::GetAttributeInt(element, "message");
        step.wParam = Xml::GetAttributeBytes(element, "wparam");
        step.lParam = Xml::GetAttributeBytes(element, "lparam");
        steps.push_back(std::move(step));
    });
}

void MacroInfo::WriteXml(TiXmlElement* macro) const
{
    if (!macro)
        return;
    Xml::SetAttributeUInt(macro, "id", static_cast<quint32>(commandId));
    Xml::SetAttributeString(macro, "name", name);
    for (const MacroStep& step : steps) {
        TiXmlElement* element = Xml::AppendChild(macro, "Step");
        Xml::SetAttributeUInt(element, "message", static_cast<quint32>(step.message));
        Xml::SetAttributeBytes(element, "wparam", step.wParam);
        Xml::SetAttributeBytes(element, "lparam", step.lParam);
    }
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
