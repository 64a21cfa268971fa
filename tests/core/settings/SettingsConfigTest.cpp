// Loading and saving config.xml as a whole: defaults, failures, round trips and atomic saving.
#include "core/util/AppGlobals.h"
#include "core/settings/AppSettings.h"
#include "core/search/FindOptions.h"
#include "platform/FileNameBytes.h"
#include "tests/support/FieldValue.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace {

using TestSupport::MessageCapture;
using TestSupport::ReadFile;
using TestSupport::TempAppFolder;
using TestSupport::WriteFile;

// Drives config.xml through AppSettings in a temporary program folder. A test writes the file's
// bytes, LoadConfig turns them into settings fields and GlobalFindOptions, and SaveConfig puts
// them back, to be checked as bytes or through a second AppSettings that plays the part of a
// restart. The folder has to exist before ConfigPath is used, because the path is built from
// AppFolder. A MessageCapture has to stand before the load or save whose boxes it counts.
const QString kLoadFailed = QStringLiteral("Failed to load config.xml!");
// Shown for a file that parses but lacks the expected root or the ConfMain section. Without the
// root the load fails; without ConfMain it still succeeds.
const QString kCorrupted = QStringLiteral("Configuration file config.xml seems to be corrupted!");

// Built anew on each call, so it follows AppFolder into the temporary folder of the running test.
QString ConfigPath()
{
    return QDir(AppFolder).filePath(QStringLiteral("config.xml"));
}

// Read from the source tree and not from the program folder, so it still gives the original bytes
// after a test has saved over its copy.
QByteArray ShippedConfig()
{
    return ReadFile(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"));
}

// A minimal file with the given sections below the root.
QByteArray Config(const QByteArray& sections)
{
    return "<Configurations>" + sections + "</Configurations>";
}

using TestSupport::ValueOf;

// Loading sets the process-wide find options; each test leaves them as it found them.
class SettingsConfig : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test that stops halfway does not leak its find
    // options into the next one.
    void TearDown() override { GlobalFindOptions = m_findOptions; }

private:
    // Copied when the fixture is constructed, which happens anew for each test and before its body
    // can load anything.
    FindOptions m_findOptions = GlobalFindOptions;
};

// Ties the defaults in the code to the shipped file: changing a default in one of them alone fails
// here.
TEST_F(SettingsConfig, ShippedFileHoldsTheDefaultsInWrittenForm)
{
    TempAppFolder folder;
    ASSERT_TRUE(WriteFile(ConfigPath(), ShippedConfig()));
    AppSettings loaded;
    ASSERT_TRUE(loaded.LoadConfig());
    AppSettings defaults;
    // The entries point into loaded and defaults, so both objects must outlive the tables. Both
    // tables come from the same function, so one index means the same attribute in each.
    const auto loadedFields = loaded.ConfMainFields();
    const auto defaultFields = defaults.ConfMainFields();
    for (size_t i = 0; i < loadedFields.size(); ++i)
        EXPECT_EQ(ValueOf(loadedFields[i].field), ValueOf(defaultFields[i].field)) << loadedFields[i].field.attribute;
    EXPECT_EQ(loaded.print.footer, defaults.print.footer);
    EXPECT_EQ(loaded.ftp.timeout, defaults.ftp.timeout);
    EXPECT_EQ(loaded.lineMarkers.size(), 5u);

    // Saving unchanged settings rewrites the shipped file byte for byte.
    ASSERT_TRUE(loaded.SaveConfig());
    EXPECT_EQ(ReadFile(ConfigPath()), ShippedConfig());
}

