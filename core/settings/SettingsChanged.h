// The one announcement that settings changed, naming the sections that did.
#pragma once

#include <QFlags>
#include <QObject>

// The parts of the settings a change can touch; a reaction looks only at the sections it reads.
enum class SettingsSection : unsigned {
    Edit = 1u << 0,             // "ConfMain"/"Edit"
    TextView = 1u << 1,         // "ConfMain"/"TextView" and the View menu's switches
    HexView = 1u << 2,          // "ConfMain"/"HexView"
    AutoCompletion = 1u << 3,   // "ConfMain"/"AutoCompletion"
    Misc = 1u << 4,             // "ConfMain"/"Misc": bars, tabs, skin
    Search = 1u << 5,
    Print = 1u << 6,
};
Q_DECLARE_FLAGS(SettingsSections, SettingsSection)
Q_DECLARE_OPERATORS_FOR_FLAGS(SettingsSections)

// Carries SettingsChanged to every follower, on the user-interface thread. Followers that must react in
// a given order are called in that order by one follower, not connected one by one.
class SettingsEvents : public QObject {
    Q_OBJECT
public:
    static SettingsEvents& Instance();

signals:
    void SettingsChanged(SettingsSections sections);
};

// Tells every follower once that the sections changed.
void AnnounceSettingsChanged(SettingsSections sections);
