// The right-click menu of the explorer's tree and file list: the program's own commands (new file and
// folder, find in folder, terminal, favourites) and the desktop's file operations (delete to the trash,
// rename, properties, cut, copy, paste).
#pragma once

#include "controls/ContextMenu.h"

#include <QPoint>
#include <QStringList>
#include <functional>
#include <vector>

class CFileExplorerDialog;
class QKeyEvent;

class CShellContextMenu {
public:
    // Ids that live only inside the popup; they never reach the main window's commands.
    enum MenuId {
        IdDelete = 18,
        IdRename = 19,
        IdProperties = 20,
        IdCut = 25,
        IdCopy = 26,
        IdPaste = 27,
        IdAddToFavorites = 50001,
        IdFindInFolder = 50004,
        IdNewFile = 50005,
        IdNewFolder = 50006,
        IdDosPrompt = 50008,
    };

    // Asks for a line of text under a banner; false when cancelled. Tests replace it.
    using Prompt = std::function<bool(const QString& title, const QString& caption, QString& text)>;
    static Prompt SetPrompt(Prompt prompt);
    // The prompt itself (an input dialog unless a test replaced it).
    static bool AskText(const QString& title, const QString& caption, QString& text);

    explicit CShellContextMenu(CFileExplorerDialog* owner) : m_owner(owner) {}

    // The targets: folders end with "/".
    void SetObjects(const QStringList& paths) { m_paths = paths; }
    // Shows the menu at a screen point and runs the choice; the chosen id, 0 when none.
    int Show(const QPoint& screenPoint);
    // Runs one of the menu's commands on the targets.
    void Run(int id);

    // The command of a file-manager key: Cut (Ctrl+X), Copy (Ctrl+C, Ctrl+Insert), Paste (Ctrl+V, Shift+Insert)
    // or Delete (Delete, Shift+Delete); 0 for any other key. The toolkit's standard sequences are not used:
    // on this system they hold Ctrl+D for Delete and Shift+Delete for Cut.
    static int KeyCommand(const QKeyEvent& key);
    // Whether the key is Enter itself, not Enter with Ctrl, Shift or Alt (other commands' keys).
    static bool IsPlainEnter(const QKeyEvent& key);

    // The menu for these targets, in order (separators have id 0).
    static std::vector<ContextMenuItem> BuildItems(const QStringList& paths);

    void RenameFile();
    void NewFile();
    void NewFolder();
    void FindInFolder();
    void OpenCommandPrompt();
    void DeleteToTrash();
    void Paste();

private:
    QString FirstFolder() const;
    // Asks until the name is one path component; false when cancelled.
    static bool AskForName(const QString& title, const QString& caption, QString& name);

    CFileExplorerDialog* m_owner;
    QStringList m_paths;
};
