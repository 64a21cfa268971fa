// The settings object: defaults, loading and saving "config.xml", and its main section "ConfMain".
#include "core/settings/AppSettings.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "core/xml/XmlDocument.h"
#include "platform/CurrentFolder.h"

#include <QDir>
#include <QFileInfo>
#include <limits>
#include <tinyxml.h>

namespace {

// The root element that LoadConfig and SaveConfig both require.
const char* kRoot = "Configurations";
// Shown when the document parsed but lacks its root or its ConfMain element.
const char* kCorrupted = "Configuration file config.xml seems to be corrupted!";

} // namespace

// The text is taken by value, so the replacement works on a copy and the caller's string stays as
// it was. Every occurrence is replaced; the match is case-sensitive, and text without the
// placeholder comes back unchanged.
QString ExpandAppPath(QString text)
{
    return text.replace(QStringLiteral("%AppPath%"), AppFolder);
}

// Starts from the process's current folder. ReadConfMain builds a temporary AppSettings for its
// defaults, so this also runs during a load.
AppSettings::AppSettings() : lastFolder(CurrentFolderPath())
{
}

// Defaulted here, where XmlDocument is a complete type, as deleting the document behind m_config
// requires.
AppSettings::~AppSettings() = default;

// An empty path, a missing folder or a path to a file leaves the last good folder in place. The
// empty path is tested by itself because it names no folder at all.
void AppSettings::SetLastFolder(const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isDir())
        lastFolder = path;
}

// Changes the line end only when it is 0 and was not marked as chosen. A stored 0 with
// newDocLineFeedChosen set is the user's own CRLF and stays, and so does any other stored value.
// It judges the values just read, so it has to run after they are read.
void NewDocSettings::DropFormerDefaultLineEnd()
{
    if (newDocLineFeedChosen || newDocLineFeed != 0)
        return;
    // Takes the value from a fresh NewDocSettings, so the default stays defined in one place.
    newDocLineFeed = NewDocSettings().newDocLineFeed;
    LogA(2, "New documents take LF line ends: the stored CRLF was the former default, not a choice.");
}

