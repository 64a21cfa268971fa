// The number fields of the options: a number their setting cannot take is refused with a message on OK,
// the dialog stays open on that page and the setting keeps its value; where the page says so it is
// clamped into the range instead.
#include "options/OptionParentDlg.h"

#include "core/settings/AppSettings.h"
#include "options/pages/OptionPageGeneral.h"
#include "options/pages/OptionPageHexEdit.h"
#include "options/pages/OptionPagePrint.h"
#include "options/pages/OptionPageTextEdit.h"
#include "options/pages/OptionPageTextView.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(OptionsNumberFields, ANumberOutsideTheSettingsRangeIsRefusedWithAMessage)
{
    struct Case {
        int page;
        int edit;
        const char* typed;
        int& (*setting)(AppSettings&);
    };
    const Case cases[] = {
        {2, COptionPageTextEdit::kMaxLinesId, "2147483648", [](AppSettings& s) -> int& { return s.synHilightMaxLine; }},
        {2, COptionPageTextView::kEdgeColumnId, "10001", [](AppSettings& s) -> int& { return s.textView.rigtEdgeWidth; }},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        const int before = c.setting(settings);
        COptionParentDlg dialog(c.page);
        dialog.Create();
        auto* edit = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(&dialog, c.edit));
        ASSERT_NE(edit, nullptr) << c.edit;
        edit->setText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(dialog.ShowPageByNumber(1));  // OK shows the page that refused
        TestSupport::MessageCapture capture;
        dialog.DispatchCommand(Win32xx::IDOK);
        ASSERT_EQ(capture.Texts().size(), 1) << c.typed;
        EXPECT_TRUE(capture.Texts().front().startsWith(QStringLiteral("Please enter a number from"))) << c.typed;
        EXPECT_TRUE(dialog.IsWindow()) << c.typed;
        EXPECT_EQ(dialog.CurrentPage()->Place().number, c.page) << c.typed;
        EXPECT_EQ(c.setting(settings), before) << c.typed;
        dialog.DispatchCommand(Win32xx::IDCANCEL);
    }
}

TEST(OptionsNumberFields, TheListLengthAndHexSizeAreClampedIntoTheirRange)
{
    struct Case {
        int page;
        int edit;
        const char* typed;
        const char* shown; // after OK
        int stored;
        int& (*setting)(AppSettings&);
    };
    const auto mru = [](AppSettings& s) -> int& { return s.mruSize; };
    const auto hexSize = [](AppSettings& s) -> int& { return s.hexFileSize; };
    const Case cases[] = {
        {1, COptionPageGeneral::kMruEditId, "0", "1", 1, mru},
        {1, COptionPageGeneral::kMruEditId, "", "1", 1, mru},
        {1, COptionPageGeneral::kMruEditId, "99", "15", 15, mru},
        {1, COptionPageGeneral::kMruEditId, "99999999999999999999999", "15", 15, mru},
        {1, COptionPageGeneral::kMruEditId, "7", "7", 7, mru},
        {8, COptionPageHexEdit::kFileSizeId, "0", "1", 1, hexSize},
        {8, COptionPageHexEdit::kFileSizeId, "99999999999999999999999", "1048576", 1048576, hexSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on page " + std::to_string(c.page));
        TestSupport::TempAppFolder folder;
        AppSettings settings;
        SettingsScope scope(settings);
        COptionParentDlg dialog(c.page);
        dialog.Create();
        auto* edit = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(&dialog, c.edit));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        // Typed key by key, as the user does; "-" is not a digit and does not go in.
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        TestSupport::MessageCapture capture;  // the program folder holds no theme to write
        ASSERT_TRUE(dialog.ApplyAll());
        for (const QString& text : capture.Texts())
            EXPECT_FALSE(text.startsWith(QStringLiteral("Please enter a number"))) << text.toStdString();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(c.setting(settings), c.stored);
        dialog.DispatchCommand(Win32xx::IDCANCEL);
    }
}

} // namespace
