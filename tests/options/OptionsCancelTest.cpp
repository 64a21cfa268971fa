// Cancel after changes on every page: the files stay byte-identical and the styles in memory come back.
#include "options/OptionParentDlg.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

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

} // namespace

TEST(OptionsCancel, EveryPageChangedThenCancelWritesNothingAndRestoresStyles)
{
    MessageCapture capture(Platform::IdNo);
    TempAppFolder folder;
    QDir dir(folder.Path());
    dir.mkpath(QStringLiteral("Themes"));
    dir.mkpath(QStringLiteral("Lexers"));
    ASSERT_TRUE(QFile::copy(kData + "config.xml", folder.FilePath("config.xml")));
    ASSERT_TRUE(QFile::copy(kData + "Themes/Default.xml", folder.FilePath("Themes/Default.xml")));
    ASSERT_TRUE(QFile::copy(kData + "Lexers/C.xml", folder.FilePath("Lexers/C.xml")));
    const LexerInfoMap savedMap = LexerMap;
    AppSettings settings;
    SettingsScope scope(settings);
    ASSERT_TRUE(settings.LoadConfig());
    settings.LoadLexers();
    settings.SetTheme(QStringLiteral("Default"));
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
    LexerMap = savedMap;
}
