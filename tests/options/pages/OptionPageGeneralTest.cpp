// The General page: the recent-files count, the theme list, and switching themes with save and Cancel.
#include "options/pages/OptionPageGeneral.h"

#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "options/pages/PageInteraction.h"
#include "platform/FileNameBytes.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>

using TestSupport::MessageCapture;
using TestSupport::ReadFile;
using TestSupport::TempAppFolder;
using TestSupport::WriteFile;

namespace {

// Builds the smallest theme these tests need: one TextEditor lexer with a single style, so index 0
// is sure to be Default. fg goes into the file text as given. The two values used, 00000000 and
// 00FFFFFF, read the same in either byte order, so no expectation on a loaded theme depends on
// that order.
QByteArray Theme(const char* fg)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Lexers>\n    <Lexer name=\"TextEditor\" id=\"0\">\n"
                      "        <Style name=\"Default\" id=\"32\">\n            <Color fg=\"") +
           fg + "\" bg=\"00FFFFFF\" fillEol=\"N\" alpha=\"0\" />\n        </Style>\n    </Lexer>\n</Lexers>\n";
}

// Reads the process-wide map, not a page or a settings object, so it tells which theme's styles
// are loaded at the moment of the call.
int DefaultForeground()
{
    return LexerMap[QStringLiteral("TextEditor")].styles.ItemAt(0).foreground;
}

} // namespace

TEST(OptionPageGeneral, RecentFilesCountIsOneToFifteen)
{
    // 4294967293 is 2^32 - 3, which would turn into -3 in a 32-bit int and come out as 1.
    // Expecting 15 makes the parser treat it as too large. Text that is no number, empty text and
    // values below one all give 1.
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"", 1}, {"abc", 1}, {"-3", 1}, {"7", 7}, {"15", 15}, {"99", 15},
                                                 {"4294967293", 15}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(COptionPageGeneral::ParseMruSize(QString::fromLatin1(text)), expected) << text;
}

TEST(OptionPageGeneral, ThemeListHoldsXmlFilesSortedIgnoringCase)
{
    TempAppFolder folder;
    // A directory whose name ends in .xml must not be offered as a theme. The call also creates
    // Themes itself, which the writes below need.
    QDir(folder.Path()).mkpath(QStringLiteral("Themes/sub.xml"));
    for (const char* name : {"b.xml", "A.XML", "c.txt", "a2.xml"})
        ASSERT_TRUE(WriteFile(folder.FilePath(QStringLiteral("Themes/") + QString::fromLatin1(name)), Theme("00000000")));
    // The names come back without their extension. A.XML counts although its extension is in
    // capitals, while c.txt and the directory sub.xml are left out.
    EXPECT_EQ(COptionPageGeneral::ThemeNames(folder.FilePath("Themes")), (QStringList{"A", "a2", "b"}));
}

