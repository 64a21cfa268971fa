// The settings-changed announcement.
#include "core/settings/SettingsChanged.h"

// Settings announcements pass through one shared QObject, created on first use.
// AnnounceSettingsChanged emits its signal, and each connection made by FollowSettings tests the
// announced set against its own before it calls the reaction.
SettingsEvents& SettingsEvents::Instance()
{
    static SettingsEvents events;
    return events;
}

void AnnounceSettingsChanged(SettingsSections sections)
{
    if (sections != SettingsSections())
        emit SettingsEvents::Instance().SettingsChanged(sections);
}

QMetaObject::Connection FollowSettings(const QObject* context, SettingsSections sections,
                                       std::function<void(SettingsSections)> react)
{
    return QObject::connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, context,
                            [sections, react = std::move(react)](SettingsSections changed) {
                                // One shared bit is enough, and react gets the whole announced
                                // set, not the overlap: a follower of Edit (1) told of Edit and
                                // Misc (1 + 16) receives 17.
                                if (changed & sections)
                                    react(changed);
                            });
}
