// The Keyboard page.
#include "options/pages/OptionPageKeyboard.h"

#include "controls/IconButton.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/OptionsPageIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "core/settings/ShortcutList.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "core/util/WindowHelpers.h"
#include "options/pages/MainMenuCaption.h"
#include "options/pages/MyHotKey.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/WndBase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Accelerators;

namespace {

// Lets the user browse commands by menu and change their shortcuts. Picking a main menu fills the
// second tree, and picking a command there shows its key and description. Assign, Remove, Default
// and ResetAll work directly on the list from CurrentList and announce it at once; Apply then
// writes that list to Settings as text. The tree items carry the command number in UserRole and
// the help text in the role after it. This constant marks an action that opens a submenu; being
// above the range of a positive int, it cannot equal a real command number.
constexpr unsigned kSubMenuId = 0xFFFFFFFF;
// The main-menus entry that lists the commands without a menu item.
constexpr int kOtherCommands = -1;

// Gives kSubMenuId for an action with a submenu, its number for a command, and 0 when the action's
// data is missing, not a number or not positive.
unsigned CommandOf(const QAction* action)
{
    if (action->menu() != nullptr)
        return kSubMenuId;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok && id > 0 ? static_cast<unsigned>(id) : 0;
}

// The item of the command in the menu or its submenus; the menu holds its items without owning them.
const QAction* FindMenuAction(const QMenu& menu, unsigned id)
{
    for (const QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            // A submenu without the command does not end the search; the loop goes on with the
            // items after it.
            if (const QAction* found = FindMenuAction(*action->menu(), id))
                return found;
        } else if (!action->isSeparator() && CommandOf(action) == id) {
            return action;
        }
    }
    return nullptr;
}

// Room of a picture's size, so that captions without a picture line up with those that have one.
QIcon BlankPicture()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// The picture the window shows for the command (on a toolbar or in a popup), else the blank one.
QIcon PictureOf(const QList<QAction*>& actions, unsigned id)
{
    for (const QAction* action : actions) {
        // Several actions may stand for the same command, so one without a picture is passed over
        // in favour of a later one that has it.
        if (!action->isSeparator() && CommandOf(action) == id && !action->icon().isNull())
            return action->icon();
    }
    return BlankPicture();
}

} // namespace

// Appends to the list without clearing it, which lets FillOtherCommands gather several menus into
// one list. With recurse, a submenu's commands take the place of its own entry, in menu order. A
// command found in two places is listed twice.
void CollectMenuCommands(const QMenu& menu, std::vector<CMenuItemInfo>& list, bool recurse)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const unsigned id = CommandOf(action);
        if (recurse && action->menu() != nullptr) {
            CollectMenuCommands(*action->menu(), list, true);
            continue;
        }
        // Drops numbers up to 1000, and with them the 0 of an action without a command. Without
        // recurse a submenu passes this test through kSubMenuId and is listed as a single entry.
        if (id > 1000)
            list.push_back({id, StripMenuText(action->text())});
    }
}

COptionPageKeyboard::COptionPageKeyboard() : OptionPage("Keyboard", {OptionsPageKeyboard, 0, 9}) {}

void COptionPageKeyboard::CreateControls(QWidget* page)
{
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Main Menus:"), page), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Sub Menus:"), page), 0, 1);
    m_mainMenus = new QTreeWidget(page);
    Win32xx::SetDlgCtrlID(m_mainMenus, kMainMenusId);
    m_subMenus = new QTreeWidget(page);
    Win32xx::SetDlgCtrlID(m_subMenus, kSubMenusId);
    for (QTreeWidget* tree : {m_mainMenus, m_subMenus}) {
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
    }
    m_mainMenus->setMaximumWidth(160);
    layout->addWidget(m_mainMenus, 1, 0);
    layout->addWidget(m_subMenus, 1, 1);

    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("Hot Key:"), page));
    m_hotKey = new CMyHotKey(page);
    Win32xx::SetDlgCtrlID(m_hotKey, kHotKeyId);
    keyRow->addWidget(m_hotKey, 1);
    const IconButtonRow buttons[] = {
        {kAssignId, "Assign", ButtonIcon::kAdd}, {kRemoveId, "Remove", ButtonIcon::kDelete}, {kDefaultId, "Default", 275}, {kResetAllId, "Reset All", 276}};
    for (const auto& [id, text, icon] : buttons) {
        auto* button = CIconButton::Create(page, id, QString::fromLatin1(text), icon);
        keyRow->addWidget(button);
        // The number is copied into the handler, since the loop variable is gone by the time a
        // button is clicked.
        QObject::connect(button, &QPushButton::clicked, page, [this, id = id] {
            switch (id) {
            case kAssignId: Assign(); break;
            case kRemoveId: Remove(); break;
            case kDefaultId: Default(); break;
            default: ResetAll(); break;
            }
        });
    }
    layout->addLayout(keyRow, 2, 0, 1, 2);
    auto* group = new QGroupBox(QStringLiteral("Description"), page);
    auto* groupLayout = new QVBoxLayout(group);
    m_description = new QLabel(group);
    Win32xx::SetDlgCtrlID(m_description, kDescriptionId);
    m_description->setWordWrap(true);
    groupLayout->addWidget(m_description);
    layout->addWidget(group, 3, 0, 1, 2);

    // Connected before Load fills the tree, so selecting the first main menu there also fills the
    // second tree. Clearing the tree can report a null item, which is ignored.
    QObject::connect(m_mainMenus, &QTreeWidget::currentItemChanged, page, [this](QTreeWidgetItem* item) {
        const QMenuBar* bar = MenuBar();
        if (item == nullptr || bar == nullptr)
            return;
        const QList<QAction*> tops = bar->actions();
        // The stored position is checked against the bar as it is now, because the bar may have
        // changed since the tree was filled.
        const qsizetype position = item->data(0, Qt::UserRole).toInt();
        if (position == kOtherCommands)
            FillOtherCommands(*bar);
        else if (position >= 0 && position < tops.size())
            FillSubMenus(tops[position]->menu());
    });
    QObject::connect(m_subMenus, &QTreeWidget::currentItemChanged, page, [this](QTreeWidgetItem* item) {
        if (item == nullptr)
            return;
        const unsigned command = SelectedCommand();
        ShowHotKey(command);
        const QString tip = item->data(0, Qt::UserRole + 1).toString();
        // A command without help text is described by its caption.
        m_description->setText(tip.isEmpty() ? item->text(0).left(80) : tip);
    });
}