TEST(OptionPageGeneral, AThemeWhoseFileNameIsNotUtf8IsListedAndLoads)
{
    TempAppFolder folder;
    QDir(folder.Path()).mkpath(QStringLiteral("Themes"));
    ASSERT_TRUE(WriteFile(folder.FilePath("Themes/Light.xml"), Theme("00000000")));
    // The byte 0xFF never occurs in UTF-8, so this name has no ordinary decoding.
    // FileNameFromBytes and FileNameToBytes have to be each other's inverse for it, or the page
    // would look for a file that is not there.
    const QString odd = FileNameFromBytes("t\xff\xfe\xe9");
    {
        // Written by the name's bytes: QFile would write another name.
        QFile file;
        const QByteArray bytes = FileNameToBytes(folder.FilePath(QStringLiteral("Themes/") + odd + QStringLiteral(".xml")));
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The check on fd comes first, so QFile is never given a failed descriptor.
        // AutoCloseHandle passes ownership to the QFile, and the end of this block then flushes
        // and closes the theme before the page is built.
        ASSERT_TRUE(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        ASSERT_GT(file.write(Theme("00FFFFFF")), 0);
    }
    AppSettings settings;
    SettingsScope scope(settings);
    // Light is black and the odd theme is white, so the white foreground checked below can only
    // come from the odd file.
    settings.SetTheme(QStringLiteral("Light"));
    COptionPageGeneral page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* combo = widget->findChild<QComboBox*>();
    // The list shows a printable form of the name, while the settings must end up with the exact
    // name. That is why the search uses ShownFileName(odd) and the later check uses odd.
    const int index = combo->findText(ShownFileName(odd));
    ASSERT_GE(index, 0);
    MessageCapture capture;
    // QComboBox sends activated only for a choice by the user, so the test emits it by hand.
    emit combo->activated(index);
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(settings.GetThemeName(), odd);
    EXPECT_EQ(DefaultForeground(), 0xFFFFFF);
    page.Cancel();
}

TEST(OptionPageGeneral, SwitchingThemesAsksAboutChangesAndCancelRestores)
{
    TempAppFolder folder;
    QDir(folder.Path()).mkpath(QStringLiteral("Themes"));
    ASSERT_TRUE(WriteFile(folder.FilePath("Themes/Light.xml"), Theme("00000000")));
    ASSERT_TRUE(WriteFile(folder.FilePath("Themes/Dark.xml"), Theme("00FFFFFF")));
    AppSettings settings;
    SettingsScope scope(settings);

    // answer is what the captured message box returns, questions is how many boxes must appear,
    // and lightSaved tells whether the edit must reach Light.xml before the switch.
    struct Case { bool edited; int answer; int questions; bool lightSaved; };
    const Case cases[] = {
        {false, 0, 0, false},
        {true, Platform::IdYes, 1, true},
        {true, Platform::IdNo, 1, false},
        {true, Platform::IdCancel, 1, false},  // switches without saving
    };
    for (const Case& c : cases) {
        // The Yes case leaves the edited colour in Light.xml. Without a fresh file each round, the
        // No case after it would still find 00563412 there.
        ASSERT_TRUE(WriteFile(folder.FilePath("Themes/Light.xml"), Theme("00000000")));
        settings.SetTheme(QStringLiteral("Light"));
        COptionPageGeneral page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* combo = widget->findChild<QComboBox*>();
        ASSERT_EQ(combo->currentText(), QStringLiteral("Light"));
        if (c.edited) {
            // The edit goes straight into the record and bypasses the page, so stylesChanged has
            // to be set by hand to mark it as unsaved.
            LexerMap[QStringLiteral("TextEditor")].styles.ItemAt(0).foreground = 0x123456;
            settings.stylesChanged = true;
        }
        // In the unedited case the answer 0 is never used, because no question is asked.
        MessageCapture capture(c.answer);
        page.SwitchTheme(QStringLiteral("Dark"));
        EXPECT_EQ(static_cast<int>(capture.Messages().size()), c.questions);
        EXPECT_EQ(settings.GetThemeName(), QStringLiteral("Dark"));
        EXPECT_EQ(DefaultForeground(), 0xFFFFFF);
        // The file holds a colour with its low byte first after a leading 00, so 0x123456 is
        // written as 00, 56, 34, 12.
        EXPECT_EQ(ReadFile(folder.FilePath("Themes/Light.xml")).contains("00563412"), c.lightSaved);

        page.Cancel();
        EXPECT_EQ(settings.GetThemeName(), QStringLiteral("Light"));
        // Cancel goes back to the Light theme but does not undo a save agreed to during the
        // switch. After Yes the restored colour is 0x123456; after No or Cancel the edit is lost
        // and the file's 0 returns.
        EXPECT_EQ(DefaultForeground(), c.lightSaved ? 0x123456 : 0);
    }
}

TEST(OptionPageGeneral, SaveAsWritesTheStylesIntoTheThemesFolder)
{
    TempAppFolder folder;
    QDir(folder.Path()).mkpath(QStringLiteral("Themes"));
    QDir(folder.Path()).mkpath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(WriteFile(folder.FilePath("Themes/Light.xml"), Theme("00000000")));
    AppSettings settings;
    SettingsScope scope(settings);
    settings.SetTheme(QStringLiteral("Light"));
    // Only the copy in memory has this colour. Finding 00563412 in a file later proves that the
    // styles in memory were written, not a copy of Light.xml.
    LexerMap[QStringLiteral("TextEditor")].styles.ItemAt(0).foreground = 0x123456;
    // A new name, an existing theme, and a name chosen in another folder.
    for (const QString& chosen : {folder.FilePath("Themes/Copy.xml"), folder.FilePath("Themes/Light.xml"),
                                  folder.FilePath("elsewhere/Other.xml")}) {
        // Stands in for the file chooser and the keyboard state, so nothing waits for a user. The
        // lambda refers to chosen, which outlives the scope within each round.
        PageInteraction::Scope answers([&](QWidget*, PageInteraction::FileMode, const QString&, const QString&) { return chosen; },
                                       [] { return Qt::KeyboardModifiers(); });
        COptionPageGeneral page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        MessageCapture capture;
        page.SaveThemeAs();
        // Only the base name of the choice counts: elsewhere/Other.xml is written as
        // Themes/Other.xml. Overwriting the existing Light.xml raises no message either, and the
        // current theme stays Light in all three rounds.
        const QString name = QFileInfo(chosen).completeBaseName();
        EXPECT_TRUE(ReadFile(folder.FilePath("Themes/" + name + ".xml")).contains("00563412")) << name.toStdString();
        EXPECT_TRUE(capture.Messages().empty()) << name.toStdString();
        EXPECT_EQ(settings.GetThemeName(), QStringLiteral("Light"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.FilePath("elsewhere/Other.xml")));
}

TEST(OptionPageGeneral, OkStoresTheControls)
{
    AppSettings settings;
    SettingsScope scope(settings);
    COptionPageGeneral page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    // Filling the controls in Build must not count as an edit.
    EXPECT_FALSE(page.HasChanges());
    auto* mru = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(widget.get(), COptionPageGeneral::kMruEditId));
    auto* box = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), 1487));
    ASSERT_TRUE(box->isChecked());
    box->setChecked(false);
    mru->setText(QStringLiteral("99"));
    EXPECT_TRUE(page.HasChanges());
    // Apply limits the count as ParseMruSize does, so 99 is stored as 15, and it writes the stored
    // value back into the edit so that the two agree.
    page.Apply();
    EXPECT_FALSE(settings.fileTabOnTop);
    EXPECT_EQ(settings.mruSize, 15);
    EXPECT_EQ(mru->text(), QStringLiteral("15"));
}
