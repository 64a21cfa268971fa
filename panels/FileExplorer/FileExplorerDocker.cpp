// The File Explorer's container, toolbar and docker.
#include "panels/FileExplorer/FileExplorerDocker.h"

#include "core/ids/CommandIds.h"
#include "core/settings/SettingsExplorer.h"

#include <QStyle>

namespace {

// Puts the explorer view into a dock container and builds its toolbar from a table. SetupToolBar
// creates the buttons and then hands the bar to the dialog, which from there on sets their states.
// Commands reach the dialog through the container's OnCommand, and a button's drop-down arrow
// through the docker's OnNotify.
struct ToolButton {
    int id;
    const char* text;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
};

// The table's order is the order on the bar. An entry with id 0 separates groups and has no text
// or icon name.
const ToolButton kButtons[] = {
    {CommandId::ExplorerBackward, "Backward", "go-previous", QStyle::SP_ArrowBack},
    {0, nullptr, nullptr, QStyle::SP_CustomBase},
    {CommandId::ExplorerUserFolder, "User Folder", "user-home", QStyle::SP_DirHomeIcon},
    {CommandId::ExplorerLocateFile, "Locate File", "edit-find", QStyle::SP_FileDialogContentsView},
    {0, nullptr, nullptr, QStyle::SP_CustomBase},
    {CommandId::ExplorerRefresh, "Refresh", "view-refresh", QStyle::SP_BrowserReload},
    {CommandId::ExplorerListRecursive, "All Files Below the Folder", "view-list-tree", QStyle::SP_FileDialogListView},
    {CommandId::ExplorerPanelLayout, "Panel Layout", "view-split-left-right", QStyle::SP_TitleBarNormalButton},
    {CommandId::ExplorerShowHiddenFiles, "Show Hidden File", "view-hidden", QStyle::SP_FileDialogDetailedView},
};

} // namespace

CFileExplorerDockContainer::CFileExplorerDockContainer(ExplorerLayout& layout, ExplorerHost host)
    : m_dialog(layout, std::move(host))
{
    const QString caption = QStringLiteral("File Explorer");
    SetTabText(caption);
    SetDockCaption(caption);
    SetTabIcon(kTabIcon);
    SetView(&m_dialog);
}

void CFileExplorerDockContainer::SetupToolBar()
{
    CMyToolBar& bar = GetToolBar();
    for (const ToolButton& button : kButtons) {
        QAction* action = bar.AddButton(button.id);
        // Leaves before the texts are read, as a separator's are null.
        if (button.id == 0 || action == nullptr)
            continue;
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(button.themeIcon), style()->standardIcon(button.fallback)));
        action->setText(QString::fromLatin1(button.text));
        action->setToolTip(action->text());
        // These three show a state that stays on or off; the others act once.
        const bool toggles = button.id == CommandId::ExplorerListRecursive || button.id == CommandId::ExplorerPanelLayout
            || button.id == CommandId::ExplorerShowHiddenFiles;
        action->setCheckable(toggles);
    }
    bar.SetButtonStyle(CommandId::ExplorerBackward, Win32xx::BTNS_DROPDOWN);
    bar.SetButtonStyle(CommandId::ExplorerUserFolder, Win32xx::BTNS_DROPDOWN);
    // Last, because SetToolBar sets the state of buttons that must exist by then.
    m_dialog.SetToolBar(&bar);
}

bool CFileExplorerDockContainer::OnCommand(int id, int code)
{
    // The dialog is asked first; the base class gets only the ids it declines.
    return m_dialog.OnCommand(id) || CMyDockContainer::OnCommand(id, code);
}

CFileExplorerDocker::CFileExplorerDocker(ExplorerLayout& layout, ExplorerHost host)
    : m_container(layout, std::move(host))
{
    SetView(m_container);
    Create();
}

intptr_t CFileExplorerDocker::OnNotify(quintptr wParam, Win32xx::NotifyHeader* header)
{
    if (header != nullptr && header->code == Win32xx::TBN_DROPDOWN) {
        const auto* drop = static_cast<const Win32xx::ToolBarNotify*>(header);
        CMyToolBar& bar = m_container.GetToolBar();
        // The rectangle is in the bar's own coordinates, so its lower left corner is mapped to the
        // screen and the menu opens beneath the button.
        const QRect button = drop->rcButton != nullptr ? *drop->rcButton : QRect();
        Dialog().ShowDropDownMenu(drop->iItem, bar.mapToGlobal(button.bottomLeft()));
        return 1;
    }
    return CMyDocker::OnNotify(wParam, header);
}
