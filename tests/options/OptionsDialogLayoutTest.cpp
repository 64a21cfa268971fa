// The options dialog's layout: visiting the pages does not widen it, and the number lists show their
// numbers whole.
#include "options/OptionParentDlg.h"

#include "controls/IconButton.h"
#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "options/pages/lexer/OptionPageLexerOptions.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OptionsDialogLayout, VisitingEveryPageKeepsTheSizeAndTheNumberListsShowTheirNumbers)
{
    TestSupport::MessageCapture capture;
    AppSettings settings;
    SettingsScope scope(settings);
    COptionParentDlg dialog(1);
    dialog.Create();
    dialog.show();
    QApplication::processEvents();
    const QSize opened = dialog.size();
    for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder()) {
        ASSERT_TRUE(dialog.ShowPageByNumber(entry.page->Place().number));
        QApplication::processEvents();
        EXPECT_EQ(dialog.size(), opened) << entry.page->Caption().toStdString();
    }
    // The font size list of a colour page, of the Hex Editor page and the Lexers page's tab size list.
    const std::pair<int, int> lists[] = {{2, 1162}, {8, 1162}, {7, COptionPageLexerOptions::kTabSizeId}};
    for (const auto& [page, id] : lists) {
        ASSERT_TRUE(dialog.ShowPageByNumber(page));
        auto* combo = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(dialog.CurrentPageWidget(), id));
        ASSERT_NE(combo, nullptr) << id;
        // The tab that holds it in front.
        for (QWidget* w = combo; w->parentWidget() != nullptr; w = w->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(w);
        }
        QApplication::processEvents();
        ASSERT_TRUE(combo->isVisible()) << id;
        EXPECT_GE(combo->width(), combo->sizeHint().width()) << page << " " << id;
        EXPECT_EQ(dialog.size(), opened) << page;
    }
    dialog.DispatchCommand(Win32xx::IDCANCEL);
}

// The pages' list-editing buttons show their pictures beside their texts.
TEST(OptionsDialogLayout, ListButtonsShowTheirPictures)
{
    TestSupport::MessageCapture capture;
    AppSettings settings;
    SettingsScope scope(settings);
    COptionParentDlg dialog(1);
    dialog.Create();
    const std::pair<int, std::vector<int>> pages[] = {
        {6, {1305, 1395, 1396, 1397}},             // Templates
        {9, {1043, 1059, 1063, 1062}},             // Keyboard
        {10, {1271, 1272, 1274, 1276, 1303, 1280}}, // Toolbar
        {11, {1047, 1048, 1052, 1049}},            // External Tools
        {12, {1056, 1057}},                        // FTP Profiles
    };
    for (const auto& [page, ids] : pages) {
        ASSERT_TRUE(dialog.ShowPageByNumber(page));
        for (int id : ids) {
            const auto* button = qobject_cast<CIconButton*>(Win32xx::FindDlgItem(dialog.CurrentPageWidget(), id));
            ASSERT_NE(button, nullptr) << page << " " << id;
            EXPECT_TRUE(button->HasIcon()) << page << " " << id;
        }
    }
    dialog.DispatchCommand(Win32xx::IDCANCEL);
}

} // namespace
