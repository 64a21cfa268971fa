// New documents from templates: the New button's drop-down lists them, a choice opens one untitled.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class CTextEditView;
class DocumentManager;
class QMenu;
struct TemplateItem;

// One item per template, in list order, with the id 50401 + its index; chosen calls open with the id.
void FillTemplateMenu(QMenu* menu, const std::vector<TemplateItem>& templates, const std::function<void(int)>& open);

struct TemplateHost {
    DocumentManager* docs = nullptr;
    std::function<CTextEditView*()> activeText;
};

// Opens the template as an untitled copy ("Untitled_<n>" with the template's extension, language,
// character set and line ends) with its "$0" marker selected; the template file itself stays as it is.
// False for an id beyond the list or a template that cannot be opened (the user is told).
bool NewFromTemplate(const TemplateHost& host, const std::vector<TemplateItem>& templates, int id);