// After a load that failed, SaveConfig refuses to write, since it would replace a file the user
// may still repair with plain defaults. The first three rows give no usable document; the last one
// parses but has the wrong root.
TEST_F(SettingsConfig, UnreadableFilesKeepDefaultsAndAreNeverWritten)
{
    struct Case { const char* name; bool exists; QByteArray text; QString message; };
    const Case cases[] = {
        {"missing", false, {}, kLoadFailed},
        {"empty", true, {}, kLoadFailed},
        {"not well-formed", true, "<Configurations><ConfMain>", kLoadFailed},
        {"other root", true, "<Settings><ConfMain><Misc mruSize=\"2\" /></ConfMain></Settings>", kCorrupted},
    };
    for (const Case& c : cases) {
        TempAppFolder folder;
        if (c.exists) {
            ASSERT_TRUE(WriteFile(ConfigPath(), c.text));
        }
        MessageCapture messages;
        AppSettings settings;
        EXPECT_FALSE(settings.LoadConfig()) << c.name;
        EXPECT_EQ(messages.Headlines(), QStringList{c.message}) << c.name;
        // A file that does not load says why below its name.
        EXPECT_EQ(messages.Texts().value(0).contains(u'\n'), c.message == kLoadFailed) << c.name;
        // 15 is the default in the code. The row with the other root stores 2, so this also shows
        // that nothing below a wrong root is read.
        EXPECT_EQ(settings.mruSize, 15) << c.name;
        settings.mruSize = 4;
        EXPECT_FALSE(settings.SaveConfig()) << c.name;
        // Tells the missing file from the empty one, as both rows expect empty text from the read
        // below.
        EXPECT_EQ(QFile::exists(ConfigPath()), c.exists) << c.name;
        EXPECT_EQ(ReadFile(ConfigPath()), c.text) << c.name;
        // Still the one box from the load: the refused save adds none of its own.
        EXPECT_EQ(messages.Texts().size(), 1) << c.name;
    }
}

// An absent section leaves its fields alone, while a section that is present sets them all, an
// absent attribute counting as 0, empty or false. So without a Print element marginLeft stays 10,
// but an empty one makes it 0.
TEST_F(SettingsConfig, MissingSectionKeepsDefaultsButMissingAttributeReadsEmpty)
{
    struct Case { const char* name; QByteArray sections; int mruSize; int marginLeft; QString footer; bool wrap; };
    const Case cases[] = {
        {"no sections", "<ConfMain />", 15, 10, QStringLiteral("Page %p of %P"), true},
        {"empty elements", "<ConfMain><Misc /></ConfMain><Print /><Search><Text /></Search>", 0, 0, QString(), false},
        {"values", "<ConfMain><Misc mruSize=\"7\" /></ConfMain><Print marginLeft=\"3\" footer=\"f\" />", 7, 3,
         QStringLiteral("f"), true},
    };
    for (const Case& c : cases) {
        TempAppFolder folder;
        ASSERT_TRUE(WriteFile(ConfigPath(), Config(c.sections)));
        // The row before may have changed these process-wide options. The row with empty elements
        // leaves wrapAround false, and the last row, which has no Search section, would then find
        // false where it expects the default.
        GlobalFindOptions = FindOptions{};
        MessageCapture messages;
        AppSettings settings;
        ASSERT_TRUE(settings.LoadConfig()) << c.name;
        EXPECT_TRUE(messages.Texts().isEmpty()) << c.name;
        EXPECT_EQ(settings.mruSize, c.mruSize) << c.name;
        EXPECT_EQ(settings.print.marginLeft, c.marginLeft) << c.name;
        EXPECT_EQ(settings.print.footer, c.footer) << c.name;
        EXPECT_EQ(GlobalFindOptions.wrapAround, c.wrap) << c.name;
    }
}