void COptionPageKeyboard::Load()
{
    FillMainMenus();
}

// Looks the bar up afresh on each call rather than keeping a pointer to it. Gives null when there
// is no main window or it has no menu bar, and callers must check for that.
QMenuBar* COptionPageKeyboard::MenuBar() const
{
    return MainWindowHandle != nullptr ? MainWindowHandle->findChild<QMenuBar*>() : nullptr;
}

// Lists the top-level menus and then the entry for commands outside them. Without a menu bar the
// tree stays empty, with no entry for other commands either.
void COptionPageKeyboard::FillMainMenus()
{
    m_mainMenus->clear();
    const QMenuBar* bar = MenuBar();
    if (bar == nullptr)
        return;
    const QList<QAction*> tops = bar->actions();
    for (qsizetype i = 0; i < tops.size(); ++i) {
        if (tops[i]->menu() == nullptr || tops[i]->isSeparator())
            continue;
        auto* item = new QTreeWidgetItem(m_mainMenus, {StripMenuText(tops[i]->text()).left(80)});
        // Keeps the position on the bar, not the row in the tree, as the two drift apart once an
        // action is skipped: with a separator at position 1, the menu at position 2 is shown in
        // row 1.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    auto* other = new QTreeWidgetItem(m_mainMenus, {QStringLiteral("Other Commands")});
    other->setData(0, Qt::UserRole, kOtherCommands);
    if (m_mainMenus->topLevelItemCount() > 0)
        m_mainMenus->setCurrentItem(m_mainMenus->topLevelItem(0));
}

// Shows the commands of a menu and its submenus as one flat list. A null menu leaves the list
// empty.
void COptionPageKeyboard::FillSubMenus(const QMenu* menu)
{
    m_subMenus->clear();
    if (menu == nullptr)
        return;
    std::vector<CMenuItemInfo> commands;
    CollectMenuCommands(*menu, commands, true);
    std::vector<QAction*> actions;
    for (const CMenuItemInfo& info : commands) {
        auto* item = new QTreeWidgetItem(m_subMenus, {info.caption.left(80)});
        item->setData(0, Qt::UserRole, info.id);
        const QAction* action = FindMenuAction(*menu, info.id);
        item->setIcon(0, action != nullptr && !action->icon().isNull() ? action->icon() : BlankPicture());
        if (action != nullptr)
            item->setData(0, Qt::UserRole + 1, action->statusTip());
    }
    // Selecting the first command runs the handler that shows its shortcut and description.
    if (m_subMenus->topLevelItemCount() > 0)
        m_subMenus->setCurrentItem(m_subMenus->topLevelItem(0));
}

// Gathers the commands of every menu on the bar first, then lists the rows of the command table
// that are not among them, so these can be given shortcuts too.
void COptionPageKeyboard::FillOtherCommands(const QMenuBar& bar)
{
    m_subMenus->clear();
    std::vector<CMenuItemInfo> inMenus;
    // Searches all actions below the main window, since these commands have no menu item to take a
    // picture from.
    const QList<QAction*> shownActions = MainWindowHandle != nullptr ? MainWindowHandle->findChildren<QAction*>() : QList<QAction*>();
    for (const QAction* top : bar.actions()) {
        if (top->menu() != nullptr)
            CollectMenuCommands(*top->menu(), inMenus, true);
    }
    for (const CommandInfo& row : CommandTable()) {
        const auto id = static_cast<unsigned>(row.id);
        // The quick search box is a control on the toolbar, not a command.
        if (id <= 1000 || row.id == CommandId::QuickSearchBox ||
            std::any_of(inMenus.begin(), inMenus.end(), [id](const CMenuItemInfo& m) { return m.id == id; }))
            continue;
        // The caption says where the command is offered, as the main menus' entries say by their menu.
        QString caption = QString::fromStdString(CommandPopupCaption(row.id));
        // The place goes in front before the caption is cut to 80 characters, so a long caption
        // loses its end and not its place.
        if (row.place != nullptr)
            caption = QString::fromUtf8(row.place) + QStringLiteral(" > ") + caption;
        auto* item = new QTreeWidgetItem(m_subMenus, {caption.left(80)});
        item->setData(0, Qt::UserRole, id);
        item->setData(0, Qt::UserRole + 1, row.help != nullptr ? QString::fromUtf8(row.help) : QString());
        item->setIcon(0, PictureOf(shownActions, id));
    }
    if (m_subMenus->topLevelItemCount() > 0)
        m_subMenus->setCurrentItem(m_subMenus->topLevelItem(0));
}

// Gives 0 when nothing is selected; Assign relies on this to do nothing.
unsigned COptionPageKeyboard::SelectedCommand() const
{
    const QTreeWidgetItem* item = m_subMenus->currentItem();
    return item != nullptr ? item->data(0, Qt::UserRole).toUInt() : 0;
}

// Reads the key from the current list each time, so calling it after a change, or after a refused
// one, brings the field back in line with the list.
void COptionPageKeyboard::ShowHotKey(unsigned command)
{
    const std::optional<AccelEntry> entry = FindShortcut(CurrentList(), static_cast<quint16>(command));
    m_hotKey->setText(entry ? FormatShortcutText(*entry, false) : QStringLiteral("None"));
}

// Looks for another command that holds the key. The selected command's own entry does not count,
// so assigning it the same key again raises no question. A true result may mean that the other
// command has just lost its key, so the caller should go on to set the new one.
bool COptionPageKeyboard::ConfirmHotKey(quint16 word)
{
    const unsigned selected = SelectedCommand();
    std::vector<AccelEntry>& list = CurrentList();
    const auto taken = std::find_if(list.begin(), list.end(), [&](const AccelEntry& e) {
        return AccelToHotKeyWord(e) == word && e.command != selected;
    });
    if (taken == list.end())
        return true;
    // Prefers the caption from the main menu and falls back to the command's own for one that is
    // not found there.
    QString caption = MainMenuCaption(taken->command);
    if (caption.isEmpty())
        caption = QString::fromStdString(CommandPopupCaption(taken->command));
    if (ShowMessage(MessageQuestion, "The hotkey has been assigned to \"%ls\";\n do you want to change it?",
                    qUtf16Printable(caption)) != Platform::IdYes)
        return false;
    // The iterator was found before the question was asked, so nothing may alter the list between
    // the search and this line.
    list.erase(taken);
    return true;
}

// To be called after the list has changed, so that whoever listens reads the new keys.
void COptionPageKeyboard::ApplyAccelerators()
{
    AnnounceSettingsChanged(SettingsSection::Keyboard);
}

// Gives the key in the field to the selected command, once any other holder has been dealt with.
void COptionPageKeyboard::Assign()
{
    const unsigned command = SelectedCommand();
    if (command == 0)
        return;
    const quint16 word = m_hotKey->GetHotKey();
    if (!ConfirmHotKey(word)) {
        // The user kept the other command's key, so the field goes back to the shortcut this
        // command really has.
        ShowHotKey(command);
        return;
    }
    MarkChanged();
    SetShortcut(CurrentList(), HotKeyWordToAccel(word, static_cast<quint16>(command)));
    ApplyAccelerators();
}

void COptionPageKeyboard::Remove()
{
    const unsigned command = SelectedCommand();
    MarkChanged();
    RemoveShortcut(CurrentList(), static_cast<quint16>(command));
    // Comes after the removal, so the field is filled from the shortened list.
    ShowHotKey(command);
    ApplyAccelerators();
}

void COptionPageKeyboard::Default()
{
    const auto command = static_cast<quint16>(SelectedCommand());
    MarkChanged();
    AccelEntry none;
    none.command = command;
    // A command with no default shortcut is set to an entry that carries its number but no key of
    // its own.
    SetShortcut(CurrentList(), FindShortcut(DefaultList(), command).value_or(none));
    ShowHotKey(command);
    ApplyAccelerators();
}

void COptionPageKeyboard::ResetAll()
{
    MarkChanged();
    // Copies the whole default list over the current one, so changes to every command are
    // replaced, not just those to the selected one. The selection stays, and its key is shown
    // anew.
    CurrentList() = DefaultList();
    ShowHotKey(SelectedCommand());
    ApplyAccelerators();
}

void COptionPageKeyboard::Apply()
{
    // The text is rewritten only after a change, so opening the page and pressing OK leaves the
    // stored text as it was.
    if (HasChanges())
        Settings->keyboardText = FormatKeyboardText(CurrentList());
}
