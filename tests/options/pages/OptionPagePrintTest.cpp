// The Print page: what OK stores, the margin edits, and the placeholder insertion.
#include "options/pages/OptionPagePrint.h"

#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

TEST(OptionPagePrint, OkStoresTheColourModeShown)
{
    // The modes run from 0 to 4. A stored 7 matches no radio, so the page falls back to 0 and OK
    // stores that, while a valid mode is kept when nothing is clicked.
    struct Case { int stored; int click; int expected; };
    // -1: no radio clicked.
    const Case cases[] = {{2, -1, 2}, {7, -1, 0}, {0, 4, 4}, {3, 1, 1}};
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.print.colorMode = c.stored;
        COptionPagePrint page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        if (c.click >= 0)
            qobject_cast<QRadioButton*>(Win32xx::FindDlgItem(widget.get(), COptionPagePrint::kFirstRadioId + c.click))->click();
        page.Apply();
        EXPECT_EQ(settings.print.colorMode, c.expected) << c.stored;
    }
}

TEST(OptionPagePrint, MarginsTakeTwoDigitsAndEmptyStoresZero)
{
    struct Case { const char* typed; const char* shown; int stored; };  // -1: refused with a message
    // The edit stops at two digits, so 12345 leaves 12, and it drops letters, so a7 leaves 7. An
    // empty edit passes Validate and is stored as 0.
    const Case cases[] = {{"5", "5", 5}, {"99", "99", 99}, {"100", "10", 10}, {"12345", "12", 12}, {"a7", "7", 7}, {"", "", 0}};
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        COptionPagePrint page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* left = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(widget.get(), COptionPagePrint::kMarginIds[0]));
        left->clear();
        // Sent key by key, so each character is accepted or refused as it would be for a user.
        QTest::keyClicks(left, QString::fromLatin1(c.typed));
        EXPECT_EQ(left->text(), QString::fromLatin1(c.shown)) << c.typed;
        TestSupport::MessageCapture capture;
        EXPECT_EQ(page.Validate(), c.stored >= 0) << c.typed;
        EXPECT_EQ(capture.Messages().size(), c.stored >= 0 ? 0u : 1u) << c.typed;
        if (c.stored >= 0) {
            page.Apply();
            EXPECT_EQ(settings.print.marginLeft, c.stored) << c.typed;
        }
        // Changing the left margin must leave the top one at its starting value of 10.
        EXPECT_EQ(settings.print.marginTop, 10);
    }
}

TEST(OptionPagePrint, PlaceholderReplacesTheSelectionAtTheCaret)
{
    // Caret 5 in "Page %p of %P" is just before "%p". Only the part of the entry before the tab is
    // inserted, so the two characters of %P move the caret to 7. With two characters selected, %p
    // is replaced instead of pushed along. An empty entry changes neither text nor caret.
    struct Case { int caret; int selected; const char* entry; const char* text; int caretAfter; };
    const Case cases[] = {
        {5, 0, "%P\tPage Count", "Page %P%p of %P", 7},
        {5, 2, "%P\tPage Count", "Page %P of %P", 7},
        {5, 0, "", "Page %p of %P", 5},  // dismissed
    };
    for (const Case& c : cases) {
        QLineEdit edit(QStringLiteral("Page %p of %P"));
        edit.setSelection(c.caret, c.selected);
        // With a length of 0 there is no selection, so the caret is placed explicitly.
        if (c.selected == 0)
            edit.setCursorPosition(c.caret);
        COptionPagePrint::InsertPlaceholder(edit, QString::fromLatin1(c.entry));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.entry;
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
    }
    EXPECT_EQ(COptionPagePrint::PlaceholderEntries().size(), 15);
}
