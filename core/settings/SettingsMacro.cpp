// Saved macros in the "Macros" section: one "Macro" per macro, one "Step" per step.
#include "core/settings/AppSettings.h"

#include "core/ids/CommandIds.h"
#include "core/util/Log.h"
#include "core/xml/XmlText.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>

namespace {

// A step's parameters are bytes. Those the file cannot hold as text (bytes that are not UTF-8, characters
// XML forbids) are written beside the text in hex as well, and reading takes the hex.
struct ByteParam {
    const char* hexAttribute;
    std::string MacroStep::*member;
};
constexpr ByteParam kByteParams[] = {{"wparamBytes", &MacroStep::wParam}, {"lparamBytes", &MacroStep::lParam}};

void ReadStep(const TiXmlElement* element, MacroStep& step)
{
    Xml::ReadFields(element, MacroStepFields(step));
    for (const ByteParam& param : kByteParams) {
        if (const char* hex = element->Attribute(param.hexAttribute))
            step.*param.member = QByteArray::fromHex(hex).toStdString();
    }
}

void WriteStep(TiXmlElement* element, MacroStep& step)
{
    Xml::WriteFields(element, MacroStepFields(step));
    for (const ByteParam& param : kByteParams) {
        const std::string& bytes = step.*param.member;
        if (!Xml::KeepsBytes(bytes))
            Xml::SetAttributeBytes(element, param.hexAttribute, QByteArray::fromStdString(bytes).toHex().toStdString());
    }
}

} // namespace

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
    steps.clear();
    Xml::ForEachChild(macro, "Step", [this](const TiXmlElement* element) {
        MacroStep step;
        ReadStep(element, step);
        steps.push_back(std::move(step));
    });
}

void MacroInfo::WriteXml(TiXmlElement* macro) const
{
    if (!macro)
        return;
    MacroInfo copy = *this; // the tables bind writable members
    Xml::WriteFields(macro, MacroFields(copy));
    Xml::RemoveChildren(macro, "Step");
    for (MacroStep& step : copy.steps)
        WriteStep(Xml::AppendChild(macro, "Step"), step);
}

int MacroInfo::GetCommandId(const std::vector<MacroInfo>& saved)
{
    if (commandId != 0)
        return commandId;
    for (int id = CommandRanges::SavedMacros.last; id >= CommandRanges::SavedMacros.first; --id) {
        const bool taken = std::any_of(saved.begin(), saved.end(), [id](const MacroInfo& m) { return m.commandId == id; });
        if (!taken) {
            commandId = id;
            break;
        }
    }
    return commandId;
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
    // An id outside the saved-macro range could take over another command; a repeated one would hide a
    // macro. Such macros get a free id when the Macro menu is built.
    std::set<int> used;
    for (MacroInfo& macro : savedMacros) {
        if (macro.commandId == 0)
            continue;
        if (!CommandRanges::SavedMacros.Contains(macro.commandId) || !used.insert(macro.commandId).second) {
            LogW(2, "Macro \"%ls\": command id %d is not a free saved-macro id; a new one is given",
                 qUtf16Printable(macro.name), macro.commandId);
            macro.commandId = 0;
        }
    }
}

void AppSettings::WriteMacros(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("Macros");
    if (!section)
        section = Xml::AppendChild(root, "Macros");
    Xml::RemoveChildren(section, "Macro");
    for (const MacroInfo& macro : savedMacros)
        macro.WriteXml(Xml::AppendChild(section, "Macro"));
}
