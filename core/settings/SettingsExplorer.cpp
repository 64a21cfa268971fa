// Reading and writing the "FileExplorer" and "ProjectExplorer" sections and the favourites lists.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

namespace {

std::vector<Xml::Field> FavoriteFields(FavoriteItem& f)
{
    return {{"label", &f.label}, {"path", &f.path}, {"type", &f.type}};
}

std::vector<Xml::Field> LayoutFields(ExplorerLayout& l)
{
    return {{"isLeftRight", &l.isLeftRight}, {"splitSize", &l.splitSize}};
}

} // namespace

std::vector<FavoriteItem> ReadFavorites(const TiXmlElement* favorites)
{
    std::vector<FavoriteItem> items;
    Xml::ReadList(favorites, "Favorite", items, FavoriteFields);
    return items;
}

void WriteFavorites(TiXmlElement* favorites, const std::vector<FavoriteItem>& items)
{
    std::vector<FavoriteItem> copy = items;
    Xml::WriteList(favorites, "Favorite", copy, FavoriteFields);
}

void AppSettings::ReadFileExplorer(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("FileExplorer");
    if (!section)
        return;
    Xml::ReadFields(section->FirstChildElement("Layout"), LayoutFields(fileExplorer));
    fileExplorer.favorites = ReadFavorites(section->FirstChildElement("Favorites"));
}

void AppSettings::WriteFileExplorer(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("FileExplorer");
    if (!section)
        return;
    Xml::WriteFields(section->FirstChildElement("Layout"), LayoutFields(fileExplorer));
    WriteFavorites(section->FirstChildElement("Favorites"), fileExplorer.favorites);
}

void AppSettings::ReadProjectExplorer(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("ProjectExplorer");
    if (!section)
        return;
    Xml::ReadFields(section->FirstChildElement("Layout"), LayoutFields(projectExplorer));
    projects.clear();
    Xml::ForEachChild(section->FirstChildElement("Projects"), "Project", [&](const TiXmlElement* element) {
        ProjectInfo project;
        project.name = Xml::GetAttributeString(element, "name");
        project.path = Xml::GetAttributeString(element, "path");
        project.lexers = Xml::GetAttributeString(element, "lexers").split(u';', Qt::SkipEmptyParts);
        projects.push_back(std::move(project));
    });
}

void AppSettings::WriteProjectExplorer(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("ProjectExplorer");
    if (!section)
        return;
    Xml::WriteFields(section->FirstChildElement("Layout"), LayoutFields(projectExplorer));
    TiXmlElement* list = section->FirstChildElement("Projects");
    if (!list)
        return;
    Xml::RemoveChildren(list, "Project");
    for (const ProjectInfo& project : projects) {
        TiXmlElement* element = Xml::AppendChild(list, "Project");
        Xml::SetAttributeString(element, "name", project.name);
        Xml::SetAttributeString(element, "path", project.path);
        Xml::SetAttributeString(element, "lexers", project.GetLanguagesString());
    }
}
