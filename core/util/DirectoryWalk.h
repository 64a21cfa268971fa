// The folder walk: counts and collects the files below a folder whose names match a pattern list.
#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// How a long walk is stopped and shown: both optional.
struct DirectoryWalkControl {
    // Asked before each entry, also while a folder is being listed: true ends the walk with the count so far.
    std::function<bool()> cancelled;
    // Receives "Reading directory:\n\"<folder>\"" before each sub-folder is walked.
    std::function<void(const QString&)> status;
    // Receives the paths of entries whose names match but that are no regular files (FIFOs, sockets,
    // devices, broken links), which are not counted.
    QStringList* notRegular = nullptr;
    // Receives each folder (its path ending in "/") that cannot be listed, with the system's reason: its
    // files are not counted, and without this list they vanish silently.
    QList<std::pair<QString, QString>>* unlistedFolders = nullptr;
};

// A ";"-separated wildcard list compiled once, for matching many names. A name is matched character by
// character as its bytes read: a byte that is not UTF-8 (carried as FileNameFromBytes gives it) is one
// character that only "*" and "?" match, so such names are filtered like any other.
class FileSpecMatcher {
public:
    explicit FileSpecMatcher(const QString& patterns);
    bool Matches(const QString& name) const;

private:
    // Each pattern as case-folded characters; '*' and '?' are the wildcards.
    std::vector<std::u32string> m_patterns;
    bool m_matchAll = false;
};

// True when the name matches one of the ";"-separated wildcard patterns ("*" any run, "?" one character,
// letters without regard to case, "*.*" every name), or when the list is empty.
bool MatchFileSpecs(const QString& fileName, const QString& patterns);

// True when the folder holds at least one sub-folder or link to one (what a folder tree lists below it),
// not hidden (a name starting with ".") unless hidden entries are wanted. False when it cannot be listed.
bool HaveChildFolder(const QString& folder, bool includeHidden);

// Counts the files in the folder (and, when recursive, in its sub-folders) that match the pattern list,
// appending each one's path to the list when one is given. Only folders that are no links are entered
// (never hidden ones unless hidden entries are wanted) and only regular files (or links to them) counted,
// so links to folders are never followed and FIFOs never opened; a folder that cannot be listed counts
// as empty (and is reported to the control's list of them). Names are read as bytes: one that is not UTF-8 is carried
// as FileNameFromBytes gives it.
int ReadDirectoryTree(const QString& folder, const QString& patterns, bool recursive, bool includeHidden,
                      QStringList* paths = nullptr, const DirectoryWalkControl* control = nullptr);
