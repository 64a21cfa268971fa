// The Lexers page: styles and keywords reach the language files, Cancel leaves them untouched, the tab
// size and property rows.
#include "options/OptionParentDlg.h"
#include "options/pages/lexer/LexerTree.h"
#include "options/pages/lexer/OptionPageLexerOptions.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using TestSupport::MessageCapture;
using TestSupport::ReadFile;
using TestSupport::TempAppFolder;

namespace {

// The macro has to be a string literal, since it is joined with the next one at compile time.
// Tests only copy from this folder; whatever they change is in the temporary one.
const QString kShippedData = QStringLiteral(QUILLDEX_SOURCE_DIR "/data/");

// A program folder with the shipped config, theme and two languages, loaded; the map put back after.
class LexerPage : public ::testing::Test {
protected:
    // The folders must exist before the copies, because QFile::copy creates none, and the files
    // must be in place before anything is loaded.
    void SetUp() override
    {
        QDir dir(m_folder.Path());
        dir.mkpath(QStringLiteral("Themes"));
        dir.mkpath(QStringLiteral("Lexers"));
        for (const char* file : {"config.xml", "Themes/Default.xml", "Lexers/C.xml", "Lexers/Bash.xml"})
            ASSERT_TRUE(QFile::copy(kShippedData + QString::fromLatin1(file), m_folder.FilePath(QString::fromLatin1(file))));
        ASSERT_TRUE(m_settings.LoadConfig());
        Reload();
    }
    void TearDown() override { LexerMap = m_savedMap; }

    // Also called by a test after it has emptied the map, to show that what comes back was read
    // from the files.
    void Reload()
    {
        m_settings.LoadLexers();
        m_settings.SetTheme(QStringLiteral("Default"));
    }
    // Opens the dialog on the Lexers page with the language selected.
    QWidget* OpenOn(const QString& language)
    {
        m_dialog.Create();
        EXPECT_TRUE(m_dialog.ShowPageByNumber(7));
        QWidget* page = m_dialog.CurrentPageWidget();
        auto* tree = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(page, 1298));
        const QList<QTreeWidgetItem*> items = tree->findItems(language, Qt::MatchExactly);
        // The match is exact, so "C" finds only that language. When nothing matches, value(0)
        // gives a null pointer instead of stopping the program, and the failed check reports it.
        EXPECT_EQ(items.size(), 1);
        tree->setCurrentItem(items.value(0));
        return page;
    }
    static void TypeKeywords(QWidget* page, int list, const QString& text)
    {
        // The list is chosen first, because the text box edits whichever keyword list is selected.
        qobject_cast<QListWidget*>(Win32xx::FindDlgItem(page, 1479))->setCurrentRow(list);
        qobject_cast<QPlainTextEdit*>(Win32xx::FindDlgItem(page, 1317))->setPlainText(text);
    }
    static void ChooseTextColor(QWidget* page, int styleRow, quint32 color)
    {
        auto* list = qobject_cast<QListWidget*>(Win32xx::FindDlgItem(page, 1223));
        // The row comes before the colour for the same reason: the picker changes the selected
        // style. setCurrentRow alone leaves just that row selected.
        list->setCurrentRow(styleRow);
        auto* picker = qobject_cast<CXPColorPicker*>(Win32xx::FindDlgItem(page, 1164));
        picker->SetColor(color);
        emit picker->colorSelection(2028);
    }

    // Members are destroyed in reverse order. The capture comes first and the dialog last, so the
    // capture, the folder and the settings all outlive the dialog. Each question raised in between
    // is answered with No.
    MessageCapture m_capture{Platform::IdNo};
    TempAppFolder m_folder;
    // Copied before SetUp loads the shipped languages, so TearDown returns the map that was there
    // before the test.
    LexerInfoMap m_savedMap = LexerMap;
    AppSettings m_settings;
    SettingsScope m_scope{m_settings};
    COptionParentDlg m_dialog{0};
};

} // namespace

