// The settings-changed announcement.
#include "core/settings/SettingsChanged.h"

SettingsEvents& SettingsEvents::Instance()
{
    static SettingsEvents events;
    return events;
}

void AnnounceSettingsChanged(SettingsSections sections)
{
    emit SettingsEvents::Instance().SettingsChanged(sections);
}
