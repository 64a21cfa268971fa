// Reading and writing the "FileExplorer" and "ProjectExplorer" sections and the favourites lists.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

// Loads and saves the explorer layouts, the favourites and the project list through tables that
// pair attribute names with members. Reading and writing use the same tables, so a new attribute
// added to one of them is handled both ways. Each section method finds its section first and
// changes nothing when it is absent.
std::vector<Xml::Field> FavoriteFields(FavoriteItem& f)
{
    return {{"label", &f.label}, {"path", Xml::FileName{&f.path}}, {"type", &f.type}};
}

std::vector<SettingsEntry> ExplorerLayoutEntries(ExplorerLayout& layout)
{
    // Neither entry has a range, so any stored splitSize is accepted and the defaults passed by
    // the readers have no effect until a range is added.
    return {{"Layout", {"isLeftRight", &layout.isLeftRight}}, {"Layout", {"splitSize", &layout.splitSize}}};
}

std::vector<Xml::Field> ProjectFields(ProjectInfo& project)
{
    // The members created and loadAfterTags are not bound, so they are neither read nor written
    // here.
    return {{"name", &project.name}, {"path", Xml::FileName{&project.path}}, {"lexers", &project.lexers}};
}

std::vector<FavoriteItem> ReadFavorites(const TiXmlElement* favorites)
{
    std::vector<FavoriteItem> items;
    Xml::ReadList(favorites, "Favorite", items, FavoriteFields);
    return items;
}

void WriteFavorites(TiXmlElement* favorites, const std::vector<FavoriteItem>& items)
{
    // The field table binds writable members, so the const list is copied before it is written.
    std::vector<FavoriteItem> copy = items;
    Xml::WriteList(favorites, "Favorite", copy, FavoriteFields);
}

void AppSettings::ReadFileExplorer(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("FileExplorer");
    if (!section)
        return;
    ExplorerLayout defaults;
    ReadEntries(section, ExplorerLayoutEntries(fileExplorer), ExplorerLayoutEntries(defaults));
    // The list is built anew and assigned, so reading twice does not double the favourites.
    fileExplorer.favorites = ReadFavorites(section->FirstChildElement("Favorites"));
}

void AppSettings::WriteFileExplorer(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("FileExplorer");
    if (!section)
        return;
    WriteEntries(section, ExplorerLayoutEntries(fileExplorer));
    WriteFavorites(section->FirstChildElement("Favorites"), fileExplorer.favorites);
}

void AppSettings::ReadProjectExplorer(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("ProjectExplorer");
    if (!section)
        return;
    ExplorerLayout defaults;
    ReadEntries(section, ExplorerLayoutEntries(projectExplorer), ExplorerLayoutEntries(defaults));
    // Projects held before the read are dropped even when the section has no "Projects" element.
    projects.clear();
    Xml::ReadList(section->FirstChildElement("Projects"), "Project", projects, ProjectFields);
}

void AppSettings::WriteProjectExplorer(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("ProjectExplorer");
    if (!section)
        return;
    WriteEntries(section, ExplorerLayoutEntries(projectExplorer));
    Xml::WriteList(section->FirstChildElement("Projects"), "Project", projects, ProjectFields);
}
