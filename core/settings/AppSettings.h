// The one process-wide settings object: every option and list of the program, loaded from and saved to "config.xml".
#pragma once

#include "core/settings/CurrentSettings.h"
#include "core/settings/SettingsEntry.h"
#include "core/settings/SettingsExplorer.h"
#include "core/settings/SettingsExternalTool.h"
#include "core/settings/SettingsFtp.h"
#include "core/settings/SettingsHistoryFile.h"
#include "core/settings/SettingsLineMarker.h"
#include "core/settings/SettingsMacro.h"
#include "core/settings/SettingsMenuItems.h"
#include "core/settings/SettingsPrint.h"
#include "core/settings/SettingsSearch.h"
#include "core/settings/SettingsTextView.h"
#include "core/xml/XmlHelpers.h"

#include <QString>
#include <memory>
#include <vector>

class LexerInfo;
class TiXmlElement;
class XmlDocument;

// Members are named after their "config.xml" attributes. Every part reads and writes them directly
// through `Settings`, on the user-interface thread.
class AppSettings {
public:
    AppSettings();
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Reads "config.xml" of the program folder; false (after telling the user) when it is missing or
    // corrupt, and then nothing is saved for the rest of the run. With failure given, the message is put
    // there instead of shown.
    bool LoadConfig(QString* failure = nullptr);
    // Writes every section into the document read at start and saves it atomically with mode 0600;
    // false without a document or when the file could not be written (the user is told; the old file stays).
    bool SaveConfig();

    // The attributes of "Edit", "TextView", "HexView", "AutoCompletion" and "Misc" under "ConfMain", each
    // bound to its member, with the values it may take.
    std::vector<SettingsEntry> ConfMainFields();
    // The rest of "Search" besides the find switches (FindOptionEntries) and the histories: the folder
    // search's size limit (read only), the instant highlight and the hex search flags.
    std::vector<SettingsEntry> SearchFields();
    // The values a number typed for the int member of this object may take, as its entry of "ConfMain"
    // or "Print" says; none for a member without a range.
    std::optional<IntRange> RangeOf(const int& member);
    // Every field of config.xml bound to this object's members, as the sections' readers and writers bind
    // them: each section's attributes and one set per record of each list (tools, templates, browsers,
    // recent files, favourites, projects, site profiles, search histories, macros, line markers).
    struct DescribedField {
        QString where;          // section, element and attribute, for messages
        Xml::Field field;
        bool written = true;
        const char* bounds = nullptr;   // the list a number bounds (SettingsEntry::bounds)
    };
    std::vector<DescribedField> DescribedFields();

    // Gives line-marker entry i the marker of style i of the theme's "LineMarker" list (its id minus 300),
    // for as many entries as both lists have; run at start-up once the theme is loaded.
    void NumberLineMarkers();

    void SetLastFolder(const QString& path);
    const QString& GetLastFolder() const { return lastFolder; }
    const QString& GetThemeName() const { return theme; }

    // Languages and colour themes (AppSettingsLanguages.cpp). Loading a language replaces its whole LexerMap
    // entry, styles included, so the theme is loaded after the languages.
    // Every "*.xml" file directly in "Lexers", each under its name up to the first ".".
    void LoadLexers();
    // "Lexers/<name>.xml" into a fresh record; a missing or corrupt file is reported and leaves the map alone.
    void LoadLexer(const QString& name);
    // The editable settings into the elements the language's existing file has (never "id" or "desc").
    void SaveLexer(const QString& name);
    // Every entry that is a language; entries only a theme created are skipped.
    void SaveAllLexers();
    // Loads the theme and makes it the current one, also when loading failed.
    void SetTheme(const QString& name);
    // "Themes/<name>.xml" into the style lists of LexerMap; false after telling the user.
    bool LoadTheme(const QString& name);
    // The style lists into the theme's existing "Style" elements; clears stylesChanged. False after telling the user.
    bool SaveTheme(const QString& name);
    // Fonts and colours of a foreign theme file into the lists of existing languages (memory only).
    bool ImportTheme(const QString& path);

