// The explorer's context menu and its commands.
#include "panels/FileExplorer/ShellContextMenu.h"

#include "controls/InputDialog.h"
#include "core/fileaccess/FileAccess.h"
#include "core/ids/CommandIds.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "panels/Favourites/FavouritesMenu.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/ExplorerFileOperations.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"

#include <QKeyEvent>

#include <utility>

namespace {

// Builds the context menu for a list of paths and carries out the chosen command. A trailing "/"
// marks a path as a folder, and that decides both the items offered and the folder a command works
// in. Show builds the items, tracks the popup and passes the choice to Run, which calls one
// handler for each command. File operations answer with an error text, empty on success, which the
// handlers show. Text questions go through one prompt shared by all menus, which can stand in for
// the dialog.
CShellContextMenu::Prompt& CurrentPrompt()
{
    static CShellContextMenu::Prompt prompt;
    return prompt;
}

QString TargetFolder(const QString& path)
{
    // "/a/b/" stays as it is and "/a/b.txt" gives "/a/"; a path without any slash gives an empty
    // folder.
    return path.endsWith(u'/') ? path : path.left(path.lastIndexOf(u'/') + 1);
}

int AskYesNo(const QString& text, const QString& caption, int defaultButton = 0)
{
    return Platform::ShowMessageBox({MainWindowHandle, text, caption, Platform::MessageButtons::YesNo,
                                     Platform::MessageIcon::Question, defaultButton});
}

// The question (its last line), with what becomes of the documents open from the paths before it; Enter
// answers No when any is open.
int AskAboutOpenFiles(const QString& question, const QStringList& paths, const QString& caption)
{
    QStringList notes;
    for (const QString& path : paths) {
        if (const QString note = OpenDocumentsNote(path); !note.isEmpty())
            notes.append(note);
    }
    if (notes.isEmpty())
        return AskYesNo(question, caption);
    const qsizetype lastLine = question.lastIndexOf(u'\n');
    // The notes go in before the question's last line, so the text still ends with what is being
    // asked. A question of one line has no break (lastLine is -1), so the notes come first.
    const QString text = question.left(lastLine + 1) + notes.join(u'\n') + u'\n' + question.mid(lastLine + 1);
    return AskYesNo(text, caption, Platform::IdNo);
}

} // namespace

CShellContextMenu::Prompt CShellContextMenu::SetPrompt(Prompt prompt)
{
    // Hands back the prompt that was set before, so a caller can put it back when done.
    return std::exchange(CurrentPrompt(), std::move(prompt));
}

bool CShellContextMenu::AskText(const QString& title, const QString& caption, QString& text)
{
    // An empty prompt is false here and leads to the dialog.
    if (CurrentPrompt())
        return CurrentPrompt()(title, caption, text);
    CInputDialog dialog(title, caption, text, false, CInputDialog::kResourceId, MainWindowHandle);
    if (dialog.DoModal(MainWindowHandle) != Win32xx::IDOK)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's text unchanged.
    text = dialog.GetInputText();
    return true;
}

std::vector<ContextMenuItem> CShellContextMenu::BuildItems(const QStringList& paths)
{
    std::vector<ContextMenuItem> items;
    if (paths.isEmpty())
        return items;
    const QString& first = paths.first();
    // The first path alone decides the shape of the menu, also when files and folders are selected
    // together.
    const bool folder = first.endsWith(u'/');
    if (folder) {
        items.push_back({IdNewFile, QStringLiteral("New File..."), 156});
        items.push_back({IdNewFolder, QStringLiteral("New Folder..."), 157});
        items.push_back({0, {}});
        items.push_back({IdFindInFolder, QStringLiteral("Find in Folder..."), 170});
        items.push_back({0, {}});
    }
    items.push_back({IdDosPrompt, QStringLiteral("Open Terminal Here..."), 106});
    items.push_back({IdAddToFavorites, QStringLiteral("Add to Favorites..."), 122});
    items.push_back({0, {}});
    items.push_back({IdCut, QStringLiteral("Cut"), 114});
    items.push_back({IdCopy, QStringLiteral("Copy"), 112});
    // Pasting needs one clear target, so it is offered for a single folder only.
    if (folder && paths.size() == 1)
        items.push_back({IdPaste, QStringLiteral("Paste"), 160});
    items.push_back({0, {}});
    items.push_back({IdDelete, QStringLiteral("Delete")});
    // The file-system root cannot be renamed.
    if (first != QLatin1String("/"))
        items.push_back({IdRename, QStringLiteral("Rename")});
    items.push_back({0, {}});
    items.push_back({IdProperties, QStringLiteral("Properties"), 162});
    return items;
}

