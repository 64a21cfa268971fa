// The one announcement that settings changed, naming the sections that did.
#pragma once

#include <QFlags>
#include <QObject>

#include <functional>

// The parts of the settings a change can touch; a reaction looks only at the sections it reads.
enum class SettingsSection : unsigned {
    Edit = 1u << 0,             // "ConfMain"/"Edit"
    TextView = 1u << 1,         // "ConfMain"/"TextView" and the View menu's switches
    HexView = 1u << 2,          // "ConfMain"/"HexView"
    AutoCompletion = 1u << 3,   // "ConfMain"/"AutoCompletion"
    Misc = 1u << 4,             // "ConfMain"/"Misc": bars, tabs, skin
    Search = 1u << 5,           // "Search": find switches, instant highlight, hex flags, histories
    Print = 1u << 6,            // "Print"
    FileHistory = 1u << 7,      // "HistoryFiles"
    FileExplorer = 1u << 8,     // "FileExplorer": layout and favourites
    Projects = 1u << 9,         // "ProjectExplorer": layout and projects
    Ftp = 1u << 10,             // "FtpExplorer": its own attributes and the site profiles
    Macros = 1u << 11,          // "Macros"
    ExternalTools = 1u << 12,   // "ExternalTools"
    MenuItems = 1u << 13,       // "Templates" and "Browsers"
    LineMarkers = 1u << 14,     // "LineMarkers"
    Styles = 1u << 15,          // the colour theme and the languages' styles, keywords and properties
    Toolbar = 1u << 16,         // the "Toolbar" text: the main toolbar's buttons
    Keyboard = 1u << 17,        // the shortcut list in force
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

// Tells every follower once that the sections changed; an empty set announces nothing.
void AnnounceSettingsChanged(SettingsSections sections);

// Calls react(sections) on the context's thread for each announcement that names one of the sections,
// until the context is gone.
QMetaObject::Connection FollowSettings(const QObject* context, SettingsSections sections,
                                       std::function<void(SettingsSections)> react);
