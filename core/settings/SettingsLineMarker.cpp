// Reading and writing the "LineMarkers" section; the shipped file fixes the number of entries.
#include "core/settings/AppSettings.h"

#include "core/language/LexerMap.h"

#include <algorithm>
#include <tinyxml.h>

std::vector<Xml::Field> MarkerFields(LineMarkerItem& m)
{
    return {{"interestedWord", &m.interestedWord}, {"matchCase", &m.matchCase}, {"matchWord", &m.matchWord},
            {"regex", &m.regex}};
}

void AppSettings::ReadLineMarkers(const TiXmlElement* root)
{
    Xml::ReadList(root->FirstChildElement("LineMarkers"), "LineMarker", lineMarkers, MarkerFields);
}

// Entry i goes into the i-th existing element; elements are never added or removed.
void AppSettings::WriteLineMarkers(TiXmlElement* root)
{
    TiXmlElement* section = root->FirstChildElement("LineMarkers");
    auto entry = lineMarkers.begin();
    TiXmlElement* element = section ? section->FirstChildElement("LineMarker") : nullptr;
    for (; element && entry != lineMarkers.end(); element = element->NextSiblingElement("LineMarker"), ++entry)
        Xml::WriteFields(element, MarkerFields(*entry));
}

void AppSettings::NumberLineMarkers()
{
    const CStyleList& styles = LexerMap[QStringLiteral("LineMarker")].styles;
    const int count = std::min(styles.Count(), static_cast<int>(lineMarkers.size()));
    for (int i = 0; i < count; ++i)
        lineMarkers[static_cast<size_t>(i)].marker = styles.ItemAt(i).id - 300;
}
