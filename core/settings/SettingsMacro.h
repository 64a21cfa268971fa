// Saved macros and their steps ("Macros" of config.xml).
#pragma once

#include "core/xml/XmlHelpers.h"

#include <QString>
#include <string>
#include <vector>

class TiXmlElement;

// One Scintilla message with its parameters as text (bytes as Scintilla handed them over).
struct MacroStep {
    int message = 0;
    std::string name;           // message name of a debug line; empty for recorded and stored steps
    std::string wParam;
    std::string lParam;
    int wParamKind = 0;
    int lParamKind = 0;
};

struct MacroInfo {
    QString name;
    int commandId = 0;          // 50321 to 50350 for a saved macro; 0 until one is given
    std::vector<MacroStep> steps;

    void AddStep(const MacroStep& step) { steps.push_back(step); }
    // Removes the steps; the name and the command id stay.
    void ClearSteps() { steps.clear(); }
    bool HasSteps() const { return !steps.empty(); }
    // The command id, given first when the macro has none: the highest saved-macro id that no macro of
    // the list carries; 0 when all are taken.
    int GetCommandId(const std::vector<MacroInfo>& saved);

    // Both take a "Macro" element and do nothing for null. Reading replaces the steps.
    void ReadXml(const TiXmlElement* macro);
    void WriteXml(TiXmlElement* macro) const;
};

// A "Macro" element's own attributes: "id" and "name".
std::vector<Xml::Field> MacroFields(MacroInfo& macro);
// A "Step" element's attributes: "message" and the parameters' bytes "wparam" and "lparam" (with
// "wparamBytes" and "lparamBytes" in hex beside bytes the file cannot hold as text).
std::vector<Xml::Field> MacroStepFields(MacroStep& step);
