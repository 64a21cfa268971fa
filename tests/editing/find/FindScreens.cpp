// Screens for looking at the find pages and the Find Result panel; disabled, so test runs never show them.
// Run: tests_editing --gtest_also_run_disabled_tests --gtest_filter=DISABLED_FindScreens.* (pictures in /tmp)
#include "core/search/FindOptions.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/util/AppGlobals.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/TextFindInDirDlg.h"
#include "platform/UiThread.h"

#include <QComboBox>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

// Acts as the main frame service and hands panel notifications straight to one docker, so that a
// search started in the page fills the panel. The first argument is ignored, and docker must be
// set before a notification comes.
class ScreenFrame : public NullMainFrame {
public:
    void NotifyPanel(int, int code, CDocument* doc, sptr_t arg) override
    {
        // Widgets may be touched only on the UI thread. The arguments are captured by reference,
        // which relies on the call being finished when CallOnUi returns.
        Platform::CallOnUi([&] { docker->OnPanelNotify({code, reinterpret_cast<sptr_t>(doc), arg}); });
    }
    CFindResultDocker* docker = nullptr;
};

TEST(DISABLED_FindScreens, FolderPageAndResults)
{
    ScreenFrame frame;
    ServiceScope<IMainFrame> scope(frame);
    QMainWindow main;
    main.resize(1000, 700);
    MainWindowHandle = &main;
    // Created with new because addDockWidget makes it a child of the main window, which then
    // deletes it.
    auto* docker = new CFindResultDocker("Find Result", "Find Result", 130);
    frame.docker = docker;
    main.addDockWidget(Qt::BottomDockWidgetArea, docker);
    main.show();
    CTextFindInDirDlg page(false, &main);
    page.Create(&main);
    page.show();
    qobject_cast<QComboBox*>(page.GetDlgItem(CTextFindReplaceDlg::IdFindCombo))->setEditText("QString");
    qobject_cast<QComboBox*>(page.GetDlgItem(CTextFindInDirDlg::IdFolderCombo))->setEditText(QUILLDEX_SOURCE_DIR "/core/util");
    qobject_cast<QComboBox*>(page.GetDlgItem(CTextFindInDirDlg::IdFilterCombo))->setEditText("*.h");
    page.grab().save("/tmp/find-folder-page.png");
    page.StartSearch();
    docker->GetView().RefreshIndicators();
    main.grab().save("/tmp/find-results.png");
    // The global points at a window local to this test, so it is cleared before that window goes.
    MainWindowHandle = nullptr;
}

} // namespace
