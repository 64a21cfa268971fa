// Menu entries that name a file: document templates ("Templates") and browsers ("Browsers").
#pragma once

#include "core/xml/XmlHelpers.h"

#include <QString>
#include <vector>

struct TemplateItem {
    QString menuText;
    QString templateFile;
};

struct BrowserItem {
    QString menuText;
    QString browserPath;
};

// A "Template" and a "Browser" element's attributes.
std::vector<Xml::Field> TemplateFields(TemplateItem& t);
std::vector<Xml::Field> BrowserFields(BrowserItem& b);