// New documents take LF here. Earlier versions shipped CRLF, so a stored CRLF that the options page did not
// mark as chosen is that old default; a choice, and every other line end, stays through saves and restarts.
TEST_F(SettingsConfig, NewDocumentLineEndIsLfUnlessTheUserChoseAnother)
{
    struct Case { const char* edit; int lineEnd; };
    // Value 0 is CRLF and 2 is LF. A bare 0 becomes 2, a 0 marked as chosen stays 0, and 1 stays
    // without a mark.
    const Case cases[] = {
        {"<Edit newDocLineFeed=\"0\" />", 2},
        {"<Edit />", 2},
        {"<Edit newDocLineFeed=\"0\" newDocLineFeedChosen=\"Y\" />", 0},
        {"<Edit newDocLineFeed=\"1\" />", 1},
        {"<Edit newDocLineFeed=\"2\" newDocLineFeedChosen=\"N\" />", 2},
    };
    for (const Case& c : cases) {
        TempAppFolder folder;
        ASSERT_TRUE(WriteFile(ConfigPath(), Config(QByteArray("<ConfMain>") + c.edit + "</ConfMain>")));
        // The second pass loads what the first one saved. If a save dropped the mark of a chosen
        // 0, the first start would pass and the second would read 2.
        for (int start = 0; start < 2; ++start) {
            AppSettings settings;
            ASSERT_TRUE(settings.LoadConfig()) << c.edit;
            EXPECT_EQ(settings.newDoc.newDocLineFeed, c.lineEnd) << c.edit << " start " << start;
            ASSERT_TRUE(settings.SaveConfig());
        }
    }
    EXPECT_EQ(AppSettings().newDoc.newDocLineFeed, 2);
}

// A missing ConfMain is reported, yet the load succeeds and the other sections can be changed and
// saved. The save does not make up a ConfMain from defaults.
TEST_F(SettingsConfig, WithoutConfMainOtherSectionsAreReadAndConfMainIsNotWritten)
{
    TempAppFolder folder;
    ASSERT_TRUE(WriteFile(ConfigPath(), Config("<Print marginTop=\"7\" />")));
    MessageCapture messages;
    AppSettings settings;
    EXPECT_TRUE(settings.LoadConfig());
    EXPECT_EQ(messages.Texts(), QStringList{kCorrupted});
    EXPECT_EQ(settings.print.marginTop, 7);
    settings.print.marginTop = 9;
    ASSERT_TRUE(settings.SaveConfig());
    const QByteArray saved = ReadFile(ConfigPath());
    EXPECT_FALSE(saved.contains("ConfMain"));
    EXPECT_TRUE(saved.contains("marginTop=\"9\""));
    // The one section a save adds when missing, empty.
    EXPECT_TRUE(saved.contains("<Search />"));
}

