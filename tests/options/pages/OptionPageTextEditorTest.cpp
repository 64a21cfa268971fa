// The Text Editor pages: what OK stores, the live colours and what Cancel puts back.
#include "options/pages/OptionPageTextEditorTabGrp.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using TestSupport::TempAppFolder;
using TestSupport::WriteFile;

namespace {

// qobject_cast checks the class, so a control of another type comes back as null.
template <class T>
T* Control(QWidget* page, int id)
{
    return qobject_cast<T*>(Win32xx::FindDlgItem(page, id));
}

// Builds a theme with two TextEditor styles, Line Number first and Right Edge second, which fixes
// the indexes 0 and 1 used later. The arguments are the two colours in which the themes of a test
// differ.
QByteArray Theme(const char* lineNumberFg, const char* edgeBg)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Lexers>\n    <Lexer name=\"TextEditor\" id=\"0\">\n"
                      "        <Style name=\"Line Number\" id=\"33\">\n            <Color fg=\"") +
           lineNumberFg + "\" bg=\"00F0F0F0\" fillEol=\"N\" alpha=\"0\" />\n        </Style>\n"
           "        <Style name=\"Right Edge\" id=\"430\">\n            <Color fg=\"00000000\" bg=\"" +
           edgeBg + "\" fillEol=\"N\" alpha=\"0\" />\n        </Style>\n    </Lexer>\n</Lexers>\n";
}

} // namespace

TEST(OptionPageTextEdit, OkStoresTheNewDocumentDefaults)
{
    // The stored values are the settings at opening and the pick values the user's choices, with
    // -1 and null for a box left alone. The last three are expected after OK; chosen tells whether
    // the line ending counts as picked by the user.
    struct Case { int storedEol; const char* storedEnc; int pickEol; const char* pickEnc; int eol; const char* enc; bool chosen; };
    // An encoding found in the list comes back in the list's own spelling even when nobody touched
    // the box, so OK can change the case of a stored name.
    const Case cases[] = {
        {0, "", -1, nullptr, 0, "", false},            // the empty default opens unselected and stays empty
        {0, "", 2, "UTF-8", 2, "UTF-8", true},
        {5, "utf-16 big endian", -1, nullptr, 5, "UTF-16 Big Endian", false},  // found ignoring case; a bad line ending kept
        {1, "windows-1252", -1, nullptr, 1, "windows-1252", false},
        {2, "", 0, nullptr, 0, "", true},               // CRLF picked: a choice that the next start keeps
        {2, "", 2, nullptr, 2, "", false},              // the line end shown is no choice
    };
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.newDoc.newDocLineFeed = c.storedEol;
        settings.newDoc.newDocEncoding = QString::fromLatin1(c.storedEnc);
        COptionPageTextEdit page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* eol = Control<QComboBox>(widget.get(), COptionPageTextEdit::kLineEndingId);
        auto* enc = Control<QComboBox>(widget.get(), COptionPageTextEdit::kEncodingId);
        // The index of an entry is the value it stores, so picking 2 stores 2. In the last case
        // the index is the one already shown, for which Qt sends no change signal.
        if (c.pickEol >= 0)
            eol->setCurrentIndex(c.pickEol);
        if (c.pickEnc != nullptr)
            enc->setCurrentText(QString::fromLatin1(c.pickEnc));
        page.Apply();
        EXPECT_EQ(settings.newDoc.newDocLineFeed, c.eol) << c.storedEnc;
        EXPECT_EQ(settings.newDoc.newDocEncoding, QString::fromLatin1(c.enc));
        EXPECT_EQ(settings.newDoc.newDocLineFeedChosen, c.chosen) << c.storedEol << " -> " << c.pickEol;
    }
}

