// The template drop-down of the New button.
#include "frame/commands/TemplateCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/SettingsMenuItems.h"
#include "core/textview/TextEditView.h"
#include "core/util/StringHelpers.h"
#include "frame/documents/DocumentManager.h"

#include <QMenu>

// Turns a list of templates into menu items and an item's id back into a new document. Both
// directions use the template's index in the list, so NewFromTemplate needs the same list, in the
// same order, that filled the menu. Items are added after those the menu already has.
void FillTemplateMenu(QMenu* menu, const std::vector<TemplateItem>& templates, const std::function<void(int)>& open)
{
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const int id = CommandRanges::kTemplateMenuFirst + static_cast<int>(i);
        QAction* item = menu->addAction(UserMenuCaption(templates[i].menuText));
        item->setData(id);
        // The lambda holds its own copy of open, and the connection ends with the menu.
        QObject::connect(item, &QAction::triggered, menu, [open, id] { open(id); });
    }
}

bool NewFromTemplate(const TemplateHost& host, const std::vector<TemplateItem>& templates, int id)
{
    // Undoes the numbering of the menu: 50403 - 50401 gives index 2, the third template.
    const int index = id - CommandRanges::kTemplateMenuFirst;
    if (index < 0 || static_cast<std::size_t>(index) >= templates.size() || host.docs == nullptr)
        return false;
    OpenFileRequest request;
    request.path = templates[static_cast<std::size_t>(index)].templateFile;
    request.mode = OpenDecide;
    request.untitledCopy = true;
    if (host.docs->OpenFile(request) != 1)
        return false;
    CTextEditView* view = host.activeText ? host.activeText() : nullptr;
    if (view == nullptr)
        return false;
    // From the top: a caret restored further down would miss the marker.
    const ScintillaCalls calls = view->Calls();
    // A view into the editor's own buffer, not a copy, so the search has to finish before anything
    // changes the text.
    const QByteArrayView text(calls.CharacterPointer(), static_cast<qsizetype>(calls.Length()));
    const qsizetype marker = text.indexOf("$0");
    // The marker is two bytes long: found at 5, it is selected from 5 to 7, and the first typed
    // character replaces it.
    if (marker >= 0)
        calls.SetSel(marker, marker + 2);
    else
        calls.GotoPos(0);
    return true;
}
