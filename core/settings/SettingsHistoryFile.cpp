// Reading and writing the file history: newest entry first in the file, oldest first in memory.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

std::vector<Xml::Field> HistoryFileFields(HistoryFile& entry)
{
    return {{"path", Xml::FileName{&entry.path}}, {"position", &entry.viewState.caret}};
}

void AppSettings::ReadHistoryFiles(const TiXmlElement* root)
{
    const TiXmlElement* section = root->FirstChildElement("HistoryFiles");
    if (!section)
        return;
    historyFiles.clear();
    Xml::ForEachChild(section, "HistoryFile", [&](const TiXmlElement* element) {
        if (static_cast<int>(historyFiles.size()) >= mruSize)
            return;
        HistoryFile entry;
        // 64-bit: files past 4 GiB keep their place.
        Xml::ReadFields(element, HistoryFileFields(entry));
        entry.viewState.caret = std::max<int64_t>(0, entry.viewState.caret);
        // Only the caret is stored: it comes back with nothing selected.
        entry.viewState.anchor = entry.viewState.caret;
        historyFiles.insert(historyFiles.begin(), entry);
    });
}

void AppSettings::WriteHistoryFiles(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("HistoryFiles");
    if (!section)
        return;
    Xml::RemoveChildren(section, "HistoryFile");
    for (auto it = historyFiles.rbegin(); it != historyFiles.rend(); ++it)
        Xml::WriteFields(Xml::AppendChild(section, "HistoryFile"), HistoryFileFields(*it));
}
