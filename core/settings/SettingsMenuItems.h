// Menu entries that name a file: document templates ("Templates") and browsers ("Browsers").
#pragma once

#include <QString>

struct TemplateItem {
    QString menuText;
    QString templateFile;
};

struct BrowserItem {
    QString menuText;
    QString browserPath;
};
