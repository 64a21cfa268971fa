// Runs a folder search under the two-bar progress dialog and lists its matches in the Find Result panel.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>

struct FindOptions;

// The unsaved text of every document open in text mode, by path, taken on the UI thread before a search.
std::map<QString, QByteArray> SnapshotOpenDocuments();

// Clears the panel, registers the search, searches options.folder with options.fileFilter on a worker and
// ends the panel's search. Nothing happens when the folder or the text is empty. An invalid expression is
// reported. Returns the number of matches.
int RunFolderSearch(const FindOptions& options);
