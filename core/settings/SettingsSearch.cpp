// Reading and writing the "Search" section: find options, instant highlight and the search histories.
#include "core/settings/AppSettings.h"

#include "core/search/FindOptions.h"

#include <tinyxml.h>

namespace {

// Binds the "Search" options and histories to their element and attribute names, so that reading
// and writing work from the same tables. ReadSearch and WriteSearch are the entry points: they
// find the section, hand the option tables to ReadEntries or WriteEntries, then handle the
// histories under "Text" and "Hex". The tables hold addresses of live variables, not values, so
// whatever they point to must outlive them.
struct HistoryList {
    const char* listName;
    const char* itemName;
    QStringList* strings;
    bool fileNames = false;     // folders, kept as the settings keep file names
};

std::vector<HistoryList> TextHistory(SearchHistory& h)
{
    return {{"FindStrings", "String", &h.findStrings}, {"ReplaceStrings", "String", &h.replaceStrings},
            {"Dirs", "Dir", &h.dirs, true}, {"Filters", "Filter", &h.filters}};
}

// The list names repeat those of TextHistory; the two sets stay apart because one is looked up
// under "Hex" and the other under "Text".
std::vector<HistoryList> HexHistory(SearchHistory& h)
{
    return {{"FindStrings", "String", &h.hexFindStrings}, {"ReplaceStrings", "String", &h.hexReplaceStrings}};
}

// A history item: its text as "value".
std::vector<Xml::Field> ItemFields(QString& value, bool fileName)
{
    // The field keeps the address of value, so the caller's string must live until the field has
    // been read or written.
    if (fileName)
        return {{"value", Xml::FileName{&value}}};
    return {{"value", &value}};
}

// Each list takes the items in file order, skipping empty ones, until it holds the limit. A missing
// "History" leaves the lists alone.
void ReadHistory(const TiXmlElement* owner, const std::vector<HistoryList>& lists, int limit)
{
    const TiXmlElement* history = owner->FirstChildElement("History");
    if (!history)
        return;
    for (const HistoryList& list : lists) {
        // Clearing first keeps entries from an earlier read from mixing with those of the file.
        list.strings->clear();
        Xml::ForEachChild(history->FirstChildElement(list.listName), list.itemName, [&](const TiXmlElement* item) {
            QString value;
            Xml::ReadFields(item, ItemFields(value, list.fileNames));
            // An empty item takes no place: with a limit of 20, 21 items of which one is empty all
            // fit.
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
        // The new items are appended, so the old ones must go first or each save would repeat
        // them.
        Xml::RemoveChildren(element, list.itemName);
        // A copy, because ItemFields needs a changeable string to point at and the history itself
        // should stay untouched.
        for (QString value : *list.strings)
            Xml::WriteFields(Xml::AppendChild(element, list.itemName), ItemFields(value, list.fileNames));
    }
}

} // namespace

// The fields point at the strings inside the lists, text histories first, then hex. Adding or
// removing history entries while the fields are in use would leave them pointing at moved or
// destroyed strings.
std::vector<Xml::Field> SearchHistoryFields(SearchHistory& history)
{
    std::vector<Xml::Field> fields;
    for (const std::vector<HistoryList>& lists : {TextHistory(history), HexHistory(history)}) {
        for (const HistoryList& list : lists) {
            for (QString& value : *list.strings) {
                const std::vector<Xml::Field> item = ItemFields(value, list.fileNames);
                fields.insert(fields.end(), item.begin(), item.end());
            }
        }
    }
    return fields;
}

std::vector<SettingsEntry> FindOptionEntries(FindOptions& find)
{
    return {{"Text", {"matchCase", &find.matchCase}},
            {"Text", {"matchWord", &find.wholeWord}},
            {"Text", {"regex", &find.regex}},
            {"Text", {"wrap", &find.wrapAround}}};
}

std::vector<SettingsEntry> AppSettings::SearchFields()
{
    return {{"Text", {"maxFileSizeMiB", &folderSearch.maxFileSizeMiB}, std::nullopt, kReadOnly},
            {"InstanceHighlight", {"matchCase", &textView.highlightMatchCase}},
            {"InstanceHighlight", {"matchWord", &textView.highlightMatchWord}},
            {"InstanceHighlight", {"doubleClick", &textView.highlightDoubleClick}},
            {"InstanceHighlight", {"roundBox", &textView.highlightRoundBox}},
            {"Hex", {"matchCase", &hexSearch.matchCase}},
            {"Hex", {"searchType", &hexSearch.searchType}}};
}

void AppSettings::ReadSearch(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("Search");
    if (!section)
        return;
    FindOptions defaultFind;
    ReadEntries(section, FindOptionEntries(GlobalFindOptions), FindOptionEntries(defaultFind));
    // The temporary AppSettings supplies the defaults and lives until the call returns, so the
    // pointers in its table stay valid throughout. Both tables come from one function and so have
    // the same rows in the same order.
    ReadEntries(section, SearchFields(), AppSettings().SearchFields());
    if (const TiXmlElement* text = section->FirstChildElement("Text"))
        ReadHistory(text, TextHistory(searchHistory), searchHistory.limit);
    if (const TiXmlElement* hex = section->FirstChildElement("Hex"))
        ReadHistory(hex, HexHistory(searchHistory), searchHistory.limit);
}

void AppSettings::WriteSearch(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("Search");
    // A section created here stays empty in this call; options and histories are written by a call
    // that finds it in place.
    if (!section) {
        Xml::AppendChild(root, "Search");
        return;
    }
    WriteEntries(section, FindOptionEntries(GlobalFindOptions));
    WriteEntries(section, SearchFields());
    if (TiXmlElement* text = section->FirstChildElement("Text"))
        WriteHistory(text, TextHistory(searchHistory));
    if (TiXmlElement* hex = section->FirstChildElement("Hex"))
        WriteHistory(hex, HexHistory(searchHistory));
}