// The one table behind reading, writing, RangeOf and DescribedFields, so a setting added here
// reaches all four. The entries point into this object and must not outlive it. The attribute
// names are the file's format: "rigtEdgeWidth" or "hexSatusInforamtion" must keep that spelling,
// or values in existing files are no longer found.
std::vector<SettingsEntry> AppSettings::ConfMainFields()
{
    TextViewSettings& tv = textView;
    // Entries are grouped by the child element of ConfMain that holds them. An entry may carry two
    // ranges: mruSize has 0 to 1000 and also 1 to 15, and RangeOf reports the second. hexFileSize
    // and synHilightMaxLine set only the typed one, by name.
    return {
        {"Edit", {"autoReload", &autoReload}},
        {"Edit", {"showCtxButton", &showCtxButton}},
        {"Edit", {"dirFollowCurDoc", &dirFollowCurDoc}},
        {"Edit", {"restoreLastPosition", &restoreLastPosition}},
        {"Edit", {"hexModeForUnknown", &hexModeForUnknown}},
        {"Edit", {"hexModeExceptExt", &hexModeExceptExt}},
        {"Edit", {"hexOverstikeEditMode", &hexOverstikeEditMode}},
        {"Edit", {"hexModeForLarge", &hexModeForLarge}},
        {"Edit", {"noSynHilightForLarge", &noSynHilightForLarge}},
        {"Edit", {"newDocLineFeed", &newDoc.newDocLineFeed}, IntRange{0, 2}},
        {"Edit", {"newDocLineFeedChosen", &newDoc.newDocLineFeedChosen}},
        {.element = "Edit", .field = {"hexFileSize", &hexFileSize}, .typed = IntRange{1, 1048576}},
        {.element = "Edit", .field = {"synHilightMaxLine", &synHilightMaxLine},
         .typed = IntRange{0, std::numeric_limits<int>::max()}},
        {"Edit", {"newDocEncoding", &newDoc.newDocEncoding}},

        {"TextView", {"showChangeBar", &tv.showChangeBar}},
        {"TextView", {"showLineNumber", &tv.showLineNumber}},
        {"TextView", {"showBookmark", &tv.showBookmark}},
        {"TextView", {"showFold", &tv.showFold}},
        {"TextView", {"showIndentGuid", &tv.showIndentGuid}},
        {"TextView", {"showHyperlink", &tv.showHyperlink}},
        {"TextView", {"hilightCurLine", &tv.hilightCurLine}},
        {"TextView", {"alwaysHilightCurLine", &tv.alwaysHilightCurLine}},
        {"TextView", {"showRightEdge", &tv.showRightEdge}},
        {"TextView", {"enableMultiSel", &tv.enableMultiSel}},
        {"TextView", {"rigtEdgeWidth", &tv.rigtEdgeWidth}, IntRange{0, 10000}},
        {"TextView", {"lineNumberWidth", &tv.lineNumberWidth}, IntRange{0, 1000}},
        {"TextView", {"useCustSelBgColor", &tv.useCustSelBgColor}},
        {"TextView", {"useBlockCaret", &tv.useBlockCaret}},
        {"TextView", {"bgColorEdgeMode", &tv.bgColorEdgeMode}},
        {"TextView", {"caretWidth", &tv.caretWidth}, IntRange{0, 20}},
        {"TextView", {"foldStyle", &tv.foldStyle}, IntRange{0, 3}},
        {"TextView", {"wrapSymPos", &tv.wrapSymPos}, IntRange{0, 7}},
        {"TextView", {"showCallTip", &tv.showCallTip}},
        {"TextView", {"showColorPreview", &tv.showColorPreview}},
        {"TextView", {"wordChars", &tv.wordChars}},

        {"HexView", {"decimalOffset", &tv.decimalOffset}},
        {"HexView", {"hexSatusInforamtion", &tv.hexSatusInforamtion}},
        {"HexView", {"lowercaseHex", &tv.lowercaseHex}},
        {"HexView", {"hexColumn", &tv.hexColumn}, IntRange{0, 256}},

        {"AutoCompletion", {"tagTrigByChar", &tagTrigByChar}},
        {"AutoCompletion", {"calltipTrigByChar", &calltipTrigByChar}},
        {"AutoCompletion", {"trigFromCharNb", &trigFromCharNb}, IntRange{0, 100}},
        {"AutoCompletion", {"ignoreCase", &ignoreCase}},
        {"AutoCompletion", {"fuzzyMatch", &fuzzyMatch}},
        {"AutoCompletion", {"autoCompHtmlTag", &autoCompHtmlTag}},
        {"AutoCompletion", {"autoCompWordIncDicWords", &autoCompWordIncDicWords}},
        {"AutoCompletion", {"autoCompWordIncDocWords", &autoCompWordIncDocWords}},
        {"AutoCompletion", {"autoCompBraces", &autoCompBraces}},

        {"Misc", {"skin", &skin}, IntRange{0, 4}},
        {"Misc", {"mruSize", &mruSize}, IntRange{0, 1000}, true, IntRange{1, 15}, "the File menu's recent files"},
        {"Misc", {"allowMultiInstance", &allowMultiInstance}},
        {"Misc", {"showTabTooltip", &showTabTooltip}},
        {"Misc", {"showCtrlTooltip", &showCtrlTooltip}},
        {"Misc", {"showTabIcon", &showTabIcon}},
        {"Misc", {"showMainToolbar", &showMainToolbar}},
        {"Misc", {"showHtmlToolbar", &showHtmlToolbar}},
        {"Misc", {"showWebToolbar", &showWebToolbar}},
        {"Misc", {"showExtToolsToolbar", &showExtToolsToolbar}},
        {"Misc", {"showStatusbar", &showStatusbar}},
        {"Misc", {"showLocator", &showLocator}},
        {"Misc", {"lockToolbar", &lockToolbar}},
        {"Misc", {"tabShowCloseBtn", &tabShowCloseBtn}},
        {"Misc", {"tabDimInactText", &tabDimInactText}},
        {"Misc", {"fileTabOnTop", &fileTabOnTop}},
        {"Misc", {"tabAllowDrag", &tabAllowDrag}},
        {"Misc", {"tabAllowWheel", &tabAllowWheel}},
        {"Misc", {"tabAllowDbClick", &tabAllowDbClick}},
        {"Misc", {"vDockTabOnTop", &vDockTabOnTop}},
        {"Misc", {"hDockTabOnTop", &hDockTabOnTop}},
        {"Misc", {"useSysFileIcon", &useSysFileIcon}},
        {"Misc", {"useOverlayIcon", &useOverlayIcon}},
        {"Misc", {"theme", Xml::FileName{&theme}}},
        {"Misc", {"diffToolPath", Xml::FileName{&diffToolPath}}},
        {"Misc", {"autoCheckUpdate", &autoCheckUpdate}},
        {"Misc", {"dockFindReplaceDlg", &dockFindReplaceDlg}},
        {"Misc", {"terminal", &terminal}, std::nullopt, kReadOnly},
    };
}