// The fixture mixes known settings with comments, attributes and elements that the program does
// not know. All of them have to survive, so a save must update the loaded document and not write a
// new one.
TEST_F(SettingsConfig, FullFileRoundTripsThroughTwoSaves)
{
    TempAppFolder folder;
    ASSERT_TRUE(WriteFile(ConfigPath(), ReadFile(TestSupport::FixturePath(QStringLiteral("settings/full.xml")))));
    MessageCapture messages;
    {
        AppSettings settings;
        ASSERT_TRUE(settings.LoadConfig());
        // The file spells this as 4294967295, which is 2^32 - 1 and has the same 32 bits as -1.
        // The save has to keep that unsigned form.
        EXPECT_EQ(settings.hexFileSize, -1);
        EXPECT_EQ(settings.print.marginLeft, -1);
        EXPECT_EQ(settings.toolbarText, QStringLiteral("40053;40054;0;40059"));
        // The second string is stored as &amp;#x41; and is decoded only once, so it stays the text
        // &#x41; and does not become the letter A.
        EXPECT_EQ(settings.searchHistory.findStrings,
                  (QStringList{QStringLiteral("caf\u00e9"), QStringLiteral("&#x41;")}));
        EXPECT_EQ(settings.externalTools.at(0).cmdLine, AppFolder + QStringLiteral("/tools/run.sh"));
        EXPECT_EQ(settings.templates.at(0).templateFile, AppFolder + QStringLiteral("/Templates/html.html"));
        EXPECT_EQ(settings.projects.at(0).lexers, (QStringList{QStringLiteral("cpp"), QStringLiteral("python")}));
        EXPECT_EQ(settings.projects.at(0).path, QStringLiteral("/src/editor"));
        EXPECT_EQ(settings.fileExplorer.splitSize, 250);
        EXPECT_FALSE(settings.projectExplorer.isLeftRight);
        EXPECT_EQ(settings.ftp.timeout, 30);
        EXPECT_EQ(settings.ftp.cacheDirectory, QStringLiteral("/var/cache/q"));
        ASSERT_EQ(settings.savedMacros.size(), 1u);
        EXPECT_EQ(settings.savedMacros[0].commandId, 50321);
        EXPECT_EQ(settings.savedMacros[0].name, QStringLiteral("Accent"));
        EXPECT_EQ(settings.savedMacros[0].steps.at(1).message, 2024);
        // The macro parameter is held as UTF-8 bytes: the file's &#x00E9; becomes C3 A9.
        EXPECT_EQ(settings.savedMacros[0].steps.at(0).lParam, "\xc3\xa9");
        EXPECT_EQ(settings.savedMacros[0].steps.at(1).wParam, "41");
        ASSERT_EQ(settings.ftp.profiles.size(), 2u);
        EXPECT_TRUE(settings.ftp.profiles[0].savePassword);
        EXPECT_FALSE(settings.ftp.profiles[1].savePassword);
        EXPECT_FALSE(settings.ftp.profiles[1].utf8Names);
        EXPECT_EQ(settings.lineMarkers.size(), 3u);
        EXPECT_FALSE(GlobalFindOptions.matchCase);
        EXPECT_TRUE(GlobalFindOptions.regex);
        GlobalFindOptions.wrapAround = true;
        // A fourth marker in memory, while the file has three LineMarker elements. The count after
        // saving stays 3, so a save fills the elements that exist and adds none.
        settings.lineMarkers.emplace_back();
        // The tab has to be written as a character reference, because an XML parser turns a raw
        // tab inside an attribute into a space.
        settings.searchHistory.findStrings.prepend(QStringLiteral("new\tone"));
        ASSERT_TRUE(settings.SaveConfig());
        // Saving again from the same object would show up in the counts below if a save added its
        // elements a second time.
        ASSERT_TRUE(settings.SaveConfig());
    }
    const QByteArray first = ReadFile(ConfigPath());
    for (const char* kept : {"<!-- A hand-edited configuration", "<!-- profiles", "custom=\"kept\"",
                             "<Unknown note=\"kept too\" />", "<Child keep=\"Y\" />", "timeout=\"30\"",
                             "listParams=\"-al\"", "password=\"c2VjcmV0\"", "hexFileSize=\"4294967295\"",
                             "lparam=\"&#x00E9;\"", "new&#x0009;one", "value=\"&amp;#x41;\"",
                             "<Text matchCase=\"N\" matchWord=\"Y\" regex=\"Y\" wrap=\"Y\">"})
        EXPECT_TRUE(first.contains(kept)) << kept;
    EXPECT_EQ(first.count("<LineMarker "), 3);
    // Only the first of the two profiles has savePassword set, so the other one gets no password
    // attribute at all.
    EXPECT_EQ(first.count("password="), 1);
    EXPECT_TRUE(first.contains("<Profile name=\"NoPassword\" host=\"h\" port=\"0\""));

    AppSettings reloaded;
    ASSERT_TRUE(reloaded.LoadConfig());
    EXPECT_EQ(reloaded.searchHistory.findStrings.at(0), QStringLiteral("new\tone"));
    EXPECT_EQ(reloaded.ftp.profiles.at(0).listParams, QStringLiteral("-al"));
    ASSERT_TRUE(reloaded.SaveConfig());
    // Loading the saved file and saving it unchanged gives the same bytes, so repeated restarts do
    // not make the file drift.
    EXPECT_EQ(ReadFile(ConfigPath()), first);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// The list in memory runs opposite to the file: /e.txt is at the back of the list but stands
// before /c.txt in the saved file. Code that adds an entry with push_back therefore puts it first
// in the file.
TEST_F(SettingsConfig, HistoryKeepsTheNewestEntriesInOrder)
{
    TempAppFolder folder;
    ASSERT_TRUE(WriteFile(ConfigPath(), ReadFile(TestSupport::FixturePath(QStringLiteral("settings/full.xml")))));
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    ASSERT_EQ(settings.historyFiles.size(), 3u);
    EXPECT_EQ(settings.historyFiles.front().path, QStringLiteral("/c.txt"));
    EXPECT_EQ(settings.historyFiles.back().path, QStringLiteral("/e.txt"));
    EXPECT_EQ(settings.historyFiles.back().viewState.caret, 5);
    ASSERT_TRUE(settings.SaveConfig());
    const QByteArray saved = ReadFile(ConfigPath());
    EXPECT_EQ(saved.count("<HistoryFile "), 3);
    EXPECT_LT(saved.indexOf("/e.txt"), saved.indexOf("/c.txt"));
}

TEST_F(SettingsConfig, SearchHistoryStopsAtTheLimit)
{
    QByteArray strings;
    // Every fifth string is empty, at 0, 5, 10, 15 and 20, which leaves 20 of the 25. Empty ones
    // are dropped without using up a place: if they counted, the twentieth string would be s19 and
    // the list would not reach s24.
    for (int i = 0; i < 25; ++i)
        strings += i % 5 == 0 ? QByteArray("<String value=\"\" />") : "<String value=\"s" + QByteArray::number(i) + "\" />";
    TempAppFolder folder;
    ASSERT_TRUE(WriteFile(ConfigPath(), Config("<ConfMain /><Search><Text><History><FindStrings>" + strings +
                                               "</FindStrings></History></Text></Search>")));
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    ASSERT_EQ(settings.searchHistory.findStrings.size(), 20);
    EXPECT_EQ(settings.searchHistory.findStrings.front(), QStringLiteral("s1"));
    EXPECT_EQ(settings.searchHistory.findStrings.back(), QStringLiteral("s24"));
}

TEST_F(SettingsConfig, ChangedSettingsSurviveARestartInAPrivateFile)
{
    TempAppFolder folder;
    ASSERT_TRUE(WriteFile(ConfigPath(), ShippedConfig()));
    {
        // This object is gone before the second one loads, so the values checked below can only
        // have come from the file.
        AppSettings settings;
        ASSERT_TRUE(settings.LoadConfig());
        settings.allowMultiInstance = true;
        settings.textView.rigtEdgeWidth = 100;
        settings.keyboardText = QStringLiteral("1;2");
        settings.historyFiles.push_back({QStringLiteral("/tmp/\u00e9.txt"), {}});
        settings.historyFiles.back().viewState.caret = 6000000000;  // past 4 GiB
        settings.ftp.profiles.emplace_back(QStringLiteral("Mine"));
        ASSERT_TRUE(settings.SaveConfig());
    }
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(ConfigPath()).constData(), &info), 0);
    // The mask strips the file type bits. The saved file must be readable and writable by its
    // owner alone, as it can hold FTP passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    EXPECT_TRUE(settings.allowMultiInstance);
    EXPECT_EQ(settings.textView.rigtEdgeWidth, 100);
    EXPECT_EQ(settings.keyboardText, QStringLiteral("1;2"));
    ASSERT_EQ(settings.historyFiles.size(), 1u);
    EXPECT_EQ(settings.historyFiles[0].path, QStringLiteral("/tmp/\u00e9.txt"));
    EXPECT_EQ(settings.historyFiles[0].viewState.caret, 6000000000);
    ASSERT_EQ(settings.ftp.profiles.size(), 1u);
    EXPECT_EQ(settings.ftp.profiles[0].label, QStringLiteral("Mine"));
}

