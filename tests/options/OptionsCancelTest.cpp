// Cancel after changes on every page: the files stay byte-identical and the styles in memory come back.
#include "options/OptionParentDlg.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "platform/FileNameBytes.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using TestSupport::MessageCapture;
using TestSupport::ReadFile;
using TestSupport::TempAppFolder;

namespace {

const QString kData = QStringLiteral(QUILLDEX_SOURCE_DIR "/data/");

std::map<QString, QByteArray> Snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = ReadFile(path);
    }
    return files;
}

// Every box of the page toggled and every colour button given a new colour.
void ChangeEverything(QWidget* page)
{
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        box->toggle();
    for (CXPColorPicker* picker : page->findChildren<CXPColorPicker*>()) {
        picker->SetColor(0x123456);
        emit picker->colorSelection(2028);
    }
}

// Every on/off setting of the main sections, the search and the print settings.
void SetEveryFlag(AppSettings& settings, bool on)
{
    for (auto entries : {settings.ConfMainFields(), settings.SearchFields(), PrintEntries(settings.print)}) {
        for (const SettingsEntry& entry : entries) {
            if (bool* const* flag = std::get_if<bool*>(&entry.field.member))
                **flag = on;
        }
    }
}

// The program folder with config.xml, the default theme and one language, loaded into settings.
class OptionsCancel : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir dir(folder.Path());
        dir.mkpath(QStringLiteral("Themes"));
        dir.mkpath(QStringLiteral("Lexers"));
        ASSERT_TRUE(QFile::copy(kData + "config.xml", folder.FilePath("config.xml")));
        ASSERT_TRUE(QFile::copy(kData + "Themes/Default.xml", folder.FilePath("Themes/Default.xml")));
        ASSERT_TRUE(QFile::copy(kData + "Lexers/C.xml", folder.FilePath("Lexers/C.xml")));
        ASSERT_TRUE(settings.LoadConfig());
        settings.LoadLexers();
        settings.SetTheme(QStringLiteral("Default"));
    }
    void TearDown() override { LexerMap = savedMap; }

    MessageCapture capture{Platform::IdNo};
    TempAppFolder folder;
    const LexerInfoMap savedMap = LexerMap;
    AppSettings settings;
    SettingsScope scope{settings};
};

} // namespace

TEST_F(OptionsCancel, EveryPageChangedThenCancelWritesNothingAndRestoresStyles)
{
    const CStyleList editorStyles = LexerMap[QStringLiteral("TextEditor")].styles;
    const std::map<QString, QByteArray> before = Snapshot(folder.Path());

    COptionParentDlg dialog(0);
    dialog.Create();
    for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder()) {
        ASSERT_TRUE(dialog.ShowPageByNumber(entry.page->Place().number));
        ChangeEverything(dialog.CurrentPageWidget());
    }
    EXPECT_TRUE(settings.stylesChanged);
    dialog.DispatchCommand(Win32xx::IDCANCEL);

    EXPECT_EQ(Snapshot(folder.Path()), before);
    const CStyleList& after = LexerMap[QStringLiteral("TextEditor")].styles;
    ASSERT_EQ(after.Count(), editorStyles.Count());
    for (int i = 0; i < after.Count(); ++i) {
        EXPECT_EQ(after.ItemAt(i).foreground, editorStyles.ItemAt(i).foreground) << i;
        EXPECT_EQ(after.ItemAt(i).background, editorStyles.ItemAt(i).background) << i;
    }
}

// Opening a page and cancelling moves nothing, whatever the settings hold: filling a box is not the
// user ticking it.
TEST_F(OptionsCancel, OpeningEveryPageThenCancelChangesNoSetting)
{
    const QString config = folder.FilePath(QStringLiteral("config.xml"));
    for (const bool on : {true, false}) {
        for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder()) {
            SetEveryFlag(settings, on);
            settings.stylesChanged = false;
            ASSERT_TRUE(settings.SaveConfig());
            const QByteArray before = ReadFile(config);
            {
                COptionParentDlg dialog(entry.page->Place().number);
                dialog.Create();
                ASSERT_EQ(dialog.CurrentPage(), entry.page);
                dialog.DispatchCommand(Win32xx::IDCANCEL);
            }
            EXPECT_FALSE(settings.stylesChanged) << entry.page->Caption().toStdString() << " on=" << on;
            ASSERT_TRUE(settings.SaveConfig());
            EXPECT_EQ(ReadFile(config), before) << entry.page->Caption().toStdString() << " on=" << on;
        }
    }
}

