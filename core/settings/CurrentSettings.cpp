// The current settings and their defaults stand-in.
#include "core/settings/CurrentSettings.h"

#include "core/settings/AppSettings.h"

#include <memory>

namespace {

// Builds the object on first request, and again after ResetStandIn has emptied the pointer.
std::unique_ptr<AppSettings>& SettingsStandIn()
{
    static std::unique_ptr<AppSettings> standIn;
    if (!standIn)
        standIn = std::make_unique<AppSettings>();
    return standIn;
}

} // namespace

// Initialised at compile time, so static initialisers in other files can already use it.
constinit CurrentSettings Settings;

AppSettings& CurrentSettings::Get() const
{
    return m_installed != nullptr ? *m_installed : *SettingsStandIn();
}

AppSettings* CurrentSettings::Install(AppSettings* settings)
{
    AppSettings* previous = m_installed;
    m_installed = settings;
    return previous;
}

void CurrentSettings::ResetStandIn()
{
    SettingsStandIn().reset();
}