// Every setting that holds a file or folder name gives back the very bytes after a restart, a name that
// is not UTF-8 too (it would come back with U+FFFD and name another file or folder).
TEST_F(SettingsConfig, FileNamesComeBackByteForByteAfterARestart)
{
    // The bytes FF, FE and E9 do not form valid UTF-8 here. When editing the literal, keep a
    // character that is not a hex digit after each escape, or the escape swallows it.
    const QString name = FileNameFromBytes("/tmp/b\xFF\xFE/c\xE9.txt");
    using Setting = std::function<QString&(AppSettings&)>;
    // Functions and not pointers, because the same table is applied first to the object that saves
    // and then to the one that loads.
    const std::pair<const char*, Setting> settingsHoldingNames[] = {
        {"diff tool", [](AppSettings& s) -> QString& { return s.diffToolPath; }},
        {"ftp cache folder", [](AppSettings& s) -> QString& { return s.ftp.cacheDirectory; }},
        {"private key", [](AppSettings& s) -> QString& { return s.ftp.profiles.at(0).keyFile; }},
        {"ca file", [](AppSettings& s) -> QString& { return s.ftp.profiles.at(0).caFile; }},
        {"known hosts", [](AppSettings& s) -> QString& { return s.ftp.profiles.at(0).knownHostsFile; }},
        {"template file", [](AppSettings& s) -> QString& { return s.templates.at(0).templateFile; }},
        {"browser", [](AppSettings& s) -> QString& { return s.browsers.at(0).browserPath; }},
        {"tool folder", [](AppSettings& s) -> QString& { return s.externalTools.at(0).initDir; }},
        {"searched folder", [](AppSettings& s) -> QString& { return s.searchHistory.dirs.front(); }},
    };
    TempAppFolder folder;
    ASSERT_TRUE(WriteFile(ConfigPath(), ShippedConfig()));
    {
        AppSettings settings;
        ASSERT_TRUE(settings.LoadConfig());
        // The table reaches into element 0 or the front of these lists, so each list needs an
        // element before the names are set.
        settings.ftp.profiles.emplace_back(QStringLiteral("Mine"));
        settings.templates.push_back({QStringLiteral("T"), QString()});
        settings.browsers.push_back({QStringLiteral("B"), QString()});
        settings.externalTools.emplace_back();
        settings.searchHistory.dirs.prepend(QString());
        for (const auto& [what, setting] : settingsHoldingNames)
            setting(settings) = name;
        ASSERT_TRUE(settings.SaveConfig());
    }
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    for (const auto& [what, setting] : settingsHoldingNames) {
        SCOPED_TRACE(what);
        // Compared as bytes, because the bytes are what names a file on disk.
        EXPECT_EQ(FileNameToBytes(setting(settings)), "/tmp/b\xFF\xFE/c\xE9.txt");
    }
}

