// The Auto-Completion page stores each change at once and keeps it on Cancel.
#include "options/pages/OptionPageAutoComp.h"

#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include <memory>

// Each box gets its own settings object and its own page, so no case sees what an earlier one
// stored. The box is flipped from whatever the setting starts as, so the test holds for defaults
// of either value.
TEST(OptionPageAutoComp, EachBoxStoresItsSettingAtOnce)
{
    struct Case { int id; bool AppSettings::* setting; };
    const Case cases[] = {
        {1082, &AppSettings::ignoreCase},        {1342, &AppSettings::fuzzyMatch},
        {1348, &AppSettings::tagTrigByChar},     {1349, &AppSettings::autoCompWordIncDocWords},
        {1347, &AppSettings::autoCompWordIncDicWords}, {1464, &AppSettings::calltipTrigByChar},
        {1365, &AppSettings::autoCompHtmlTag},   {1339, &AppSettings::autoCompBraces},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        // The page is handed no settings object, so the scope must be in place before it is built.
        SettingsScope scope(settings);
        const bool before = settings.*c.setting;
        COptionPageAutoComp page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* box = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), c.id));
        ASSERT_NE(box, nullptr) << c.id;
        EXPECT_EQ(box->isChecked(), before) << c.id;
        box->setChecked(!before);
        // Cancel runs before the check, because the flipped value has to survive it.
        page.Cancel();
        EXPECT_EQ(settings.*c.setting, !before) << c.id;
        // Only the box's own setting moved.
        AppSettings defaults;
        for (const Case& other : cases) {
            if (other.id != c.id) {
                EXPECT_EQ(settings.*other.setting, defaults.*other.setting) << c.id << " moved " << other.id;
            }
        }
    }
}

TEST(OptionPageAutoComp, CountComboAndEnableStates)
{
    // The shown index is the stored count minus one: 3 shows row 2 and 1 shows row 0. Counts
    // without a row, here 0 and 7, show no selection (-1).
    struct Case { int stored; bool tagTrigger; bool fuzzy; int shownIndex; };
    const Case cases[] = {{3, true, false, 2}, {1, false, false, 0}, {0, true, true, -1}, {7, true, false, -1}};
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.trigFromCharNb = c.stored;
        settings.tagTrigByChar = c.tagTrigger;
        settings.fuzzyMatch = c.fuzzy;
        COptionPageAutoComp page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* combo = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(widget.get(), COptionPageAutoComp::kCountComboId));
        EXPECT_EQ(combo->currentIndex(), c.shownIndex) << c.stored;
        EXPECT_EQ(combo->isEnabled(), c.tagTrigger);
        EXPECT_EQ(Win32xx::FindDlgItem(widget.get(), COptionPageAutoComp::kIgnoreCaseId)->isEnabled(), !c.fuzzy);
        // This matters most for 0 and 7: a count the combo can't show must not be replaced just by
        // opening the page.
        EXPECT_EQ(settings.trigFromCharNb, c.stored);  // opening stores nothing
        EXPECT_FALSE(page.HasChanges());
        // Index 4 stores 4 + 1 = 5. It works for the greyed combo too, since disabling a widget
        // blocks only user input, not calls.
        combo->setCurrentIndex(4);
        EXPECT_EQ(settings.trigFromCharNb, 5);
        EXPECT_TRUE(page.HasChanges());
    }
    // Fuzzy greys Ignore Case and keeps its value.
    AppSettings settings;
    SettingsScope scope(settings);
    COptionPageAutoComp page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), COptionPageAutoComp::kFuzzyId))->setChecked(true);
    EXPECT_FALSE(Win32xx::FindDlgItem(widget.get(), COptionPageAutoComp::kIgnoreCaseId)->isEnabled());
    // Relies on ignoreCase being true in a new AppSettings.
    EXPECT_TRUE(settings.ignoreCase);
}
