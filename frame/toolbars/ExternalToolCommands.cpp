// External tool commands over the settings' tool list.
#include "frame/toolbars/ExternalToolCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/LoadedProject.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/StringHelpers.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/CommandRouter.h"
#include "frame/toolbars/MenuIcons.h"
#include "panels/ExternalTools/ExternalToolIcon.h"
#include "panels/ExternalTools/ExternalToolRun.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Fills the Tools menu with the configured external tools and runs them when their commands
// arrive. Building the menu settles a command id for a tool and puts its title and icon on the
// shared action of that id. The range handler goes the other way: it finds the tool by id in the
// settings' list, gathers the active document's path and caret place, and starts it.
constexpr int kMaxWordLength = 259;

bool IsToolItem(const QAction* item)
{
    const int id = item->data().toInt();
    return item->isSeparator() || (id >= CommandRanges::ExternalTools.first && id <= CommandRanges::ExternalTools.last);
}

} // namespace

void BuildToolsMenu(QMenuBar& bar, CommandActions& actions, MenuIcons& icons, std::vector<ExternalTool>& tools)
{
    QMenu* menu = nullptr;
    for (QAction* item : bar.actions()) {
        if (item->menu() != nullptr && item->text().remove(u'&') == QStringLiteral("Tools"))
            menu = item->menu();
    }
    if (menu == nullptr)
        return;
    // Works upwards from the end and stops at the first item that is neither a separator nor a
    // tool, so the fixed items above stay and a rebuild does not pile up old entries.
    while (!menu->actions().isEmpty() && IsToolItem(menu->actions().constLast()))
        menu->removeAction(menu->actions().constLast());
    for (ExternalTool& tool : tools) {
        if (&tool == &tools.front())
            menu->addSeparator();
        const int id = AssignToolCommandId(tool, tools);
        // Id 0 means that the tool got no command, so it has no menu item.
        if (id == 0)
            continue;
        QAction* action = actions.Action(id);
        action->setText(UserMenuCaption(tool.title));
        icons.AddMenuIcon(id, ExternalToolIcon(tool));
        menu->addAction(action);
    }
}

ToolContext ActiveToolContext(const CommandViews& views)
{
    ToolContext context;
    CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
    CTextEditView* view = views.ActiveText();
    // Without both a document and a text view the context goes back as constructed; valid is set
    // only below.
    if (doc == nullptr || view == nullptr)
        return context;
    context.valid = true;
    context.path = doc->GetPathName();
    context.projectFolder = LoadedProject::Folder();
    context.word = view->GetWordAtCaret(kMaxWordLength);
    context.column = view->FileColumnOf(view->GetCaret());
    context.line = view->FileLineOf(view->GetCurrentLine());
    return context;
}

void RegisterExternalToolCommands(CommandRouter& router, const CommandViews& views)
{
    // The list is read when a command arrives, so edited tools need no new registration. An id
    // without a tool starts nothing and still returns 1.
    router.SetRangeHandler(CommandRanges::ExternalTools, [views](int id) {
        for (const ExternalTool& tool : Settings->externalTools) {
            if (tool.id == id) {
                StartExternalTool(tool, ActiveToolContext(views));
                break;
            }
        }
        return 1;
    });
}
