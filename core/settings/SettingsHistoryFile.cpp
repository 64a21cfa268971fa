// Reading and writing the file history: newest entry first in the file, oldest first in memory.
#include "core/settings/AppSettings.h"

#include <tinyxml.h>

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
        entry.path = Xml::GetAttributeString(element, "path");
        // 64-bit: files past 4 GiB keep their place.
        entry.viewState.caret = std::max<qint64>(0, Xml::GetAttributeString(element, "position").toLongLong());
        historyFiles.insert(historyFiles.begin(), entry);
    });
}

void AppSettings::WriteHistoryFiles(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("HistoryFiles");
    if (!section)
        return;
    Xml::RemoveChildren(section, "HistoryFile");
    for (auto it = historyFiles.rbegin(); it != historyFiles.rend(); ++it) {
        TiXmlElement* element = Xml::AppendChild(section, "HistoryFile");
        Xml::SetAttributeString(element, "path", it->path);
        Xml::SetAttributeString(element, "position", QString::number(it->viewState.caret));
    }
}
