// One configured external tool ("ExternalTools" of config.xml).
#pragma once

#include <QString>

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
