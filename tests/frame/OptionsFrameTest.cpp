// The Options dialog over a running main window: a shortcut reassigned on the Keyboard page works at
// once, turning Find/Replace docking off closes its panel, and a modal command does not open twice.
#include "tests/frame/EmptyFrameTest.h"

#include "core/ids/CommandIds.h"
#include "core/ids/OptionsPageIds.h"
#include "core/ids/PanelIds.h"
#include "core/util/AppGlobals.h"
#include "core/textview/TextEditView.h"
#include "frame/panels/PanelManager.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "options/OptionParentDlg.h"
#include "options/pages/MyHotKey.h"
#include "options/pages/OptionPageKeyboard.h"
#include "panels/SearchEverything/SearchEverythingDialog.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The options dialog opened on its Keyboard page over the main window, with the page's controls.
struct KeyboardPage {
    // The page lists the menus of the window that MainWindowHandle names.
    struct MainWindowScope {
        explicit MainWindowScope(QWidget* window) : previous(std::exchange(MainWindowHandle, window)) {}
        ~MainWindowScope() { MainWindowHandle = previous; }
        QWidget* previous;
    };

    explicit KeyboardPage(QWidget* owner) : mainWindow(owner), dialog(OptionsPageKeyboard, owner)
    {
        dialog.Create();
        QWidget* page = dialog.CurrentPageWidget();
        menus = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kMainMenusId));
        commands = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kSubMenusId));
        hotKey = qobject_cast<CMyHotKey*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kHotKeyId));
        assign = qobject_cast<QPushButton*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kAssignId));
    }
    bool Found() const { return menus != nullptr && commands != nullptr && hotKey != nullptr && assign != nullptr; }
    // Gives the selected command the keys, as typed into the hot-key box, and presses Assign.
    void Assign(const QString& keys)
    {
        hotKey->setText(keys);
        assign->click();
    }

    MainWindowScope mainWindow;
    COptionParentDlg dialog;
    QTreeWidget* menus = nullptr;
    QTreeWidget* commands = nullptr;
    CMyHotKey* hotKey = nullptr;
    QPushButton* assign = nullptr;
};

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
        KeyboardPage keyboard(frame.get());
        ASSERT_TRUE(keyboard.Found());
        ASSERT_TRUE(SelectCommand(keyboard.menus, keyboard.commands, CommandId::Uppercase));
        keyboard.Assign(QStringLiteral("Ctrl + Shift + K"));
        keyboard.dialog.DispatchCommand(Win32xx::IDOK);
    }
    EXPECT_EQ(frame->GetCommandAction(CommandId::Uppercase)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->GetText(), QStringLiteral("ABC"));
}

// A command of a submenu shows its picture and its own status text, not its caption again.
TEST_F(OptionsOverFrame, TheKeyboardPageShowsEachCommandsPictureAndDescription)
{
    TestSupport::MessageCapture capture;
    struct MainWindowScope {
        QWidget* previous;
        ~MainWindowScope() { MainWindowHandle = previous; }
    } mainWindow{std::exchange(MainWindowHandle, frame.get())};
    frame->GetCommandAction(CommandId::Uppercase)->setStatusTip(QStringLiteral("Converts the selection to upper case"));
    COptionParentDlg dialog(9, frame.get());
    dialog.Create();
    QWidget* page = dialog.CurrentPageWidget();
    auto* menus = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kMainMenusId));
    auto* commands = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kSubMenusId));
    ASSERT_TRUE(SelectCommand(menus, commands, CommandId::Uppercase));
    EXPECT_FALSE(commands->currentItem()->icon(0).isNull());
    auto* description = qobject_cast<QLabel*>(Win32xx::FindDlgItem(page, COptionPageKeyboard::kDescriptionId));
    EXPECT_EQ(description->text(), QStringLiteral("Converts the selection to upper case"));
    dialog.DispatchCommand(Win32xx::IDCANCEL);
}

