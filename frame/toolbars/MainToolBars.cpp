// The main window's toolbars over the shared command actions.
#include "frame/toolbars/MainToolBars.h"

#include "controls/MyToolBar.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/util/StringHelpers.h"
#include "frame/commands/CommandActions.h"
#include "frame/toolbars/CommandImages.h"
#include "frame/toolbars/ExternalToolCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>
#include <QToolButton>

namespace {

using namespace CommandId;

// The buttons whose arrow opens a menu.
constexpr int kDropDownButtons[] = {New, ToggleCurrentFold};

// Creates the four toolbars and fills two of them: the main one from a list of command ids, the
// external one from the tool list. The setting's text is parsed into ids, with the default list as
// fallback, and an id then becomes a separator, the find box or a shared action's button.
// Drop-down fillers are kept by id, apart from the buttons, because refilling the bar makes new
// buttons that need their menus attached again.
const char* const kBarNames[] = {"MainToolbar", "HtmlToolbar", "BrowserToolbar", "ExternalToolsToolbar"};
// Names and titles are indexed by Bar, so both arrays must keep the order of that enum.
const char* const kBarTitles[] = {"Main Toolbar", "HTML Toolbar", "Browser Toolbar", "External Toolbar"};

} // namespace

MainToolBars::MainToolBars(QMainWindow* window, CommandActions& actions)
    : QObject(window), m_window(window), m_actions(actions)
{
    for (int bar = 0; bar < BarCount; ++bar) {
        auto* toolbar = new CMyToolBar(window);
        // The dock layout is saved by these names.
        toolbar->setObjectName(QString::fromLatin1(kBarNames[bar]));
        toolbar->setWindowTitle(QString::fromLatin1(kBarTitles[bar]));
        window->addToolBar(Qt::TopToolBarArea, toolbar);
        toolbar->Attach();
        m_bars[static_cast<std::size_t>(bar)] = toolbar;
    }
    // The fold levels drop down from Toggle Fold.
    SetDropDownMenu(ToggleCurrentFold, [this](QMenu* menu) {
        menu->addAction(m_actions.Action(FoldNone));
        menu->addSeparator();
        // Relies on FoldLevel1 to FoldLevel6 being consecutive ids.
        for (int id = FoldLevel1; id <= FoldLevel6; ++id)
            menu->addAction(m_actions.Action(id));
    });
}

// For example "40128; 0;;abc;70000" gives 40128 and 0: the empty piece is dropped by the split,
// "abc" is no number, and 70000 lies above 0xFFFF (65535).
std::vector<int> MainToolBars::ParseToolbarText(const QString& text)
{
    std::vector<int> ids;
    for (const QString& piece : text.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (ok && id >= 0 && id <= 0xFFFF)
            ids.push_back(id);
    }
    return ids;
}

std::span<const int> MainToolBars::DefaultToolbar()
{
    return DefaultToolbarIds();
}

void MainToolBars::SetupToolBar(const QString& toolbarText)
{
    std::vector<int> ids = ParseToolbarText(toolbarText);
    // A fresh configuration holds no list: the bar shows the default buttons, as the Toolbar page does.
    if (ids.empty())
        ids.assign(DefaultToolbar().begin(), DefaultToolbar().end());
    FillMainToolbar(ids);
}

void MainToolBars::FillMainToolbar(const std::vector<int>& ids)
{
    if (ids.empty())
        return;
    CMyToolBar* bar = GetToolBar(MainBar);
    // The box goes with its place on the bar.
    delete m_findBoxAction;
    // Both pointers must be cleared here, as the new list may hold no find box and FindBox() would
    // then return a destroyed widget.
    m_findBoxAction = nullptr;
    m_findBox = nullptr;
    bar->clear();
    for (int id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        // Without a factory the id falls through and gets an ordinary button.
        if (id == QuickSearchBox && m_findBoxFactory) {
            m_findBox = m_findBoxFactory(bar);
            m_findBox->setFixedWidth(kFindBoxWidth);
            m_findBoxAction = bar->addWidget(m_findBox);
            continue;
        }
        QAction* action = m_actions.Action(id);
        DecorateCommandAction(action);
        bar->addAction(action);
        if (std::find(std::begin(kDropDownButtons), std::end(kDropDownButtons), id) != std::end(kDropDownButtons))
            MakeDropDown(id);
    }
}

// The reverse of FillMainToolbar. The find box is recognised by its action's address, because
// addWidget makes that action and it carries no command id; the other ids come from the action's
// data.
std::vector<int> MainToolBars::MainToolbarIds() const
{
    std::vector<int> ids;
    const CMyToolBar* bar = GetToolBar(MainBar);
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            ids.push_back(0);
        else if (action == m_findBoxAction)
            ids.push_back(QuickSearchBox);
        else
            ids.push_back(action->data().toInt());
    }
    return ids;
}

void MainToolBars::SetupExternalToolsToolbar(const std::vector<ExternalTool>& tools)
{
    CMyToolBar* bar = GetToolBar(ExternalToolsBar);
    bar->clear();
    for (const ExternalTool& tool : tools) {
        // Ids are not assigned here, unlike in BuildToolsMenu, so a tool without one gets a button
        // only when the bar is filled again after it has received an id.
        if (tool.id < CommandRanges::ExternalTools.first || tool.id > CommandRanges::ExternalTools.last)
            continue;
        QAction* action = m_actions.Action(tool.id);
        action->setText(UserMenuCaption(tool.title));  // the same action is the Tools menu's item
        action->setToolTip(tool.title);
        action->setIcon(ExternalToolIcon(tool));
        bar->addAction(action);
    }
}

void MainToolBars::ApplyToolbarVisibility(bool showMain, bool showHtml, bool showWeb, bool showExtTools, bool locked)
{
    // In the order of Bar, since the loop uses the bar number as index.
    const bool shown[] = {showMain, showHtml, showWeb, showExtTools};
    for (int bar = 0; bar < BarCount; ++bar) {
        CMyToolBar* toolbar = GetToolBar(bar);
        // Emptiness is tested at this moment, so a bar that is filled later needs another call
        // before it appears.
        toolbar->setVisible(shown[bar] && !toolbar->actions().isEmpty());
        toolbar->setMovable(bar != MainBar && !locked);
    }
}

void MainToolBars::SetDropDownMenu(int id, MenuFiller filler)
{
    m_dropDowns[id] = std::move(filler);
    // The constructor's call comes before any button is placed; the filler then waits in the map
    // until FillMainToolbar adds the button.
    if (GetToolBar(MainBar)->GetAction(id) != nullptr)
        MakeDropDown(id);
}

void MainToolBars::MakeDropDown(int id)
{
    CMyToolBar* bar = GetToolBar(MainBar);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(m_actions.Action(id)));
    if (button == nullptr)
        return;
    // A click on the button itself still runs the command; only the arrow part opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    QMenu* menu = button->menu();
    // An existing menu is kept, so a second call does not connect the filler twice. The menu
    // belongs to the button and goes with it.
    if (menu == nullptr) {
        menu = new QMenu(button);
        button->setMenu(menu);
        connect(menu, &QMenu::aboutToShow, this, [this, menu, id] {
            menu->clear();
            // The filler is looked up at each opening, so one replaced through SetDropDownMenu
            // takes effect without touching the button.
            if (const auto it = m_dropDowns.find(id); it != m_dropDowns.end() && it->second)
                it->second(menu);
        });
    }
}
