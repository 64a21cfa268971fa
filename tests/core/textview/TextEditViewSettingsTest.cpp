// A text view that follows the settings takes each SettingsChanged once and applies its view options.
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "core/textview/TextEditView.h"

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

class CountingView : public CTextEditView {
public:
    void OnSettingsChanged(SettingsSections sections) override
    {
        ++changes;
        CTextEditView::OnSettingsChanged(sections);
    }
    int changes = 0;
};

TEST(SettingsChangedEvent, ReachesAFollowingViewOncePerChange)
{
    AppSettings settings;
    SettingsScope scope(settings);
    CountingView follower;
    follower.Create();
    follower.FollowSettingsChanges();
    follower.FollowSettingsChanges();
    CountingView bystander;
    bystander.Create();

    settings.textView.showSpaces = true;
    AnnounceSettingsChanged(SettingsSection::TextView);
    EXPECT_EQ(follower.changes, 1);
    EXPECT_EQ(follower.SendEditor(Sci::SCI_GETVIEWWS), Sci::SCWS_VISIBLEALWAYS);
    EXPECT_EQ(bystander.changes, 0);
    EXPECT_EQ(bystander.SendEditor(Sci::SCI_GETVIEWWS), Sci::SCWS_INVISIBLE);

    // A change elsewhere reaches the view too, but leaves its options alone.
    settings.textView.showSpaces = false;
    AnnounceSettingsChanged(SettingsSection::Print);
    EXPECT_EQ(follower.changes, 2);
    EXPECT_EQ(follower.SendEditor(Sci::SCI_GETVIEWWS), Sci::SCWS_VISIBLEALWAYS);
}

} // namespace
