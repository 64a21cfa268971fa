// The options of one search: what to find, how, where, and the memory of Find Next.
#pragma once

#include <QString>

struct FindOptions {
    bool wholeWord = true;
    bool matchCase = true;
    bool wrapAround = true;
    bool forward = true;
    bool includeSubFolders = true;
    QString findText;
    QString replaceText;
    QString folder;
    QString fileFilter;      // ";"-separated wildcard patterns of a folder search
    int scope = 1;           // ScopeSelection, ScopeCurrentFile or ScopeOpenFiles
    bool regex = false;
    int rangeStart = -1;     // the range of the next Find Next; -1 none
    int rangeEnd = -1;
    int hitIndicator = 11;   // indicator (11 to 20) of this search's hits in the find results
    int lastMatchStart = -1; // the last match selected by Find Next
    int lastMatchEnd = -1;

    enum Scope { ScopeSelection = 0, ScopeCurrentFile = 1, ScopeOpenFiles = 2 };

    // Equal searches: the flags, the direction, the text and the scope; the rest takes no part.
    bool operator==(const FindOptions& other) const;
    bool operator!=(const FindOptions& other) const { return !(*this == other); }
};

// The process-wide options edited by the find pages, the toolbar combo and the Search All commands.
extern FindOptions GlobalFindOptions;