    // "Misc"
    QString theme = QStringLiteral("Default");
    int skin = 2;
    // Texts of the "Toolbar" and "Keyboard" elements.
    QString toolbarText;
    QString keyboardText;
    QString diffToolPath;
    // "Edit"
    bool autoReload = false;
    bool showCtxButton = true;
    bool dirFollowCurDoc = false;
    bool restoreLastPosition = true;
    bool hexModeForUnknown = true;
    QString hexModeExceptExt = QStringLiteral("txt;log");
    bool hexOverstikeEditMode = true;
    bool hexModeForLarge = true;
    bool noSynHilightForLarge = true;
    // "Misc"
    bool allowMultiInstance = false;
    bool showTabTooltip = true;
    bool showCtrlTooltip = true;
    bool showTabIcon = true;
    bool showMainToolbar = true;
    bool showHtmlToolbar = true;
    bool showWebToolbar = true;
    bool showExtToolsToolbar = true;
    bool showStatusbar = true;
    bool showLocator = true;
    bool lockToolbar = false;
    bool tabShowCloseBtn = true;
    bool tabDimInactText = true;
    bool fileTabOnTop = true;
    bool tabAllowDrag = true;
    bool tabAllowWheel = true;
    bool tabAllowDbClick = true;
    bool vDockTabOnTop = false;
    bool hDockTabOnTop = false;
    bool useSysFileIcon = false;
    bool useOverlayIcon = false;
    // "Edit"
    int hexFileSize = 50;           // MiB
    int synHilightMaxLine = 30000;
    // "AutoCompletion"
    bool tagTrigByChar = true;
    bool calltipTrigByChar = true;
    int trigFromCharNb = 1;
    bool ignoreCase = true;
    bool fuzzyMatch = false;
    bool autoCompHtmlTag = true;
    bool autoCompWordIncDicWords = false;
    bool autoCompWordIncDocWords = true;
    bool autoCompBraces = true;
    // Set by the style pages when a style is edited, cleared when the theme is saved; not stored.
    bool stylesChanged = false;
    // "Misc"
    bool autoCheckUpdate = true;
    bool dockFindReplaceDlg = false;
    // The explorer's terminal: a program and its arguments, split at blanks (double quotes group), never
    // run by a shell; empty: $TERMINAL, then x-terminal-emulator. Only read: config.xml keeps what the user wrote.
    QString terminal;
    int mruSize = 15;

    std::vector<ExternalTool> externalTools;
    std::vector<TemplateItem> templates;
    std::vector<BrowserItem> browsers;
    std::vector<HistoryFile> historyFiles;      // oldest first
    std::vector<LineMarkerItem> lineMarkers;
    TextViewSettings textView;
    SearchHistory searchHistory;
    HexSearchFlags hexSearch;
    FolderSearchLimits folderSearch;
    ExplorerLayout fileExplorer;
    FTPSettings ftp;
    ExplorerLayout projectExplorer;
    std::vector<ProjectInfo> projects;
    NewDocSettings newDoc;
    PrintSettings print;
    // The main window's saved macros; kept here so that they are read before the window exists.
    std::vector<MacroInfo> savedMacros;

private:
    // Each takes the root element "Configurations" and does nothing when its section is missing.
    void ReadConfMain(const TiXmlElement* root);
    void WriteConfMain(TiXmlElement* root);
    void ReadHistoryFiles(const TiXmlElement* root);
    void WriteHistoryFiles(TiXmlElement* root);
    // "Search"/"Text" holds the flags of the find engine's GlobalFindOptions.
    void ReadSearch(const TiXmlElement* root);
    void WriteSearch(TiXmlElement* root);
    void ReadExternalTools(const TiXmlElement* root);
    void WriteExternalTools(TiXmlElement* root);
    void ReadTemplates(const TiXmlElement* root);
    void WriteTemplates(TiXmlElement* root);
    void ReadBrowsers(const TiXmlElement* root);
    void WriteBrowsers(TiXmlElement* root);
    void ReadFileExplorer(const TiXmlElement* root);
    void WriteFileExplorer(TiXmlElement* root);
    void ReadProjectExplorer(const TiXmlElement* root);
    void WriteProjectExplorer(TiXmlElement* root);
    void ReadFtpExplorer(const TiXmlElement* root);
    void WriteFtpExplorer(TiXmlElement* root);
    void ReadMacros(const TiXmlElement* root);
    void WriteMacros(TiXmlElement* root);
    void ReadPrint(const TiXmlElement* root);
    void WritePrint(TiXmlElement* root);
    void ReadLineMarkers(const TiXmlElement* root);
    void WriteLineMarkers(TiXmlElement* root);

    QString lastFolder;
    // The parsed "config.xml", kept from loading to the end so that saving writes into the same tree.
    std::unique_ptr<XmlDocument> m_config;
};

// The text with every "%AppPath%" replaced by the program folder.
QString ExpandAppPath(QString text);


// A language file's "Options" attributes besides the comment markers: "Extention", "HelpFile" and "Misc".
std::vector<SettingsEntry> LexerOptionEntries(LexerInfo& lexer);
