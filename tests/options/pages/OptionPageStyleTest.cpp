// The style pages: transparency conversions, the font block, and the Instant Highlight slider.
#include "options/pages/OptionPageStyleInstHlt.h"
#include "options/pages/OptionPageStyleText.h"

#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts the touched LexerMap entries back after each test.
class StylePages : public ::testing::Test {
protected:
    // Saves the entries first, then gives TextEditor a single style that is both the reference (id
    // 32) and the one named "Default": Monospace, size 10, bold.
    void SetUp() override
    {
        for (const char* name : {"TextEditor", "InstantHighlight"})
            m_saved[QString::fromLatin1(name)] = LexerMap[QString::fromLatin1(name)];
        CStyleList& editor = LexerMap[QStringLiteral("TextEditor")].styles;
        editor.Clear();
        ItemStyle reference;
        reference.id = 32;
        reference.name = QStringLiteral("Default");
        reference.fontName = QStringLiteral("Monospace");
        reference.fontSize = 10;
        reference.fontStyle = 1;
        editor.Add(reference);
    }
    void TearDown() override
    {
        // Whole entries are assigned back, which also drops the styles a test added.
        for (const auto& [name, lexer] : m_saved)
            LexerMap[name] = lexer;
    }

    std::map<QString, LexerInfo> m_saved;
};

} // namespace

TEST(Transparency, PercentAndAlphaConvertTruncated)
{
    // Transparency and alpha run in opposite directions, 0 percent being 256 and 100 percent 0. 25
    // percent takes a quarter of 256 away, which leaves 192.
    const std::pair<int, int> toAlpha[] = {{0, 256}, {25, 192}, {100, 0}, {50, 128}};
    for (const auto& [p, a] : toAlpha)
        EXPECT_EQ(COptionPageStyleInstHlt::AlphaFromPercent(p), a) << p;
    // Alpha 100 works out to (256 - 100) * 100 / 256 = 60.9 and must come out as 60, not 61.
    const std::pair<int, int> toPercent[] = {{100, 60}, {192, 25}, {0, 100}, {256, 0}};
    for (const auto& [a, p] : toPercent)
        EXPECT_EQ(COptionPageStyleInstHlt::PercentFromAlpha(a), p) << a;
    // Percent -> alpha -> percent stays within one step of the truncation.
    for (int p = 0; p <= 100; ++p) {
        // Cutting off part of an alpha step costs under 0.4 percent and cutting off part of a
        // percent under 1, so whole results can differ by 1 at the most.
        const int back = COptionPageStyleInstHlt::PercentFromAlpha(COptionPageStyleInstHlt::AlphaFromPercent(p));
        EXPECT_LE(std::abs(back - p), 1) << p;
    }
}

TEST_F(StylePages, FontBlockShowsUnsetValuesFromTheReferenceOnly)
{
    // The page edits the style named "Default"; the reference is style 32.
    CStyleList& editor = LexerMap[QStringLiteral("TextEditor")].styles;
    // Renaming the reference parts its two roles: the lookup by name now finds the style added
    // below, the lookup by id still finds this one.
    editor.ItemAt(0).name = QStringLiteral("Reference");
    ItemStyle edited;
    edited.name = QStringLiteral("Default");
    editor.Add(edited);
    // The first three values are stored in the edited style, the others are what the page must
    // show. A shownSize of -1 skips the check of the size box.
    struct Case { const char* font; int size; int bits; int shownSize; bool bold; bool italic; };
    const Case cases[] = {
        {"Default", -1, -1, 10, true, false},   // all unset: the reference's
        {"", 13, 2, -1, false, true},           // 13 is not offered
        {"Default", 12, 0, 12, false, false},   // explicitly plain shows plain
        {"Default", 0, 3, 10, true, true},
    };
    for (const Case& c : cases) {
        // Setting all three values also wipes the bits that ticking Underline stored in the round
        // before. The page is built afterwards so that it loads this case.
        ItemStyle& style = editor.ItemAt(1);
        style.fontName = QString::fromLatin1(c.font);
        style.fontSize = c.size;
        style.fontStyle = c.bits;
        COptionPageStyleText page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* size = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(widget.get(), 1162));
        EXPECT_EQ(c.shownSize < 0 ? -1 : size->currentText().toInt(), c.shownSize) << c.size;
        // Bit 1 is bold and bit 2 italic. With -1 both come from the reference, whose value 1
        // shows bold without italic.
        EXPECT_EQ(qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), 1039))->isChecked(), c.bold) << c.bits;
        EXPECT_EQ(qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), 1188))->isChecked(), c.italic) << c.bits;
        // Ticking Underline stores all three boxes as explicit bits.
        qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), 1229))->setChecked(true);
        // 4 is the underline bit. In the first case -1 becomes 1 | 0 | 4 = 5, so the inherited
        // bold turns into a stored one.
        EXPECT_EQ(editor.ItemAt(1).fontStyle, (c.bold ? 1 : 0) | (c.italic ? 2 : 0) | 4) << c.bits;
        // An edit that landed in the reference would change what every unset value shows.
        EXPECT_EQ(editor.ItemAt(0).fontStyle, 1);
    }
}

TEST_F(StylePages, SliderSetsEveryHighlightStyleAndCancelRestores)
{
    AppSettings settings;
    SettingsScope scope(settings);
    CStyleList& list = LexerMap[QStringLiteral("InstantHighlight")].styles;
    list.Clear();
    for (int i = 0; i < 13; ++i) {
        ItemStyle style;
        style.name = QStringLiteral("H%1").arg(i);
        style.alpha = 192;
        list.Add(style);
    }
    COptionPageStyleInstHlt page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* slider = qobject_cast<QSlider*>(Win32xx::FindDlgItem(widget.get(), COptionPageStyleInstHlt::kSliderId));
    EXPECT_EQ(slider->value(), 25);
    // 100 percent transparent is alpha 0. The slider move alone must reach all thirteen styles, as
    // Apply is not called.
    slider->setValue(100);
    for (const ItemStyle& style : list)
        EXPECT_EQ(style.alpha, 0) << style.name.toStdString();
    EXPECT_TRUE(settings.stylesChanged);
    page.Cancel();
    // The last style is looked up anew in the map, so a restore that stopped short of the end
    // would be noticed.
    EXPECT_EQ(LexerMap[QStringLiteral("InstantHighlight")].styles.ItemAt(12).alpha, 192);
}