// Finds the entry by the member's address and not by its value, so the argument must be the int
// inside this very object; a copy of it, or the same member of another AppSettings, gives no
// range. Only the ConfMain and Print tables are searched.
std::optional<IntRange> AppSettings::RangeOf(const int& member)
{
    for (const std::vector<SettingsEntry>& entries : {ConfMainFields(), PrintEntries(print)}) {
        for (const SettingsEntry& entry : entries) {
            // Null for a field that is not a plain int, such as a bool or a string, so those
            // entries are passed over.
            int* const* number = std::get_if<int*>(&entry.field.member);
            if (number != nullptr && *number == &member)
                return entry.typed ? entry.typed : entry.range;
        }
    }
    return std::nullopt;
}

// Gives each setting a path, such as "ConfMain/Edit/autoReload", with a pointer to its member.
// Fetch the list again after adding or removing a record such as a project or a macro, since the
// pointers into the old elements may no longer hold.
std::vector<AppSettings::DescribedField> AppSettings::DescribedFields()
{
    std::vector<DescribedField> all;
    // For tables of SettingsEntry. An entry without an element hangs directly below its section,
    // so its path has two parts and not three.
    const auto entries = [&all](const QString& section, const std::vector<SettingsEntry>& list) {
        for (const SettingsEntry& entry : list) {
            const QString element = entry.element != nullptr ? QString::fromLatin1(entry.element) + u'/' : QString();
            all.push_back({section + u'/' + element + QString::fromLatin1(entry.field.attribute), entry.field, entry.written,
                           entry.bounds});
        }
    };
    // For plain field lists, which have no written flag or bounds of their own; those members of
    // DescribedField keep their defaults.
    const auto fields = [&all](const QString& element, const std::vector<Xml::Field>& list) {
        for (const Xml::Field& field : list)
            all.push_back({element + u'/' + QString::fromLatin1(field.attribute), field});
    };
    // Numbers the records from 0 in list order, so the second project's fields start with
    // "ProjectExplorer/Project[1]/". An index is a position and not an identity: it shifts when an
    // earlier record is removed.
    const auto records = [&fields](const QString& element, auto& items, auto fieldsOf) {
        for (size_t i = 0; i < items.size(); ++i)
            fields(QStringLiteral("%1[%2]").arg(element).arg(i), fieldsOf(items[i]));
    };
    entries(QStringLiteral("ConfMain"), ConfMainFields());
    entries(QStringLiteral("Search"), SearchFields());
    const std::vector<Xml::Field> history = SearchHistoryFields(searchHistory);
    // Each history field is passed as a list of one, so that it gets an index of its own in the
    // path.
    for (size_t i = 0; i < history.size(); ++i)
        fields(QStringLiteral("Search/History[%1]").arg(i), {history[i]});
    entries(QStringLiteral("Print"), PrintEntries(print));
    entries(QStringLiteral("FileExplorer"), ExplorerLayoutEntries(fileExplorer));
    records(QStringLiteral("FileExplorer/Favorite"), fileExplorer.favorites, FavoriteFields);
    entries(QStringLiteral("ProjectExplorer"), ExplorerLayoutEntries(projectExplorer));
    records(QStringLiteral("ProjectExplorer/Project"), projects, ProjectFields);
    entries(QStringLiteral("FtpExplorer"), ftp.Entries());
    records(QStringLiteral("FtpExplorer/Profile"), ftp.profiles, ProfileFields);
    // Favourites lie inside their profile, so both indexes appear:
    // "FtpExplorer/Profile[1]/Favorite[0]/". The macro steps below are nested the same way.
    for (size_t i = 0; i < ftp.profiles.size(); ++i)
        records(QStringLiteral("FtpExplorer/Profile[%1]/Favorite").arg(i), ftp.profiles[i].favorites, FavoriteFields);
    records(QStringLiteral("ExternalTools/ExternalTool"), externalTools, ToolFields);
    records(QStringLiteral("Templates/Template"), templates, TemplateFields);
    records(QStringLiteral("Browsers/Browser"), browsers, BrowserFields);
    records(QStringLiteral("HistoryFiles/HistoryFile"), historyFiles, HistoryFileFields);
    records(QStringLiteral("LineMarkers/LineMarker"), lineMarkers, MarkerFields);
    records(QStringLiteral("Macros/Macro"), savedMacros, MacroFields);
    for (size_t i = 0; i < savedMacros.size(); ++i)
        records(QStringLiteral("Macros/Macro[%1]/Step").arg(i), savedMacros[i].steps, MacroStepFields);
    return all;
}