TEST_F(SettingsConfig, FailedSaveKeepsTheOldFileAndIsReported)
{
    TempAppFolder folder;
    const QByteArray original = ShippedConfig();
    ASSERT_TRUE(WriteFile(ConfigPath(), original));
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    settings.mruSize = 2;
    MessageCapture messages;

    bool saved = true;
    {
        // Writing past 256 bytes fails while this object lives, so the save breaks off partway;
        // the shipped file has to be longer than that. The block ends before the checks, so the
        // limit does not hit the test's own output.
        TestSupport::FileSizeLimit limit(256);
        saved = settings.SaveConfig();
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(ConfigPath()), original);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("Failed to save config.xml!")));
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up. The log is allowed to be there.
    QStringList left = QDir(AppFolder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("log.txt"));
    EXPECT_EQ(left, QStringList{QStringLiteral("config.xml")});

    // A folder that has gone fails the same way; a later save that can write succeeds.
    const QString path = AppFolder;
    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_FALSE(settings.SaveConfig());
    EXPECT_EQ(messages.Texts().size(), 2);
    ASSERT_TRUE(QDir().mkpath(path));
    // The new folder holds no config.xml, yet this save works: what counts is that the load
    // succeeded, not that the file is still there. The value 2 set before both failures is written
    // now.
    EXPECT_TRUE(settings.SaveConfig());
    EXPECT_TRUE(ReadFile(ConfigPath()).contains("mruSize=\"2\""));
}

} // namespace
