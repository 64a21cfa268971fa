// The number fields of the options: a number their setting cannot take is refused with a message on OK,
// the dialog stays open on that page and the setting keeps its value.
#include "options/OptionParentDlg.h"

#include "core/settings/AppSettings.h"
#include "options/pages/OptionPageGeneral.h"
#include "options/pages/OptionPageHexEdit.h"
#include "options/pages/OptionPagePrint.h"
#include "options/pages/OptionPageTextEdit.h"
#include "options/pages/OptionPageTextView.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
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
        {8, COptionPageHexEdit::kFileSizeId, "99999999999999999999999", [](AppSettings& s) -> int& { return s.hexFileSize; }},
        {8, COptionPageHexEdit::kFileSizeId, "0", [](AppSettings& s) -> int& { return s.hexFileSize; }},
        {1, COptionPageGeneral::kMruEditId, "99999999999999999999999", [](AppSettings& s) -> int& { return s.mruSize; }},
        {1, COptionPageGeneral::kMruEditId, "", [](AppSettings& s) -> int& { return s.mruSize; }},
        {13, COptionPagePrint::kMarginIds[2], "99999999999999999999999", [](AppSettings& s) -> int& { return s.print.marginRight; }},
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

} // namespace