TEST(OptionPageTextEdit, LineLimitFollowsItsBoxAndIsStoredAnyway)
{
    AppSettings settings;
    SettingsScope scope(settings);
    COptionPageTextEdit page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* box = Control<QCheckBox>(widget.get(), COptionPageTextEdit::kLargeFileId);
    auto* lines = Control<QLineEdit>(widget.get(), COptionPageTextEdit::kMaxLinesId);
    // Unticking disables the field but neither empties it nor keeps its value out of what Apply
    // stores.
    box->setChecked(false);
    EXPECT_FALSE(lines->isEnabled());
    // setText works on a disabled field too. Text that is no number must be stored as 0.
    lines->setText(QStringLiteral("abc"));
    page.Apply();
    EXPECT_FALSE(settings.noSynHilightForLarge);
    EXPECT_EQ(settings.synHilightMaxLine, 0);
}

TEST(OptionPageTextView, WrapSymbolPositionTable)
{
    // ticked and entry describe the page at opening, entry being the row of the position box or -1
    // for none. untick clears the check box before OK.
    struct Case { int stored; bool ticked; int entry; bool untick; int afterOk; };
    // Rows 0, 1 and 2 stand for the values 1, 2 and 4. The value 3 matches no row: the box is
    // ticked, no position is shown, and OK keeps the 3. Unticking turns the stored 2 into 0.
    const Case cases[] = {
        {0, false, -1, false, 0}, {1, true, 0, false, 1}, {2, true, 1, false, 2},
        {4, true, 2, false, 4},   {3, true, -1, false, 3}, {2, true, 1, true, 0},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.textView.wrapSymPos = c.stored;
        COptionPageTextView page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* shown = Control<QCheckBox>(widget.get(), COptionPageTextView::kWrapShownId);
        auto* position = Control<QComboBox>(widget.get(), COptionPageTextView::kWrapPositionId);
        EXPECT_EQ(shown->isChecked(), c.ticked) << c.stored;
        EXPECT_EQ(position->isEnabled(), c.ticked) << c.stored;
        EXPECT_EQ(position->currentIndex(), c.entry) << c.stored;
        if (c.untick)
            shown->setChecked(false);
        page.Apply();
        EXPECT_EQ(settings.textView.wrapSymPos, c.afterOk) << c.stored;
    }
}

TEST(OptionPageTextView, ColourAfterThemeSwitchStoresOnlyItsFieldAndCancelRestores)
{
    TempAppFolder folder;
    QDir(folder.Path()).mkpath(QStringLiteral("Themes"));
    ASSERT_TRUE(WriteFile(folder.FilePath("Themes/A.xml"), Theme("00000011", "00000022")));
    ASSERT_TRUE(WriteFile(folder.FilePath("Themes/B.xml"), Theme("00000033", "00000044")));
    AppSettings settings;
    SettingsScope scope(settings);
    // The page is built while A is active, which makes A's colours the ones Cancel goes back to.
    settings.SetTheme(QStringLiteral("A"));
    COptionPageTextView page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));

    // The theme changes under the open page, whose controls were loaded from A.
    settings.SetTheme(QStringLiteral("B"));
    auto* lineNumberFg = Control<CXPColorPicker>(widget.get(), 1381);
    lineNumberFg->SetColor(0x00ABCDEF);
    // Emitted by hand in place of a user's pick, to have the page store the colour set above.
    emit lineNumberFg->colorSelection(2028);
    const CStyleList& styles = LexerMap[QStringLiteral("TextEditor")].styles;
    EXPECT_EQ(styles.ItemAt(0).foreground, 0xABCDEF);
    // The file's 00000044 is read with its red and blue bytes swapped, giving 0x440000. A page
    // that wrote back all its colours would leave A's 0x220000 here.
    EXPECT_EQ(styles.ItemAt(1).background, 0x440000);  // B's edge colour, not A's
    EXPECT_TRUE(settings.stylesChanged);

    page.Cancel();
    // A's 00000011 from the time the page was built; B's colour would be 0x330000. The entry is
    // looked up again, since Cancel may have put other styles in place of those referred to above.
    EXPECT_EQ(LexerMap[QStringLiteral("TextEditor")].styles.ItemAt(0).foreground, 0x110000);
}
