// The search histories and search options kept in the settings ("Search" of config.xml).
#pragma once

#include "core/settings/SettingsEntry.h"

#include <QStringList>
#include <vector>

struct FindOptions;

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

// "Search"/"Text" "maxFileSizeMiB" (set by hand in config.xml, kept on save): folder searches skip larger
// files; 0 or less (or missing) is the default.
struct FolderSearchLimits {
    static constexpr int kDefaultMaxFileSizeMiB = 64;
    int maxFileSizeMiB = kDefaultMaxFileSizeMiB;
    long long MaxFileSizeBytes() const
    {
        return static_cast<long long>(maxFileSizeMiB > 0 ? maxFileSizeMiB : kDefaultMaxFileSizeMiB) * 1024 * 1024;
    }
};

// One "value" field per history item, as the reader and the writer bind them: the folders as file names.
std::vector<Xml::Field> SearchHistoryFields(SearchHistory& history);
// The find switches kept under "Search"/"Text": match case, whole word, regular expression, wrap around.
std::vector<SettingsEntry> FindOptionEntries(FindOptions& find);
