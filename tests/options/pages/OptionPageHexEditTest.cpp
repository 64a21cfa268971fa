// The Hex Editor page: bytes per row, the stored rules, and what Cancel restores.
#include "options/pages/OptionPageHexEdit.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

TEST(OptionPageHexEdit, BytesPerRowEntry)
{
    // The entry is the column divided by 8, rounded down, less one: 20 / 8 is 2, which gives entry
    // 1, and 39 / 8 is 4, which gives entry 3. Below 8 and from 40 up there is no entry, shown as
    // -1.
    const std::pair<int, int> cases[] = {{0, -1}, {7, -1}, {8, 0}, {16, 1}, {20, 1}, {32, 3}, {39, 3}, {40, -1}};
    for (const auto& [column, entry] : cases)
        EXPECT_EQ(COptionPageHexEdit::ColumnEntryOf(column), entry) << column;
}

TEST(OptionPageHexEdit, LiveOptionsStayAndRulesWaitForOk)
{
    // The test empties the shared HexEditor styles, so the whole record is copied here and put
    // back on the last line.
    const LexerInfo saved = LexerMap[QStringLiteral("HexEditor")];
    CStyleList& styles = LexerMap[QStringLiteral("HexEditor")].styles;
    // One known style makes index 0 the Default style with a white background, which the colour
    // checks below rely on.
    styles.Clear();
    ItemStyle base;
    base.name = QStringLiteral("Default");
    base.background = 0xFFFFFF;
    styles.Add(base);
    AppSettings settings;
    SettingsScope scope(settings);
    COptionPageHexEdit page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    // Setting the index does not send activated, so the next line emits it as a user's choice
    // would. Entry 3 stands for 32 bytes per row.
    qobject_cast<QComboBox*>(Win32xx::FindDlgItem(widget.get(), COptionPageHexEdit::kColumnsId))->setCurrentIndex(3);
    emit qobject_cast<QComboBox*>(Win32xx::FindDlgItem(widget.get(), COptionPageHexEdit::kColumnsId))->activated(3);
    EXPECT_EQ(settings.textView.hexColumn, 32);
    qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), 1087))->setChecked(true);
    EXPECT_TRUE(settings.textView.decimalOffset);

    // Typing a rule changes no style state and stores nothing until OK.
    auto* size = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(widget.get(), COptionPageHexEdit::kFileSizeId));
    size->clear();
    // Typed as keys because QLineEdit sends textEdited only for user input, not for setText or
    // clear.
    QTest::keyClicks(size, QStringLiteral("100"));
    EXPECT_FALSE(settings.stylesChanged);
    // The number stays at 50 while the edit already shows 100. Apply is what moves it over.
    EXPECT_EQ(settings.hexFileSize, 50);
    qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), 1091))->setChecked(true);
    page.Apply();
    EXPECT_EQ(settings.hexFileSize, 100);
    EXPECT_TRUE(settings.hexModeForLarge);

    auto* background = qobject_cast<CXPColorPicker*>(Win32xx::FindDlgItem(widget.get(), 1313));
    background->SetColor(0x000080);
    emit background->colorSelection(2028);
    // The colour is in the record before OK, unlike the rules above. Cancel therefore has to put
    // white back, even though an Apply came earlier.
    EXPECT_EQ(styles.ItemAt(0).background, 0x80);
    page.Cancel();
    EXPECT_EQ(LexerMap[QStringLiteral("HexEditor")].styles.ItemAt(0).background, 0xFFFFFF);
    EXPECT_TRUE(settings.textView.decimalOffset);  // a live option stays

    // The font list offers fixed-pitch families only, each once.
    auto* fonts = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(widget.get(), 1156));
    QStringList seen;
    for (int i = 0; i < fonts->count(); ++i) {
        EXPECT_TRUE(QFontDatabase::isFixedPitch(fonts->itemText(i))) << fonts->itemText(i).toStdString();
        EXPECT_FALSE(seen.contains(fonts->itemText(i)));
        seen << fonts->itemText(i);
    }
    LexerMap[QStringLiteral("HexEditor")] = saved;
}

TEST(OptionPageHexEdit, FontBlockHasNoStyleBoxes)
{
    COptionPageHexEdit page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    // On the Lexers page 1039 is the bold box and 1229 the underline box. Here the lookup must
    // return null for them.
    for (const int id : {1039, 1188, 1229})
        EXPECT_EQ(Win32xx::FindDlgItem(widget.get(), id), nullptr) << id;
    // The font list is found, so the null results above do not come from a font block that was
    // never built.
    EXPECT_NE(Win32xx::FindDlgItem(widget.get(), 1156), nullptr);
}
