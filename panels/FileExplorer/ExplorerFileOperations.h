// The explorer's file operations: each returns an empty text on success and the reason otherwise, and none
// ever replaces an existing entry unless the caller's confirmation says so.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A new name must be one path component: not empty, no "/", not "." or "..".
QString CheckSingleComponent(const QString& name);
// Renames within the entry's folder; refuses an existing target. The documents open from the entry follow it.
QString RenameEntry(const QString& path, const QString& newName);
// Creates an empty file, or leaves an existing one as it is; its path in *created.
QString CreateNewFile(const QString& folder, const QString& name, QString* created = nullptr);
// Creates a folder; refuses an existing name.
QString CreateNewFolder(const QString& folder, const QString& name);
// Moves a file or folder to the desktop's trash. The documents of what went keep their text and edits as
// files gone from disk (so do those of DeletePermanently and of an entry PasteFiles replaces).
QString MoveToTrash(const QString& path);
// Deletes a file or a whole folder for good.
QString DeletePermanently(const QString& path);
// For a question about deleting or replacing the path: which of its files are open and with unsaved
// changes, and what becomes of their tabs; empty when none is open.
QString OpenDocumentsNote(const QString& path);

// Files on the clipboard in the forms file managers understand (a URL list and GNOME's copied-files).
void PutFilesOnClipboard(const QStringList& paths, bool cut);
struct ClipboardFiles {
    QStringList paths;
    bool cut = false;
};
ClipboardFiles ReadClipboardFiles();
// The name a copy of the entry gets in the folder: "main (copy).c", else the first free "main (copy N).c".
QString FreeCopyName(const QString& folder, const QString& name);
// Copies (recursively) or moves the files into the folder (the documents open from a moved one follow it); a file copied into its own folder is copied
// under a free copy name, one moved there stays as it is. An existing name is replaced only when the
// confirmation agrees (the old entry goes to the trash); otherwise that file is skipped. The reasons of
// failures, one per line.
QString PasteFiles(const ClipboardFiles& files, const QString& folder,
                   const std::function<bool(const QString& target)>& confirmReplace);

// Size, type, permissions, owner and times of an entry, one per line.
QString DescribeEntry(const QString& path);
// The terminal to start, program first: the "terminal" setting, else $TERMINAL, else x-terminal-emulator,
// split at blanks (double quotes keep a blank inside an argument); never given to a shell.
QStringList TerminalCommand();
// Starts the terminal with the folder as its working folder (never on its command line).
QString OpenTerminalIn(const QString& folder);
