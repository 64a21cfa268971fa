// The folder walk: counts and collects the files below a folder whose names match a pattern list.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// How a long walk is stopped and shown: both optional. A set cancel flag ends the walk with the count so far.
struct DirectoryWalkControl {
    const std::atomic<bool>* cancel = nullptr;
    // Receives "Reading directory:\n\"<folder>\"" before each sub-folder is walked.
    std::function<void(const QString&)> status;
};

// True when the name matches one of the ";"-separated wildcard patterns ("*" any run, "?" one character,
// letters without regard to case, "*.*" every name), or when the list is empty.
bool MatchFileSpecs(const QString& fileName, const QString& patterns);

// Counts the files in the folder (and, when recursive, in its sub-folders) that match the pattern list,
// appending each one's path to the list when one is given. Hidden entries (names starting with ".") are
// skipped unless asked for, links to folders are never followed, and a folder that cannot be listed counts
// as empty.
int ReadDirectoryTree(const QString& folder, const QString& patterns, bool recursive, bool includeHidden,
                      QStringList* paths = nullptr, const DirectoryWalkControl* control = nullptr);
