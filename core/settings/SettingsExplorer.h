// Explorer layouts, favourites and projects ("FileExplorer" and "ProjectExplorer" of config.xml).
#pragma once

#include "core/settings/SettingsEntry.h"

#include <QString>
#include <QStringList>
#include <vector>

class TiXmlElement;

struct FavoriteItem {
    int type = 0;           // 1 folder, 2 file
    QString label;
    QString path;
};

struct ExplorerLayout {
    bool isLeftRight = false;
    int splitSize = 100;
    std::vector<FavoriteItem> favorites;
};

struct ProjectInfo {
    QString name;
    QString path;           // the project's folder
    QStringList lexers;     // names of the project's languages
    bool created = false;
    bool loadAfterTags = false;

    // The language names joined with ";".
    QString GetLanguagesString() const { return lexers.join(u';'); }
};

// The "Favorite" children of a "Favorites" element, shared by the File Explorer and the site profiles.
std::vector<FavoriteItem> ReadFavorites(const TiXmlElement* favorites);
// Rebuilds the "Favorite" children of a "Favorites" element.
void WriteFavorites(TiXmlElement* favorites, const std::vector<FavoriteItem>& items);

// A "Favorite" element's attributes.
std::vector<Xml::Field> FavoriteFields(FavoriteItem& f);
// The "Layout" attributes of an explorer section ("FileExplorer", "ProjectExplorer").
std::vector<SettingsEntry> ExplorerLayoutEntries(ExplorerLayout& layout);
// A "Project" element's attributes; the languages are joined with ";".
std::vector<Xml::Field> ProjectFields(ProjectInfo& project);