TEST_F(LexerPage, StylesAndKeywordsSurviveOkAndReload)
{
    QWidget* page = OpenOn(QStringLiteral("C"));
    EXPECT_EQ(GetSelectedLexer(), FindLexer(QStringLiteral("C")));
    // The style is looked up by name after the reload, so the test does not depend on its position
    // in the list.
    const QString styleName = LexerMap[QStringLiteral("C")].styles.ItemAt(1).name;
    ChooseTextColor(page, 1, 0x123456);
    // A colour reaches the record at once, so open views show it before OK.
    EXPECT_EQ(LexerMap[QStringLiteral("C")].styles.ItemAt(1).foreground, 0x123456);
    TypeKeywords(page, 2, QStringLiteral("alpha beta"));
    // Moving from list 2 to list 8 must keep the words typed for list 2. Both are checked after
    // the reload.
    TypeKeywords(page, 8, QStringLiteral("last"));
    m_dialog.DispatchCommand(Win32xx::IDOK);

    // With the map empty, the keywords and colour checked below can only come from what OK wrote
    // to disk.
    LexerMap.clear();
    Reload();
    LexerInfo& c = LexerMap[QStringLiteral("C")];
    EXPECT_EQ(c.GetKeywords(2), "alpha beta");
    EXPECT_EQ(c.GetKeywords(8), "last");
    ASSERT_NE(c.styles.FindByName(styleName), nullptr);
    EXPECT_EQ(c.styles.FindByName(styleName)->foreground, 0x123456);
}

TEST_F(LexerPage, FontEditsGoToEverySelectedStyle)
{
    QWidget* page = OpenOn(QStringLiteral("C"));
    auto* list = qobject_cast<QListWidget*>(Win32xx::FindDlgItem(page, 1223));
    ASSERT_GE(list->count(), 4);
    list->setCurrentRow(1);
    // Rows 1 and 3 are selected and row 2 between them is not, so an edit applied to a whole range
    // would show up.
    list->item(3)->setSelected(true);
    const CStyleList& styles = LexerMap[QStringLiteral("C")].styles;
    // A copy, not a reference, since a reference would change along with the record and hide a
    // stray edit.
    const ItemStyle untouched = styles.ItemAt(2);
    auto* name = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(page, 1156));
    auto* size = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(page, 1162));
    ASSERT_GT(name->count(), 0);
    name->setCurrentIndex(name->count() - 1);
    emit name->activated(name->count() - 1);
    size->setCurrentIndex(size->findText(QStringLiteral("18")));
    emit size->activated(size->currentIndex());
    auto* bold = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(page, 1039));
    auto* underline = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(page, 1229));
    bold->setChecked(true);
    // Flipping the box guarantees a real change whatever the style started with.
    underline->setChecked(!underline->isChecked());
    // Bold is bit 1, box 1188 is bit 2 and underline is bit 4. Bold is sure to be on, while the
    // other two are read from their boxes, so a set 1188 with underline gives 1 + 2 + 4 = 7.
    const int bits = 1 | (qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(page, 1188))->isChecked() ? 2 : 0) |
                     (underline->isChecked() ? 4 : 0);
    for (int row : {1, 3}) {
        EXPECT_EQ(styles.ItemAt(row).fontName, name->itemText(name->count() - 1)) << row;
        EXPECT_EQ(styles.ItemAt(row).fontSize, 18) << row;
        EXPECT_EQ(styles.ItemAt(row).fontStyle, bits) << row;
    }
    EXPECT_EQ(styles.ItemAt(2).fontName, untouched.fontName);
    EXPECT_EQ(styles.ItemAt(2).fontSize, untouched.fontSize);
    EXPECT_EQ(styles.ItemAt(2).fontStyle, untouched.fontStyle);
}

TEST_F(LexerPage, CancelPutsTheThemeNameBackWithTheThemeLists)
{
    OpenOn(QStringLiteral("C"));
    // The theme-only lists come back from the copy, so the name of their theme must come back too.
    m_settings.theme = QStringLiteral("Other");
    m_dialog.DispatchCommand(Win32xx::IDCANCEL);
    EXPECT_EQ(m_settings.GetThemeName(), QStringLiteral("Default"));
}

