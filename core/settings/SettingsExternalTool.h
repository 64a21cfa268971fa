// One configured external tool ("ExternalTools" of config.xml).
#pragma once

#include "core/xml/XmlHelpers.h"

#include <QString>
#include <vector>

struct ExternalTool {
    int id = 0;             // command id 50301 to 50320; 0 while the tool has none
    QString title;
    QString initDir;
    QString cmdLine;
    QString parameter;
    QString icon;
    int showOutput = 0;
    int showWindow = 0;
    int waitForExit = 0;    // not stored
};

// An "ExternalTool" element's attributes; the folder, the program and the icon are file names.
std::vector<Xml::Field> ToolFields(ExternalTool& t);
