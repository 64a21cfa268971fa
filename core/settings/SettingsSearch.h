// The search histories and search options kept in the settings ("Search" of config.xml).
#pragma once

#include <QStringList>

// The histories of the find and replace boxes; the lists never hold more than `limit` entries when read.
struct SearchHistory {
    int limit = 20;
    QStringList findStrings;
    QStringList replaceStrings;
    QStringList dirs;
    QStringList filters;
    QStringList hexFindStrings;
    QStringList hexReplaceStrings;
};

// "Search"/"Hex": match case and the data type of the texts (false hex bytes, true a string).
struct HexSearchFlags {
    bool matchCase = true;
    bool searchType = false;
};
