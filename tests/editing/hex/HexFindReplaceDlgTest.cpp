// The hex find and replace pages: their buttons run the searches under the progress dialog, and the
// selection fills the find box.
#include "editing/hex/HexFindReplaceDlg.h"

#include "controls/MyComboBox.h"
#include "core/settings/AppSettings.h"
#include "platform/hexview/HexControl.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using Platform::HexControl;
using Page = CHexFindReplaceDlg;

// Drives the hex find and replace pages through their widgets: tests type into the combo boxes,
// click buttons by id, and read the outcome from the control, the collected notices and the
// settings. A page asks a callback for its control, so a test can also supply none. The pages
// share HexSearchState::Global(), which is reset before and after each test so that texts and
// options do not leak into the next one. The ten bytes hold AB at offsets 2 and 6.
class HexFindReplaceDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HexSearchState::Global() = HexSearchState();
        control.SetBytes("xxABxxABxx");
        control.SetInsertMode(true);
    }
    void TearDown() override { HexSearchState::Global() = HexSearchState(); }

    template <typename T>
    T* Item(Page& page, int id)
    {
        // The cast gives null when the id is missing or the widget has another type. Callers use
        // the result unchecked, so T has to fit the id.
        return qobject_cast<T*>(page.GetDlgItem(id));
    }
    // click() emits the same signals as a user's press and does nothing on a disabled button.
    void Click(Page& page, int id) { Item<QAbstractButton>(page, id)->click(); }
    void ShowPage(Page& page)
    {
        page.SetNotice([this](const QString& text) { notices << text; });
        page.Create();
        page.show();
    }

    AppSettings settings;
    SettingsScope settingsScope{settings};
    HexControl control;
    QStringList notices;
};

TEST_F(HexFindReplaceDlgTest, ButtonsFindCountAndReplace)
{
    CHexReplaceDlg page([this] { return &control; });
    ShowPage(page);
    Click(page, Page::IdString);
    Item<CMyComboBox>(page, Page::IdFindCombo)->setEditText(QStringLiteral("ab"));
    Item<CMyComboBox>(page, Page::IdReplaceCombo)->setEditText(QStringLiteral("C"));
    // A string without match case.
    Click(page, Page::IdMatchCase);
    // Lower-case "ab" matches AB at 2 because match case is now off.
    Click(page, Page::IdNext);
    EXPECT_EQ(control.GetSelStart(), 2u);
    EXPECT_EQ(control.GetSelEnd(), 4u);
    // The match is already selected, so this writes at once. The data shrinks by one byte, and the
    // next match moves from 6 to 5 and is selected.
    Click(page, Page::IdReplace);
    EXPECT_EQ(control.GetData(0, control.GetFileLength()), QByteArray("xxCxxABxx"));
    EXPECT_EQ(control.GetSelStart(), 5u);
    Click(page, Page::IdReplaceAll);
    EXPECT_EQ(control.GetData(0, control.GetFileLength()), QByteArray("xxCxxCxx"));
    // Only one match was left for Replace All, and the single replace before it gave no notice.
    EXPECT_EQ(notices, QStringList{"1 occurrences replaced."});
    // Running a search stores both texts in the history and the options in the settings. A true
    // searchType stands for a string search.
    EXPECT_EQ(settings.searchHistory.hexFindStrings.value(0), QStringLiteral("ab"));
    EXPECT_EQ(settings.searchHistory.hexReplaceStrings.value(0), QStringLiteral("C"));
    EXPECT_TRUE(settings.hexSearch.searchType);
    EXPECT_FALSE(settings.hexSearch.matchCase);

    CHexFindDlg find([this] { return &control; });
    ShowPage(find);
    EXPECT_EQ(Item<CMyComboBox>(find, Page::IdFindCombo)->currentText(), QStringLiteral("ab")) << "the pages share their texts";
    // 43 is the hex code of C, which the replacements above wrote twice.
    Item<CMyComboBox>(find, Page::IdFindCombo)->setEditText(QStringLiteral("43"));
    Click(find, Page::IdHex);
    // Match case has no meaning for bytes, so the box is disabled in hex mode.
    EXPECT_FALSE(Item<QWidget>(find, Page::IdMatchCase)->isEnabled());
    Click(find, Page::IdCount);
    // Index 0 still holds the notice from Replace All, as both pages report to the same list.
    EXPECT_EQ(notices.value(1), QStringLiteral("2 occurrences found!"));
}

TEST_F(HexFindReplaceDlgTest, TextThatIsNotHexRunsNothing)
{
    TestSupport::MessageCapture boxes;
    CHexFindDlg page([this] { return &control; });
    ShowPage(page);
    Click(page, Page::IdHex);
    Item<CMyComboBox>(page, Page::IdFindCombo)->setEditText(QStringLiteral("4x"));
    EXPECT_FALSE(page.OnFindNext(true));
    // Bad input is reported in a message box and not through the notice callback, which stays
    // unused.
    EXPECT_EQ(boxes.Texts(), QStringList{"The string is not in Hex format!"});
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(HexFindReplaceDlgTest, TheSelectionFillsTheFindBoxByItsPane)
{
    struct Case { int pane; quint64 length; const char* text; };
    // Pane 0 is the hex side and pane 1 the text side, so the same two bytes fill the box as "41
    // 42" or as "AB".
    const Case cases[] = {
        {0, 2, "41 42"},
        {1, 2, "AB"},
        {0, 0, "older"}, // no selection: the first history item
    };
    settings.searchHistory.hexFindStrings = {"older"};
    for (const Case& c : cases) {
        // The page is new for each row, but the shared state is not: in the last row "older" has
        // to replace the "AB" left by the row before.
        CHexFindDlg page([this] { return &control; });
        ShowPage(page);
        control.SetCurrentEditPane(c.pane);
        control.SetSel(2, c.length);
        page.SetFindTextFromSelection();
        EXPECT_EQ(Item<CMyComboBox>(page, Page::IdFindCombo)->currentText(), QString::fromUtf8(c.text)) << c.pane;
        // Filling the box also updates the shared state, not just the widget.
        EXPECT_EQ(HexSearchState::Global().findText, QString::fromUtf8(c.text));
    }
}

TEST_F(HexFindReplaceDlgTest, NoHexViewRunsNothing)
{
    CHexFindDlg page([] { return nullptr; });
    ShowPage(page);
    // A valid text is entered so that an empty box cannot be the reason why nothing runs.
    Item<CMyComboBox>(page, Page::IdFindCombo)->setEditText(QStringLiteral("41"));
    EXPECT_FALSE(page.OnFindNext(true));
    EXPECT_FALSE(page.OnCount());
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace
