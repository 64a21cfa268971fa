// The Line Marker page: switching markers, transparency and the search options.
#include "options/pages/OptionPageStyleLineMarker.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "options/pages/StyleListDelegate.h"
#include "platform/Win32xx/WndBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives a test two markers with known values and a page built on them. Colour and transparency
// live in the styles of the global LexerMap, word and search flags in settings.lineMarkers, so one
// marker is spread over both and joined by its index.
class LineMarkerPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        CStyleList& list = LexerMap[QStringLiteral("LineMarker")].styles;
        list.Clear();
        for (int i = 0; i < 2; ++i) {
            ItemStyle style;
            style.name = QStringLiteral("Line Marker %1").arg(i + 1);
            // Row 0 gets 0x0000FF and row 1 twice that, 0x0001FE, so the rows can be told apart by
            // colour.
            style.background = 0x0000FF * (i + 1);
            style.alpha = 100;
            list.Add(style);
        }
        // The three flags of the second marker are the reverse of the first one's, so a control
        // still showing the other row would be noticed.
        settings.lineMarkers = {{"alpha", -1, false, true, false}, {"b+", -1, true, false, true}};
        // Styles and markers must be in place first, because the tests expect the controls to be
        // loaded as soon as the page is built.
        widget.reset(page.Build(nullptr));
    }
    void TearDown() override
    {
        widget.reset();
        LexerMap = m_saved;
    }
    template <class T>
    T* Control(int id)
    {
        return qobject_cast<T*>(Win32xx::FindDlgItem(widget.get(), id));
    }

    // Copied while the fixture is constructed, which is before SetUp overwrites the LineMarker
    // entry.
    LexerInfoMap m_saved = LexerMap;
    AppSettings settings;
    SettingsScope scope{settings};
    COptionPageStyleLineMarker page;
    std::unique_ptr<QWidget> widget;
};

} // namespace

TEST_F(LineMarkerPage, SwitchingStoresThePreviousMarkerFirst)
{
    // Alpha runs against transparency on a scale of 256: 100 gives (256 - 100) * 100 / 256 = 60.9,
    // cut to 60.
    EXPECT_EQ(Control<QSlider>(COptionPageStyleLineMarker::kSliderId)->value(), 60);
    EXPECT_EQ(Control<QLabel>(COptionPageStyleLineMarker::kAlphaLabelId)->text(), QStringLiteral("Alpha: 60%"));
    Control<CXPColorPicker>(COptionPageStyleLineMarker::kColorId)->SetColor(0x00ABCD);
    Control<QLineEdit>(COptionPageStyleLineMarker::kWordId)->setText(QStringLiteral("omega"));
    // By this row change the edits above must have reached marker 0; the controls then load marker
    // 1.
    Control<QListWidget>(COptionPageStyleLineMarker::kListId)->setCurrentRow(1);
    EXPECT_EQ(LexerMap[QStringLiteral("LineMarker")].styles.ItemAt(0).background, 0x00ABCD);
    EXPECT_EQ(settings.lineMarkers[0].interestedWord, QStringLiteral("omega"));
    EXPECT_EQ(Control<QLineEdit>(COptionPageStyleLineMarker::kWordId)->text(), QStringLiteral("b+"));
    EXPECT_EQ(Control<CXPColorPicker>(COptionPageStyleLineMarker::kColorId)->GetColor(), 0x0001FEu);

    // 25 percent becomes alpha 256 - 64 = 192, written to the selected marker without a call to
    // Apply.
    Control<QSlider>(COptionPageStyleLineMarker::kSliderId)->setValue(25);
    EXPECT_EQ(LexerMap[QStringLiteral("LineMarker")].styles.ItemAt(1).alpha, 192);
    EXPECT_EQ(LexerMap[QStringLiteral("LineMarker")].styles.ItemAt(0).alpha, 100);
    page.Cancel();
    EXPECT_EQ(LexerMap[QStringLiteral("LineMarker")].styles.ItemAt(1).alpha, 100);
}

TEST_F(LineMarkerPage, RegexTakesAwayWholeWord)
{
    auto* whole = Control<QCheckBox>(COptionPageStyleLineMarker::kWholeWordId);
    auto* regex = Control<QCheckBox>(COptionPageStyleLineMarker::kRegexId);
    // One row for the state as loaded, then one for each click on Regex. Turning Regex on clears
    // and disables Whole Word; turning it off enables the box again but does not bring the tick
    // back.
    struct Step { bool clickRegex; bool wholeChecked; bool wholeEnabled; bool storedRegex; bool storedWord; };
    // The first marker starts with Whole Word on and Regex off.
    const Step steps[] = {{false, true, true, false, true}, {true, false, false, true, false}, {true, false, true, false, false}};
    for (const Step& s : steps) {
        // click() sends the clicked signal as a user's click does; setChecked would send toggled
        // alone.
        if (s.clickRegex)
            regex->click();
        EXPECT_EQ(whole->isChecked(), s.wholeChecked);
        EXPECT_EQ(whole->isEnabled(), s.wholeEnabled);
        EXPECT_EQ(settings.lineMarkers[0].regex, s.storedRegex);
        EXPECT_EQ(settings.lineMarkers[0].matchWord, s.storedWord);
    }
    // The second marker is a regex: Whole Word shows disabled.
    Control<QListWidget>(COptionPageStyleLineMarker::kListId)->setCurrentRow(1);
    EXPECT_FALSE(whole->isEnabled());
}

TEST_F(LineMarkerPage, EntriesShowTheirStyleColoursAndTheSelectedOneItsMarker)
{
    auto* list = Control<QListWidget>(COptionPageStyleLineMarker::kListId);
    // The list needs a size and a processed show event before its row rectangles and the grab are
    // of use.
    widget->resize(600, 300);
    widget->show();
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const QColor marker = Win32xx::ColorFromRef(StyleListDelegate::kMarkerColor);
    for (int row = 0; row < 2; ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        ASSERT_FALSE(rect.isEmpty()) << row;
        // Sampled two pixels in from the right edge, where the row's background shows clear of the
        // text.
        EXPECT_EQ(image.pixelColor(rect.right() - 2, rect.center().y()), Win32xx::ColorFromRef(0x0000FFu * static_cast<unsigned>(row + 1))) << row;
        bool marked = false;
        // One pixel of the exact marker colour anywhere in the strip is enough, so the marker's
        // shape may change without breaking this.
        for (int x = rect.left(); x < rect.left() + StyleListDelegate::kMarkerWidth; ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                marked = marked || image.pixelColor(x, y) == marker;
        }
        // The test selects no row, so row 0 is marked because the page opens on the first marker.
        EXPECT_EQ(marked, row == 0) << row;
    }
}
