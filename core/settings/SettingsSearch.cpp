// Reading and writing the "Search" section: find options, instant highlight and the search histories.
#include "core/settings/AppSettings.h"

#include "core/search/FindOptions.h"

#include <tinyxml.h>

namespace {

struct HistoryList {
    const char* listName;
    const char* itemName;
    QStringList* strings;
};

std::vector<Xml::Field> TextFields(FindOptions& f)
{
    return {{"matchCase", &f.matchCase}, {"matchWord", &f.wholeWord}, {"regex", &f.regex}, {"wrap", &f.wrapAround}};
}

std::vector<Xml::Field> HighlightFields(TextViewSettings& v)
{
    return {{"matchCase", &v.highlightMatchCase}, {"matchWord", &v.highlightMatchWord},
            {"doubleClick", &v.highlightDoubleClick}, {"roundBox", &v.highlightRoundBox}};
}

std::vector<Xml::Field> HexFields(HexSearchFlags& f)
{
    return {{"matchCase", &f.matchCase}, {"searchType", &f.searchType}};
}

std::vector<HistoryList> TextHistory(SearchHistory& h)
{
    return {{"FindStrings", "String", &h.findStrings}, {"ReplaceStrings", "String", &h.replaceStrings},
            {"Dirs", "Dir", &h.dirs}, {"Filters", "Filter", &h.filters}};
}

std::vector<HistoryList> HexHistory(SearchHistory& h)
{
    return {{"FindStrings", "String", &h.hexFindStrings}, {"ReplaceStrings", "String", &h.hexReplaceStrings}};
}

// Each list takes "value" of its items in file order, skipping empty ones, until it holds the limit.
// A missing "History" leaves the lists alone.
void ReadHistory(const TiXmlElement* owner, const std::vector<HistoryList>& lists, int limit)
{
    const TiXmlElement* history = owner->FirstChildElement("History");
    if (!history)
        return;
    for (const HistoryList& list : lists) {
        list.strings->clear();
        Xml::ForEachChild(history->FirstChildElement(list.listName), list.itemName, [&](const TiXmlElement* item) {
            const QString value = Xml::GetAttributeString(item, "value");
            if (!value.isEmpty() && list.strings->size() < limit)
                list.strings->append(value);
        });
    }
}

// Every list element that exists is rebuilt.
void WriteHistory(TiXmlElement* owner, const std::vector<HistoryList>& lists)
{
    TiXmlElement* history = owner->FirstChildElement("History");
    if (!history)
        return;
    for (const HistoryList& list : lists) {
        TiXmlElement* element = history->FirstChildElement(list.listName);
        if (!element)
            continue;
        Xml::RemoveChildren(element, list.itemName);
        for (const QString& value : *list.strings)
            Xml::SetAttributeString(Xml::AppendChild(element, list.itemName), "value", value);
    }
}

} // namespace

void AppSettings::ReadSearch(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("Search");
    if (!section)
        return;
    if (const TiXmlElement* text = section->FirstChildElement("Text")) {
        Xml::ReadFields(text, TextFields(GlobalFindOptions));
        Xml::ReadFields(text, std::vector<Xml::Field>{{"maxFileSizeMiB", &folderSearch.maxFileSizeMiB}});
        ReadHistory(text, TextHistory(searchHistory), searchHistory.limit);
    }
    Xml::ReadFields(section->FirstChildElement("InstanceHighlight"), HighlightFields(textView));
    if (const TiXmlElement* hex = section->FirstChildElement("Hex")) {
        Xml::ReadFields(hex, HexFields(hexSearch));
        ReadHistory(hex, HexHistory(searchHistory), searchHistory.limit);
    }
}

void AppSettings::WriteSearch(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("Search");
    if (!section) {
        Xml::AppendChild(root, "Search");
        return;
    }
    if (TiXmlElement* text = section->FirstChildElement("Text")) {
        Xml::WriteFields(text, TextFields(GlobalFindOptions));
        WriteHistory(text, TextHistory(searchHistory));
    }
    Xml::WriteFields(section->FirstChildElement("InstanceHighlight"), HighlightFields(textView));
    if (TiXmlElement* hex = section->FirstChildElement("Hex")) {
        Xml::WriteFields(hex, HexFields(hexSearch));
        WriteHistory(hex, HexHistory(searchHistory));
    }
}
