// The print settings ("Print" of config.xml).
#pragma once

#include "core/settings/SettingsEntry.h"

#include <QString>
#include <vector>

struct PrintSettings {
    int marginLeft = 10;
    int marginTop = 10;
    int marginRight = 10;
    int marginBottom = 10;
    QString header = QStringLiteral("%f");
    QString footer = QStringLiteral("Page %p of %P");
    QString printingPath;       // the document being printed; not stored
    int colorMode = 0;
    bool printLineNo = false;
    bool printLineWrap = false;
    bool printHeader = true;
    bool printFooter = true;
    bool drawLine = true;
};

// The "Print" attributes, each bound to its member of p, with the values it may take.
std::vector<SettingsEntry> PrintEntries(PrintSettings& p);
