// The options dialog's layout: visiting the pages does not widen it, and the number lists show their
// numbers whole.
#include "options/OptionParentDlg.h"

#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "options/pages/lexer/OptionPageLexerOptions.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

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

} // namespace