// Commands without a menu item stand under Other Commands, each once, and take a shortcut there.
TEST_F(OptionsOverFrame, ACommandWithoutAMenuItemTakesAShortcut)
{
    TestSupport::MessageCapture capture;
    const QString path = folder.FilePath(QStringLiteral("named.txt"));
    TestSupport::WriteFile(path, "text\n");
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos{}));
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    {
        KeyboardPage keyboard(frame.get());
        ASSERT_TRUE(keyboard.Found());
        QTreeWidgetItem* other = keyboard.menus->topLevelItem(keyboard.menus->topLevelItemCount() - 1);
        ASSERT_EQ(other->text(0), QStringLiteral("Other Commands"));
        keyboard.menus->setCurrentItem(other);
        std::vector<int> listed;
        for (int row = 0; row < keyboard.commands->topLevelItemCount(); ++row)
            listed.push_back(keyboard.commands->topLevelItem(row)->data(0, Qt::UserRole).toInt());
        for (int id : {CommandId::NumberConverter, CommandId::FileSummary, CommandId::HelpForum,
                       CommandId::ShowFindResult, CommandId::CopyFullPath})
            EXPECT_EQ(std::count(listed.begin(), listed.end(), id), 1) << id;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), CommandId::Uppercase), 0);  // under its menu
        // Each caption names where the command is offered, and every caption starts at the same place.
        const auto row = [&](int id) { return keyboard.commands->topLevelItem(static_cast<int>(std::find(listed.begin(), listed.end(), id) - listed.begin())); };
        EXPECT_EQ(row(CommandId::CopyFullPath)->text(0), QStringLiteral("Tab Menu > Copy Full File Path"));
        EXPECT_EQ(row(CommandId::NumberConverter)->text(0), QStringLiteral("Toolbar > Number Converter"));
        for (int index = 0; index < keyboard.commands->topLevelItemCount(); ++index)
            EXPECT_FALSE(keyboard.commands->topLevelItem(index)->icon(0).isNull()) << index;
        keyboard.menus->setCurrentItem(keyboard.menus->topLevelItem(0));
        for (int index = 0; index < keyboard.commands->topLevelItemCount(); ++index)
            EXPECT_FALSE(keyboard.commands->topLevelItem(index)->icon(0).isNull()) << index;
        keyboard.menus->setCurrentItem(other);

        ASSERT_TRUE(SelectCommand(keyboard.menus, keyboard.commands, CommandId::CopyFullPath));
        keyboard.Assign(QStringLiteral("Ctrl + Shift + K"));
        keyboard.dialog.DispatchCommand(Win32xx::IDOK);
    }
    QApplication::clipboard()->clear();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    frame->UpdateCommandStates();
    QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), path);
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

// The General page's tab options show on every tab as soon as OK closes the dialog.
TEST_F(OptionsOverFrame, TabOptionsShowOnEveryTabAtOK)
{
    TestSupport::MessageCapture capture;  // the program folder holds no theme to write
    settings.showTabIcon = true;
    settings.tabDimInactText = false;
    Trigger(CommandId::New);
    Trigger(CommandId::New);
    frame->show();
    QTabBar* bar = frame->TabGroups().MainGroup()->GetTab()->GetTabBar();
    ASSERT_EQ(bar->count(), 2);
    const int inactive = 1 - bar->currentIndex();
    struct Case {
        int box;
        bool ticked;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {1347, false, [bar] { return bar->tabIcon(0).isNull() && bar->tabIcon(1).isNull(); }},
        {1347, true, [bar] { return !bar->tabIcon(0).isNull() && !bar->tabIcon(1).isNull(); }},
        {1486, true, [bar, inactive] { return bar->tabTextColor(inactive).rgb() == qRgb(0xA0, 0xA0, 0xA0); }},
        {1486, false, [bar, inactive] { return bar->tabTextColor(inactive).rgb() == qRgb(0, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        COptionParentDlg dialog(1, frame.get());
        dialog.Create();
        auto* box = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(dialog.CurrentPageWidget(), c.box));
        ASSERT_NE(box, nullptr);
        box->click();
        ASSERT_EQ(box->isChecked(), c.ticked);
        dialog.DispatchCommand(Win32xx::IDOK);
        EXPECT_TRUE(c.shown());
    }
}

template <typename Dialog>
int OpenCount()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<Dialog*>(window) != nullptr && window->isVisible() ? 1 : 0;
    return count;
}

// While a modal command's dialog is open, the command (or another opening the same dialog) comes
// again, as assistive technology can press it: nothing more opens, and the one dialog still closes
// cleanly (the pages are shared, so a second dialog would leave them pointing at freed controls).
TEST_F(OptionsOverFrame, AModalCommandDoesNotRunAgainWhileItsDialogIsOpen)
{
    TestSupport::MessageCapture capture;
    struct Case {
        int command;
        std::vector<int> again;
        int (*count)();
    };
    const Case cases[] = {
        {CommandId::Options, {CommandId::Options, CommandId::CustomizeToolbar, CommandId::FtpSiteManager},
         OpenCount<COptionParentDlg>},
        {CommandId::SearchEverything, {CommandId::SearchEverything, CommandId::SearchEverything},
         OpenCount<CSearchEverythingDialog>},
    };
    const auto closeTopDialog = [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (auto* options = qobject_cast<COptionParentDlg*>(dialog))
            options->DispatchCommand(Win32xx::IDCANCEL);
        else if (auto* plain = qobject_cast<QDialog*>(dialog))
            plain->reject();
    };
    frame->show();
    for (const Case& c : cases) {
        // Closes what a failing guard stacks, so that the test fails instead of waiting.
        int most = 0;
        QTimer stacked;
        QObject::connect(&stacked, &QTimer::timeout, [&c, &most, closeTopDialog] {
            most = std::max(most, c.count());
            if (c.count() > 1)
                closeTopDialog();
        });
        stacked.start(20);
        UiWait::When([&c] { return c.count() > 0; }, [&] {
            for (const int id : c.again)
                frame->OnCommand(static_cast<unsigned>(id));
            most = std::max(most, c.count());
            closeTopDialog();
        });
        // Through its menu item where it has one, else as its shortcut reaches it.
        if (frame->GetCommandAction(c.command) != nullptr)
            Trigger(c.command);
        else
            frame->OnCommand(static_cast<unsigned>(c.command));
        EXPECT_EQ(most, 1) << c.command;
        EXPECT_EQ(c.count(), 0) << c.command;
    }
}

} // namespace
