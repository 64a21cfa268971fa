// Line-marker entries take their Scintilla markers from the theme's "LineMarker" styles, pair by pair.
#include "core/settings/AppSettings.h"
#include "core/language/LexerMap.h"

#include <gtest/gtest.h>

namespace {

// Numbers line-marker entries against a small "LineMarker" style list put into the shared
// LexerMap, which is copied first and restored at the end.
TEST(SettingsLineMarker, EntriesTakeTheMarkersOfTheThemeStylesInOrder)
{
    const LexerInfoMap saved = LexerMap;
    CStyleList& styles = LexerMap[QStringLiteral("LineMarker")].styles;
    styles = CStyleList();
    for (int id : {300, 302, 301}) {
        ItemStyle style;
        style.id = id;
        styles.Add(style);
    }
    AppSettings settings;
    settings.lineMarkers.resize(5);
    settings.NumberLineMarkers();
    std::vector<int> markers;
    for (const LineMarkerItem& item : settings.lineMarkers)
        markers.push_back(item.marker);
    // In list order, id 300 gives 0, 302 gives 2 and 301 gives 1; the two entries beyond the three
    // styles get -1.
    EXPECT_EQ(markers, (std::vector<int>{0, 2, 1, -1, -1}));
    LexerMap = saved;
}

} // namespace
