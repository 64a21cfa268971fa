// An announcement names its sections; a follower hears only those that touch the sections it follows.
#include "core/settings/SettingsChanged.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(SettingsChanged, FollowersHearOnlyTheSectionsTheyFollow)
{
    auto printContext = std::make_unique<QObject>();
    QObject viewContext;
    std::vector<SettingsSections> print;
    std::vector<SettingsSections> view;
    FollowSettings(printContext.get(), SettingsSection::Print, [&](SettingsSections s) { print.push_back(s); });
    FollowSettings(&viewContext, SettingsSection::TextView | SettingsSection::Ftp,
                   [&](SettingsSections s) { view.push_back(s); });

    struct Case {
        SettingsSections announced;
        std::size_t print;
        std::size_t view;
    };
    const Case cases[] = {
        {SettingsSection::Print, 1, 0},
        {SettingsSection::Ftp | SettingsSection::Macros, 1, 1},
        {SettingsSection::Macros, 1, 1},
        {SettingsSections(), 1, 1},  // names nothing: not announced
        {SettingsSection::Print | SettingsSection::TextView, 2, 2},
    };
    for (const Case& c : cases) {
        AnnounceSettingsChanged(c.announced);
        EXPECT_EQ(print.size(), c.print) << c.announced.toInt();
        EXPECT_EQ(view.size(), c.view) << c.announced.toInt();
    }
    // A follower hears the whole announcement, other sections too.
    EXPECT_EQ(view.at(0), SettingsSection::Ftp | SettingsSection::Macros);

    printContext.reset();  // gone: follows no more
    AnnounceSettingsChanged(SettingsSection::Print);
    EXPECT_EQ(print.size(), 2u);
}

} // namespace
