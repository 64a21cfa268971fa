// The process-wide settings: the installed object, or a defaults stand-in while none is installed.
#pragma once

class AppSettings;

// Never null: before start-up installs the settings (and after they are gone) every read gives the
// defaults of a stand-in object. Used on the user-interface thread.
class CurrentSettings {
public:
    AppSettings& Get() const;
    AppSettings* operator->() const { return &Get(); }
    AppSettings& operator*() const { return Get(); }
    template <typename T>
    T& operator->*(T AppSettings::*member) const
    {
        return Get().*member;
    }

    // Makes settings current (null goes back to the stand-in); returns the ones installed before.
    // Start-up and SettingsScope call it.
    AppSettings* Install(AppSettings* settings);
    // The installed settings; null while the stand-in serves.
    AppSettings* Installed() const { return m_installed; }
    // The stand-in with its defaults again, whatever was written into it.
    void ResetStandIn();

private:
    AppSettings* m_installed = nullptr;
};

extern CurrentSettings Settings;

// Installs settings for the lifetime of the scope and then puts back the ones it replaced.
class SettingsScope {
public:
    explicit SettingsScope(AppSettings& settings) : m_previous(Settings.Install(&settings)) {}
    ~SettingsScope() { Settings.Install(m_previous); }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    AppSettings* m_previous;
};
