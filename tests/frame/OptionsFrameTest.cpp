// The Options dialog over a running main window: a shortcut reassigned on the Keyboard page works at
// once, and turning Find/Replace docking off closes its panel.
#include "tests/frame/EmptyFrameTest.h"

#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/util/AppGlobals.h"
#include "core/textview/TextEditView.h"
#include "frame/panels/PanelManager.h"
#include "options/OptionParentDlg.h"
#include "options/pages/MyHotKey.h"
#include "options/pages/OptionPageKeyboard.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <utility>

namespace {

class OptionsOverFrame : public EmptyFrameTest {
protected:
    // Shows each main menu's commands until the command's row comes up, and selects it.
    static bool SelectCommand(QTreeWidget* menus, QTreeWidget* commands, int id)
    {
        for (int i = 0; i < menus->topLevelItemCount(); ++i) {
            menus->setCurrentItem(menus->topLevelItem(i));
            for (int row = 0; row < commands->topLevelItemCount(); ++row) {
                if (commands->topLevelItem(row)->data(0, Qt::UserRole).toInt() == id) {
                    commands->setCurrentItem(commands->topLevelItem(row));
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(OptionsOverFrame, AReassignedShortcutFiresTheNewCommandAtOnce)
{
    TestSupport::MessageCapture capture(Platform::IdYes);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Trigger(CommandId::New);
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("abc"));
    Trigger(CommandId::SelectAll);
    // The Keyboard page lists the menus of the program's main window.
    struct MainWindowScope {
        QWidget* previous;
        ~MainWindowScope() { MainWindowHandle = previous; }
    } mainWindow{std::exchange(MainWindowHandle, frame.get())};

    {
        COptionParentDlg dialog(9, frame.get());
        dialog.Create();
        QWidget* page = dialog.CurrentPageWidget();
        auto* menus = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kMainMenusId));
        auto* commands = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kSubMenusId));
        auto* hotKey = qobject_cast<CMyHotKey*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kHotKeyId));
        ASSERT_TRUE(menus != nullptr && commands != nullptr && hotKey != nullptr);
        ASSERT_TRUE(SelectCommand(menus, commands, CommandId::Uppercase));
        hotKey->setText(QStringLiteral("Ctrl + Shift + K"));
        qobject_cast<QPushButton*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kAssignId))->click();
        dialog.DispatchCommand(Win32xx::IDOK);
    }
    EXPECT_EQ(frame->GetCommandAction(CommandId::Uppercase)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->GetText(), QStringLiteral("ABC"));
}

TEST_F(OptionsOverFrame, DockingTurnedOffClosesTheFindReplacePanel)
{
    TestSupport::MessageCapture capture;  // the program folder holds no theme to write
    settings.dockFindReplaceDlg = true;
    Trigger(CommandId::New);
    Trigger(CommandId::Find);
    ASSERT_NE(frame->Panels().GetDockerByID(PanelFindReplace), nullptr);

    COptionParentDlg dialog(1, frame.get());
    dialog.Create();
    auto* dock = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(dialog.CurrentPageWidget(), 1497));
    ASSERT_NE(dock, nullptr);
    dock->setChecked(false);
    dialog.DispatchCommand(COptionParentDlg::kApplyId);
    EXPECT_FALSE(settings.dockFindReplaceDlg);
    EXPECT_EQ(frame->Panels().GetDockerByID(PanelFindReplace), nullptr);
    // The next Find opens the free-standing dialog, not the panel.
    Trigger(CommandId::Find);
    EXPECT_EQ(frame->Panels().GetDockerByID(PanelFindReplace), nullptr);
    dialog.DispatchCommand(Win32xx::IDCANCEL);
}

} // namespace