// Without a ConfMain element it shows the message and leaves the members as they are. It returns
// nothing, so LoadConfig carries on with the other sections and can still succeed.
void AppSettings::ReadConfMain(const TiXmlElement* root)
{
    const TiXmlElement* confMain = root->FirstChildElement("ConfMain");
    if (!confMain) {
        ShowMessage(MessageError, kCorrupted);
        return;
    }
    // The second table comes from a fresh AppSettings and so points at the default values, in the
    // same order as the first. The temporary lives until the end of this statement, which keeps
    // its pointers valid for the whole call.
    ReadEntries(confMain, ConfMainFields(), AppSettings().ConfMainFields());
    newDoc.DropFormerDefaultLineEnd();
    // A missing Toolbar element leaves toolbarText as it was, and a missing Keyboard element does
    // the same for keyboardText; neither counts as a failure.
    if (const TiXmlElement* toolbar = confMain->FirstChildElement("Toolbar"))
        toolbarText = Xml::GetTextString(toolbar);
    if (const TiXmlElement* keyboard = confMain->FirstChildElement("Keyboard"))
        keyboardText = Xml::GetTextString(keyboard);
}

// Updates the elements of the loaded document in place. It creates neither ConfMain nor Toolbar
// nor Keyboard, so a text whose element is missing is not written.
void AppSettings::WriteConfMain(TiXmlElement* root)
{
    TiXmlElement* confMain = root->FirstChildElement("ConfMain");
    if (!confMain)
        return;
    WriteEntries(confMain, ConfMainFields());
    if (TiXmlElement* toolbar = confMain->FirstChildElement("Toolbar"))
        Xml::SetText(toolbar, toolbarText);
    if (TiXmlElement* keyboard = confMain->FirstChildElement("Keyboard"))
        Xml::SetText(keyboard, keyboardText);
}

// Reads into a local document and hands it to m_config only after all sections are read. m_config
// therefore marks a successful load, and SaveConfig refuses to work without it. With a failure
// string the message goes to the caller, otherwise it is shown here.
bool AppSettings::LoadConfig(QString* failure)
{
    auto config = std::make_unique<XmlDocument>(QDir(AppFolder).filePath(QStringLiteral("config.xml")));
    // Also drops the document of an earlier load, so that a later SaveConfig returns false and
    // does not write after this failure.
    const auto fail = [&](const char* text) {
        m_config.reset();
        if (failure)
            *failure = QString::fromUtf8(text);
        else
            ShowMessageText(MessageError, QString::fromUtf8(text));
        return false;
    };
    if (!config->Load()) {
        // As in fail, but the words come from the document, which knows why the loading failed.
        m_config.reset();
        // The caller shows a failure it takes in the box that gathers the start's problems (which logs it).
        const QString words = QStringLiteral("Failed to load config.xml!");
        if (failure)
            *failure = config->LoadFailureText(words);
        else
            config->ShowLoadFailure(words);
        return false;
    }
    const TiXmlElement* root = config->Root(kRoot);
    if (!root)
        return fail(kCorrupted);
    // From here on nothing makes the load fail: the results of the section readers are not tested.
    ReadConfMain(root);
    ReadSearch(root);
    ReadHistoryFiles(root);
    ReadFileExplorer(root);
    ReadExternalTools(root);
    ReadTemplates(root);
    ReadBrowsers(root);
    ReadProjectExplorer(root);
    ReadFtpExplorer(root);
    ReadMacros(root);
    ReadPrint(root);
    ReadLineMarkers(root);
    config->SetPrivate(true);
    // Ownership passes to the member; after a repeated load the former document is destroyed here.
    m_config = std::move(config);
    return true;
}

// Writes the settings into the document that LoadConfig kept and then saves it, so elements that
// no writer touches remain in it. False without a message means that no load has succeeded.
bool AppSettings::SaveConfig()
{
    if (!m_config)
        return false;
    TiXmlElement* root = m_config->Root(kRoot);
    if (!root) {
        // Dropping the document makes later calls return at the first test, so the message is not
        // repeated at each save.
        m_config.reset();
        ShowMessage(MessageError, kCorrupted);
        return false;
    }
    // Every section must be in the tree before Save, which comes once at the end.
    WriteConfMain(root);
    WriteFileExplorer(root);
    WriteProjectExplorer(root);
    WriteSearch(root);
    WriteHistoryFiles(root);
    WriteFtpExplorer(root);
    WriteMacros(root);
    WriteExternalTools(root);
    WriteTemplates(root);
    WriteBrowsers(root);
    WritePrint(root);
    WriteLineMarkers(root);
    // A failed save keeps m_config, so a later call can try again with the values of that time.
    if (!m_config->Save()) {
        LogW(1, "Cannot save %ls: %ls", qUtf16Printable(m_config->Path()), qUtf16Printable(m_config->ErrorText()));
        ShowMessageText(MessageError, QStringLiteral("Failed to save config.xml!\n%1").arg(m_config->ErrorText()));
        return false;
    }
    return true;
}