// A file or folder name that is not UTF-8 shows in every page's fields as it reads ("\xHH", never U+FFFD
// or an unreadable character), and OK hands its very bytes back to the settings.
TEST_F(OptionsCancel, EveryPageShowsNamesThatAreNotUtf8ReadablyAndOkKeepsTheirBytes)
{
    const QByteArray bytes = "/tmp/b\xFF\xFE/tool\xE9";
    const QString name = FileNameFromBytes(bytes);
    settings.ftp.profiles.emplace_back(QStringLiteral("Mine"));
    settings.externalTools.emplace_back();
    settings.externalTools.back().title = QStringLiteral("Tool");
    settings.templates.push_back({QStringLiteral("Template"), QString()});
    // Read again after OK: the page puts new lists in place.
    using Name = std::function<QString&()>;
    const Name names[] = {[this]() -> QString& { return settings.diffToolPath; },
                          [this]() -> QString& { return settings.ftp.cacheDirectory; },
                          [this]() -> QString& { return settings.ftp.profiles.back().keyFile; },
                          [this]() -> QString& { return settings.ftp.profiles.back().caFile; },
                          [this]() -> QString& { return settings.ftp.profiles.back().knownHostsFile; },
                          [this]() -> QString& { return settings.externalTools.back().initDir; },
                          [this]() -> QString& { return settings.externalTools.back().cmdLine; },
                          [this]() -> QString& { return settings.templates.back().templateFile; },
                          []() -> QString& { return LexerMap[QStringLiteral("C")].helpFile; }};
    for (const Name& setting : names)
        setting() = name;

    COptionParentDlg dialog(0);
    dialog.Create();
    qsizetype shown = 0;
    for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder()) {
        ASSERT_TRUE(dialog.ShowPageByNumber(entry.page->Place().number));
        for (const QLineEdit* field : dialog.CurrentPageWidget()->findChildren<QLineEdit*>()) {
            const QString text = field->text();
            EXPECT_EQ(FileNameToBytes(text), text.toUtf8()) << entry.page->Caption().toStdString() << ": " << text.toStdString();
            EXPECT_FALSE(text.contains(QChar(0xFFFD))) << entry.page->Caption().toStdString();
            shown += text == QStringLiteral("/tmp/b\\xFF\\xFE/tool\\xE9");
        }
    }
    EXPECT_GE(shown, qsizetype(std::size(names)));
    dialog.DispatchCommand(Win32xx::IDOK);
    for (const Name& setting : names)
        EXPECT_EQ(FileNameToBytes(setting()), bytes);
}

// Every field the settings description binds to a file or folder name, in every section and list, keeps
// the name's very bytes through the dialog's OK on every page and a restart (a new load of the config.xml
// written); a text field whose attribute names a file or folder is described as a name, so none is missed.
TEST_F(OptionsCancel, EveryNameTheSettingsDescribeKeepsItsBytesThroughOkAndARestart)
{
    const QByteArray bytes = "/tmp/b\xFF\xFE/n\xE9";
    const QString name = FileNameFromBytes(bytes);
    // One record in each list, so that each list's fields are described.
    settings.externalTools.emplace_back();
    settings.externalTools.back().title = QStringLiteral("Tool");
    settings.templates.push_back({QStringLiteral("Template"), QString()});
    settings.browsers.push_back({QStringLiteral("Browser"), QString()});
    settings.historyFiles.emplace_back();
    settings.fileExplorer.favorites.push_back({2, QStringLiteral("Fav"), QString()});
    settings.projects.push_back({QStringLiteral("Project"), QString(), {}});
    settings.ftp.profiles.emplace_back(QStringLiteral("Mine"));
    settings.ftp.profiles.back().favorites.push_back({1, QStringLiteral("Fav"), QString()});
    settings.searchHistory.dirs.prepend(QStringLiteral("dir"));
    settings.savedMacros.push_back({QStringLiteral("Macro"), 50321, {}});

    // A file's or folder's attribute, by its name; "rootDir" is a folder on the server, typed as text.
    const QRegularExpression namesAFile(QStringLiteral("path|file|dir|folder|icon|cmdline|theme"),
                                        QRegularExpression::CaseInsensitiveOption);
    std::map<QString, QByteArray> expected;
    for (const AppSettings::DescribedField& described : settings.DescribedFields()) {
        const std::string where = described.where.toStdString();
        if (const auto* fileName = std::get_if<Xml::FileName>(&described.field.member)) {
            *fileName->name = name;
            expected[described.where] = bytes;
            continue;
        }
        const bool text = std::holds_alternative<QString*>(described.field.member)
            || std::holds_alternative<QStringList*>(described.field.member);
        const QString attribute = QString::fromLatin1(described.field.attribute);
        if (text && described.written && attribute != QStringLiteral("rootDir")) {
            EXPECT_FALSE(namesAFile.match(attribute).hasMatch()) << where << " holds a file's name as plain text";
        }
    }
    LexerMap[QStringLiteral("C")].helpFile = name;
    // The names of the description: the recent files, the search folders, the tools' programs and icons,
    // the site profiles' files, the cache folder, the theme, the diff tool ...
    EXPECT_GE(expected.size(), 16u);

    COptionParentDlg dialog(0);
    dialog.Create();
    for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder())
        ASSERT_TRUE(dialog.ShowPageByNumber(entry.page->Place().number));
    dialog.DispatchCommand(Win32xx::IDOK);
    ASSERT_TRUE(settings.SaveConfig());

    AppSettings restarted;
    ASSERT_TRUE(restarted.LoadConfig());
    restarted.LoadLexers();
    std::map<QString, QByteArray> found;
    for (const AppSettings::DescribedField& described : restarted.DescribedFields()) {
        if (const auto* fileName = std::get_if<Xml::FileName>(&described.field.member))
            found[described.where] = FileNameToBytes(*fileName->name);
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(FileNameToBytes(LexerMap[QStringLiteral("C")].helpFile), bytes);
}