int CShellContextMenu::KeyCommand(const QKeyEvent& key)
{
    static constexpr std::pair<QKeyCombination, int> kKeys[] = {
        {Qt::CTRL | Qt::Key_X, IdCut},           {Qt::CTRL | Qt::Key_C, IdCopy},
        {Qt::CTRL | Qt::Key_Insert, IdCopy},     {Qt::CTRL | Qt::Key_V, IdPaste},
        {Qt::SHIFT | Qt::Key_Insert, IdPaste},   {QKeyCombination(Qt::Key_Delete), IdDelete},
        {Qt::SHIFT | Qt::Key_Delete, IdDelete},
    };
    // Keypad keys carry an extra modifier, which is dropped so that the keypad's Del and Ins match
    // too. The other modifiers must match exactly: Ctrl+Shift+C is no Copy.
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key()));
    for (const auto& [combination, id] : kKeys) {
        if (combination == pressed)
            return id;
    }
    // No command has the id 0, and Run does nothing for it.
    return 0;
}

bool CShellContextMenu::IsPlainEnter(const QKeyEvent& key)
{
    // The keypad's Enter is a key of its own and comes with the keypad modifier, so both are
    // allowed for.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

int CShellContextMenu::Show(const QPoint& screenPoint)
{
    if (m_paths.isEmpty())
        return 0;
    CContextMenu& menu = SharedContextMenu();
    menu.NumberItemsLocally();
    for (const ContextMenuItem& item : BuildItems(m_paths))
        menu.AppendItem(item);
    const int choice = menu.TrackPopup(screenPoint, true);
    // The command has run to its end, its dialogs included, before the caller gets the id.
    Run(choice);
    return choice;
}

void CShellContextMenu::Run(int id)
{
    // Leaving a case by break refreshes the owner below; return skips that. A new command that
    // changes the disk has to break. The handlers report no result, so the refresh also follows a
    // cancelled or failed command.
    switch (id) {
    case IdDelete:
        DeleteToTrash();
        break;
    case IdRename:
        RenameFile();
        break;
    case IdProperties:
        // value(0) gives an empty text for an empty list, where first() would not be allowed.
        Platform::ShowMessageBox({MainWindowHandle, DescribeEntry(m_paths.value(0)), QStringLiteral("Properties"),
                                  Platform::MessageButtons::Ok, Platform::MessageIcon::Information});
        return;
    case IdCut:
    case IdCopy:
        PutFilesOnClipboard(m_paths, id == IdCut);
        return;
    case IdPaste:
        Paste();
        break;
    case IdNewFile:
        NewFile();
        break;
    case IdNewFolder:
        NewFolder();
        break;
    case IdFindInFolder:
        FindInFolder();
        return;
    case IdDosPrompt:
        OpenCommandPrompt();
        return;
    case IdAddToFavorites:
        if (m_owner != nullptr && !m_paths.isEmpty()) {
            // One list of favourites, the File Explorer's, whichever explorer adds to it. A file in a site's
            // cache is kept as that site's file, which opens from the site.
            const QString& target = m_paths.first();
            const bool folder = target.endsWith(u'/');
            AddToFavorites(Settings->fileExplorer.favorites, folder ? target : StoredDocument(target).Reference(), folder);
        }
        return;
    default:
        return;
    }
    if (m_owner != nullptr)
        m_owner->RefreshAfterChange();
}

QString CShellContextMenu::FirstFolder() const
{
    return m_paths.isEmpty() ? QString() : TargetFolder(m_paths.first());
}

void CShellContextMenu::RenameFile()
{
    if (m_paths.isEmpty())
        return;
    // The slash has to go first, or the suggested name would be empty: "/home/docs/" becomes
    // "/home/docs" and the name "docs".
    QString trimmed = m_paths.first();
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    QString name = trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
    if (!AskText(QStringLiteral("Rename File"), QStringLiteral("Please enter a new file name."), name))
        return;
    // Asked only once: when the rename fails, its message ends the command instead of asking again
    // as AskForName does.
    if (const QString failed = RenameEntry(trimmed, name); !failed.isEmpty())
        ShowMessageText(1, failed);
}

bool CShellContextMenu::AskForName(const QString& title, const QString& caption, QString& name)
{
    // A refused name stays in the variable, so the next round offers it for correction. The loop
    // ends with a valid name or when the user cancels.
    while (AskText(title, caption, name)) {
        const QString invalid = CheckSingleComponent(name);
        if (invalid.isEmpty())
            return true;
        ShowMessageText(1, invalid);
    }
    return false;
}

void CShellContextMenu::NewFile()
{
    QString name = QStringLiteral("newfile.txt");
    if (!AskForName(QStringLiteral("New File"), QStringLiteral("Please enter a file name"), name))
        return;
    QString created;
    // The file is opened only when it was created, there is an owner and its host has set
    // openFile.
    if (const QString failed = CreateNewFile(FirstFolder(), name, &created); !failed.isEmpty())
        ShowMessageText(1, failed);
    else if (m_owner != nullptr && m_owner->Host().openFile)
        m_owner->Host().openFile(created);
}

void CShellContextMenu::NewFolder()
{
    QString name = QStringLiteral("New Folder");
    if (!AskForName(QStringLiteral("New Folder"), QStringLiteral("Please enter a folder name."), name))
        return;
    // The new folder is not opened or selected here; it shows through the refresh in Run.
    if (const QString failed = CreateNewFolder(FirstFolder(), name); !failed.isEmpty())
        ShowMessageText(1, failed);
}

void CShellContextMenu::FindInFolder()
{
    if (m_owner == nullptr)
        return;
    QString folder = m_owner->GetCurrentFolder();
    // With the file list focused, a sub-folder at its mark; a file row never becomes the folder.
    const CExplorerFileListView& list = m_owner->List();
    const int mark = list.GetSelectionMark();
    // A row's path has no trailing slash, so one is added to mark it as a folder.
    if (list.hasFocus() && list.Model().IsFolderRow(mark))
        folder = list.Model().PathAt(mark) + u'/';
    // Set before the command is sent, since SendCommand carries nothing but the id.
    GlobalFindOptions.folder = folder;
    Services::Frame().SendCommand(CommandId::FindInFolder);
}

void CShellContextMenu::OpenCommandPrompt()
{
    // Opens one terminal for each selected path, so two files of one folder open two there. The
    // first failure ends the loop, which avoids a message for each remaining path.
    for (const QString& path : m_paths) {
        const QString folder = TargetFolder(path);
        if (const QString failed = OpenTerminalIn(folder); !failed.isEmpty()) {
            ShowMessageText(1, failed);
            return;
        }
    }
}

void CShellContextMenu::DeleteToTrash()
{
    if (m_paths.isEmpty())
        return;
    // A single path is named in the question; several are only counted.
    const QString what = m_paths.size() == 1 ? QStringLiteral("\"%1\"").arg(ShownFileName(m_paths.first()))
                                             : QStringLiteral("these %1 items").arg(m_paths.size());
    if (AskAboutOpenFiles(QStringLiteral("Move %1 to the trash?").arg(what), m_paths, QStringLiteral("Delete")) != Platform::IdYes)
        return;
    // Each path stands alone: a failure, or a No to deleting it for good, goes on to the next one,
    // and paths already moved stay in the trash.
    for (const QString& path : m_paths) {
        const QString failed = MoveToTrash(path);
        if (failed.isEmpty())
            continue;
        // Only after a second, explicit confirmation is anything deleted for good.
        if (AskYesNo(QStringLiteral("%1\nDelete it permanently?").arg(failed), QStringLiteral("Delete"))
            != Platform::IdYes)
            continue;
        if (const QString notDeleted = DeletePermanently(path); !notDeleted.isEmpty())
            ShowMessageText(1, notDeleted);
    }
}

void CShellContextMenu::Paste()
{
    const ClipboardFiles files = ReadClipboardFiles();
    // Without files on the clipboard nothing is asked or reported.
    if (files.paths.isEmpty())
        return;
    // Answers for one existing target, and only a Yes replaces it. The line break in the question
    // matters: notes on open documents go in between its two lines.
    const QString failed = PasteFiles(files, FirstFolder(), [](const QString& target) {
        return AskAboutOpenFiles(QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(ShownFileName(target)),
                                 {target}, QStringLiteral("Paste"))
            == Platform::IdYes;
    });
    if (!failed.isEmpty())
        ShowMessageText(1, failed);
}