TEST_F(LexerPage, CancelLeavesTheLanguageFileByteIdentical)
{
    const QString path = m_folder.FilePath("Lexers/C.xml");
    const QByteArray shipped = ReadFile(path);
    // Saving need not reproduce the shipped file byte for byte, so the unedited record is saved
    // once to learn what its bytes look like.
    m_settings.SaveLexer(QStringLiteral("C"));
    const QByteArray written = ReadFile(path);
    // QFile::copy does not overwrite an existing file, so the saved one is removed before the
    // shipped one is put back.
    ASSERT_TRUE(QFile::remove(path) && QFile::copy(kShippedData + "Lexers/C.xml", path));
    // Taken by value before the edits, which change the record in the map.
    const LexerInfo original = LexerMap[QStringLiteral("C")];
    QWidget* page = OpenOn(QStringLiteral("C"));
    ChooseTextColor(page, 0, 0x654321);
    TypeKeywords(page, 0, QStringLiteral("changed"));
    auto* properties = qobject_cast<QTableWidget*>(Win32xx::FindDlgItem(page, 1472));
    ASSERT_GT(properties->rowCount(), 0);
    properties->item(0, 1)->setText(QStringLiteral("changed"));
    qobject_cast<QComboBox*>(Win32xx::FindDlgItem(page, 1115))->setCurrentIndex(3);
    m_dialog.DispatchCommand(Win32xx::IDCANCEL);
    // Compared with the shipped bytes, not the saved ones, so even a rewrite with the same content
    // would be noticed if it changed the layout.
    EXPECT_EQ(ReadFile(path), shipped);

    const LexerInfo& c = LexerMap[QStringLiteral("C")];
    EXPECT_EQ(c.GetKeywords(0), original.GetKeywords(0));
    EXPECT_EQ(c.properties, original.properties);
    EXPECT_EQ(c.tabSize, original.tabSize);
    EXPECT_EQ(c.styles.ItemAt(0).foreground, original.styles.ItemAt(0).foreground);
    // Writing the record again gives the same bytes.
    m_settings.SaveLexer(QStringLiteral("C"));
    // Saving after Cancel covers the parts of the record that the checks above do not compare one
    // by one.
    EXPECT_EQ(ReadFile(path), written);
}

TEST_F(LexerPage, TabSizeChangesOnlyWhenAnEntryIsPicked)
{
    // shownEntry and picked are positions in the list, and -1 means none. A shown entry is the
    // size halved, rounded down, less one: 5 gives 1, the entry "4". Sizes 1 and 10 have no entry.
    // A picked entry stores twice its position plus two, so 3 gives 8.
    struct Case { int stored; int shownEntry; int picked; int afterOk; };
    const Case cases[] = {
        {2, 0, -1, 2}, {4, 1, -1, 4}, {5, 1, -1, 5},  // 5 shows "4" but stays 5 untouched
        {8, 3, -1, 8}, {1, -1, -1, 1}, {10, -1, -1, 10},
        {5, 1, 3, 8}, {1, -1, 0, 2},
    };
    QWidget* page = OpenOn(QStringLiteral("Bash"));
    auto* tabSize = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(page, 1115));
    for (const Case& c : cases) {
        // The record is changed behind the page's back, so the test selects C and then Bash again
        // to make the controls load the new size.
        LexerMap[QStringLiteral("Bash")].tabSize = c.stored;
        LexerTree::Instance().Select(QStringLiteral("C"));
        LexerTree::Instance().Select(QStringLiteral("Bash"));
        EXPECT_EQ(tabSize->currentIndex(), c.shownEntry) << c.stored;
        EXPECT_EQ(COptionPageLexerOptions::TabSizeEntry(c.stored), c.shownEntry) << c.stored;
        if (c.picked >= 0)
            tabSize->setCurrentIndex(c.picked);
        // Apply stores the values and keeps the dialog open, so the next round can use the same
        // page and list. With nothing picked the stored 5 must survive, although the list shows
        // "4".
        m_dialog.DispatchCommand(COptionParentDlg::kApplyId);
        EXPECT_EQ(LexerMap[QStringLiteral("Bash")].tabSize, c.afterOk) << c.stored << " " << c.picked;
    }
}

TEST_F(LexerPage, PropertiesShowDescendingWithOnlyValuesEditable)
{
    // Given in mixed order, so the descending rows checked below cannot come from the order of
    // insertion.
    LexerMap[QStringLiteral("Bash")].properties = {{"alpha", "1"}, {"gamma", "3"}, {"beta", "2"}};
    QWidget* page = OpenOn(QStringLiteral("Bash"));
    auto* list = qobject_cast<QTableWidget*>(Win32xx::FindDlgItem(page, 1472));
    ASSERT_EQ(list->rowCount(), 3);
    const char* order[] = {"gamma", "beta", "alpha"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list->item(row, 0)->text(), order[row]);
        EXPECT_FALSE(list->item(row, 0)->flags().testFlag(Qt::ItemIsEditable));
        EXPECT_TRUE(list->item(row, 1)->flags().testFlag(Qt::ItemIsEditable));
    }
    // Row 1 is beta. The new value is in the record at once, without OK or Apply.
    list->item(1, 1)->setText(QStringLiteral("7"));
    EXPECT_EQ(LexerMap[QStringLiteral("Bash")].properties[QStringLiteral("beta")], "7");
}
