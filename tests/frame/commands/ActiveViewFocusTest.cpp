// After a command that changes the active document, typing goes into that document: the keys are not
// left with the tab strip or the menu that ran the command.
#include "frame/MainFrame.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "frame/documents/DocumentManager.h"
#include "controls/MyToolBar.h"
#include "frame/toolbars/MainToolBars.h"
#include "core/ids/PanelIds.h"
#include "frame/panels/PanelManager.h"
#include "frame/commands/DocumentKeys.h"
#include "frame/commands/TextChangingCommands.h"
#include "core/ids/CommandTable.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/FileExplorer/FolderScan.h"
#include "panels/FileList/FileListDocker.h"
#include "panels/Output/OutputView.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>

namespace ActiveViewFocusTest {

using namespace CommandId;

class ActiveViewFocus : public EmptyFrameTest {
protected:
    void Open(const QString& name)
    {
        const QString path = folder.FilePath(name);
        TestSupport::WriteFile(path, "");
        frame->Documents().RecentFiles().AddToTop(path);
    }
    // Keys need the window shown and active. New documents are made; the last, active one gets the text with
    // its caret at the position. Null when the window could not be made active.
    CTextEditView* ShownWithDocuments(int count, const char* text, sptr_t caret)
    {
        frame->show();
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get()))
            return nullptr;
        for (int i = 0; i < count; ++i)
            Trigger(New);
        CTextEditView* document = frame->GetActiveTextView();
        if (document != nullptr) {
            document->Calls().SetText(QByteArrayView(text));
            document->Calls().GotoPos(caret);
        }
        return document;
    }
    // The panel shown, and its widget of that kind (null without one).
    template <class Widget>
    Widget* ShownPanel(int panel)
    {
        frame->Panels().ShowPanel(panel);
        return frame->findChild<Widget*>();
    }
    // Gives the widget the keyboard focus; false when it does not take it.
    static bool Focus(QWidget* widget)
    {
        // A popup closed before may have kept the activation: its window is made active again first.
        if (!widget->window()->isActiveWindow()) {
            widget->window()->activateWindow();
            if (!QTest::qWaitForWindowActive(widget->window()))
                return false;
        }
        widget->setFocus();
        return UiWait::Until([widget] { return widget->hasFocus(); });
    }
    QByteArray ActiveText()
    {
        CTextEditView* view = frame->GetActiveTextView();
        return view != nullptr ? QByteArray(view->Calls().CharacterPointer(), static_cast<qsizetype>(view->Calls().Length()))
                               : QByteArray();
    }
};

TEST_F(ActiveViewFocus, TypingAfterTheCommandGoesIntoTheActiveDocument)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    TestSupport::MessageCapture discardChanges(Platform::IdNo);
    frame->ToolBars().SetupToolBar(QString::number(New));
    settings.templates = {TemplateItem{QStringLiteral("Note"), folder.FilePath(QStringLiteral("note.txt"))}};
    TestSupport::WriteFile(folder.FilePath(QStringLiteral("note.txt")), "");
    const std::function<void()> commands[] = {
        [this] { Trigger(New); },
        [this] { Trigger(Close); },
        [this] { Trigger(OpenAllRecentFiles); },
        [this] {  // a template from the New button's drop-down
            auto* button = qobject_cast<QToolButton*>(
                frame->ToolBars().GetToolBar(MainToolBars::MainBar)->widgetForAction(frame->GetCommandAction(New)));
            ASSERT_NE(button, nullptr);
            UiWait::OnPopup([](QMenu* menu) {
                menu->setActiveAction(menu->actions().value(0));
                UiWait::SendKey(menu, Qt::Key_Return);
            });
            button->showMenu();
        },
    };
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    for (const auto& command : commands) {
        SCOPED_TRACE(&command - commands);
        frame->Documents().CloseAllDocuments();
        Open(QStringLiteral("first.txt"));
        Open(QStringLiteral("second.txt"));
        frame->Documents().OpenFileList({folder.FilePath(QStringLiteral("first.txt")), folder.FilePath(QStringLiteral("second.txt"))});
        QTabBar* tabs = frame->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        tabs->setFocus();
        const CDocument* before = frame->GetActiveDocument();
        command();
        ASSERT_NE(frame->GetActiveDocument(), nullptr);
        ASSERT_NE(frame->GetActiveDocument(), before);
        const QByteArray had = ActiveText();
        // Without a window manager a closed drop-down keeps the activation: the window takes it back.
        if (QApplication::activeWindow() != frame.get())
            QApplication::setActiveWindow(frame.get());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hello"));
        EXPECT_EQ(ActiveText(), had + "hello") << QFileInfo(frame->GetActiveDocument()->GetPathName()).fileName().toStdString();
    }
}

// Line and selection keys pressed in a panel's text act there; the document's caret stays where it was.
TEST_F(ActiveViewFocus, KeysInAPanelsTextMoveThatCaretNotTheDocuments)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    CTextEditView* document = ShownWithDocuments(1, "first line of the document\nsecond\n", 5);
    ASSERT_NE(document, nullptr);
    auto* output = ShownPanel<COutputView>(PanelOutput);
    ASSERT_NE(output, nullptr);
    output->Calls().SetReadOnly(false);
    output->Calls().SetText("tool output line\nnext\n");
    output->Calls().SetReadOnly(true);
    output->Calls().GotoPos(4);
    ASSERT_TRUE(Focus(output));

    QTest::keyClick(output, Qt::Key_End);
    EXPECT_EQ(output->Calls().CurrentPos(), 16);
    QTest::keyClick(output, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(output->Calls().SelectionStart(), 0);
    EXPECT_EQ(output->Calls().SelectionEnd(), 16);
    QTest::keyClick(output, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(output->Calls().CurrentPos(), 22);
    EXPECT_EQ(document->Calls().CurrentPos(), 5);
    EXPECT_EQ(document->Calls().SelectionStart(), 5);

    // Back in the document the same keys move its caret.
    ASSERT_TRUE(Focus(document));
    QTest::keyClick(document, Qt::Key_End);
    EXPECT_EQ(document->Calls().CurrentPos(), 26);
    EXPECT_EQ(output->Calls().CurrentPos(), 22);
}

// A list with the focus moves by Home and End itself; the document's caret stays where it was.
TEST_F(ActiveViewFocus, HomeAndEndInAListMoveThroughTheList)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    CTextEditView* document = ShownWithDocuments(3, "some text on a line\n", 4);
    ASSERT_NE(document, nullptr);
    auto* files = ShownPanel<CFileListDialog>(PanelFileList);
    ASSERT_NE(files, nullptr);
    QAbstractItemView& list = files->List();
    ASSERT_EQ(list.model()->rowCount(), 3);
    list.setCurrentIndex(list.model()->index(0, 0));
    ASSERT_TRUE(Focus(&list));

    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.currentIndex().row(), 2);
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.currentIndex().row(), 0);
    EXPECT_EQ(document->Calls().CurrentPos(), 4);
}

// The keys of the commands that act where the keyboard is or change the document's text, pressed in any
// list, tree or field of a panel; whether each, pressed in the document below, changes it there.
struct EditKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool changesTheDocument;
};
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr EditKey kEditKeys[] = {
    {Qt::Key_X, Qt::ControlModifier, false},      {Qt::Key_C, Qt::ControlModifier, false},
    {Qt::Key_V, Qt::ControlModifier, true},       {Qt::Key_A, Qt::ControlModifier, false},
    {Qt::Key_Z, Qt::ControlModifier, false},      {Qt::Key_Y, Qt::ControlModifier, false},
    {Qt::Key_Delete, Qt::NoModifier, true},       {Qt::Key_L, Qt::ControlModifier, true},
    {Qt::Key_Delete, Qt::ControlModifier, false}, {Qt::Key_Q, Qt::ControlModifier, true},
    {Qt::Key_Q, kCtrlShift, true},                {Qt::Key_D, Qt::ControlModifier, true},
    {Qt::Key_Up, kCtrlShift, false},              {Qt::Key_J, Qt::ControlModifier, true},
    {Qt::Key_U, kCtrlShift, true},                {Qt::Key_U, Qt::ControlModifier, true},
    {Qt::Key_Backtab, Qt::ShiftModifier, true},   {Qt::Key_Backspace, Qt::ControlModifier, false},
    {Qt::Key_Backspace, kCtrlShift, false},       {Qt::Key_Delete, kCtrlShift, false},
    {Qt::Key_L, kCtrlShift, true},                {Qt::Key_Return, Qt::ControlModifier, false},
    {Qt::Key_Space, Qt::ControlModifier, false},  {Qt::Key_C, Qt::AltModifier, false},
};
const QByteArray kKeysText = "\tint Some = text;\n\tint More = 2;\n";

bool InPanel(const QWidget* widget)
{
    for (const QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<const QDockWidget*>(up) != nullptr)
            return true;
    }
    return false;
}

TEST_F(ActiveViewFocus, EditKeysInAPanelLeaveTheDocumentAlone)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    TestSupport::MessageCapture boxes(Platform::IdNo);
    // Every default key of a command that changes the text is in the table.
    for (const DefaultShortcut& shortcut : DefaultShortcuts()) {
        if (!ChangesDocumentText(shortcut.id))
            continue;
        const QKeySequence keys(QString::fromLatin1(shortcut.keys));
        EXPECT_TRUE(std::any_of(std::begin(kEditKeys), std::end(kEditKeys), [&keys](const EditKey& key) {
            const Qt::Key code = key.key == Qt::Key_Backtab ? Qt::Key_Tab : key.key;
            return QKeySequence(QKeyCombination(key.modifiers, code)) == keys;
        })) << shortcut.keys;
    }
    InstallLanguage(QStringLiteral("CPP"));
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CTextEditView* document = OpenEmptyFile(QStringLiteral("keys.cpp"));
    ASSERT_NE(document, nullptr);
    const auto reset = [document] {
        document->Calls().SetText(kKeysText);
        document->Calls().SelectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    };
    // A key that opened a dialog over a panel would have reached the document: the dialog is closed and counted.
    int dialogs = 0;
    QTimer dialogCloser;
    QObject::connect(&dialogCloser, &QTimer::timeout, [&dialogs] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ++dialogs;
            dialog->close();
        }
    });
    dialogCloser.start(20);
    // In the document the keys do change it: the fixture sees what they would do.
    for (const EditKey& key : kEditKeys) {
        if (!key.changesTheDocument)
            continue;
        reset();
        ASSERT_TRUE(Focus(document));
        QTest::keyClick(document, key.key, key.modifiers);
        EXPECT_NE(ActiveText(), kKeysText) << "key " << key.key << " modifiers " << key.modifiers;
    }
    QSet<QWidget*> tried;
    for (int panel = kFirstPanelId; panel <= kLastPanelId; ++panel) {
        if (!IsPanelId(panel))
            continue;
        frame->Panels().ShowPanel(panel);
        for (QWidget* widget : frame->findChildren<QWidget*>()) {
            const bool field = widget->inherits("QAbstractItemView") || widget->inherits("QLineEdit") ||
                               widget->inherits("QComboBox") || widget->inherits("QAbstractSpinBox");
            if (!field || tried.contains(widget) || !widget->isVisible() || !widget->isEnabled() ||
                widget->focusPolicy() == Qt::NoFocus || !InPanel(widget))
                continue;
            tried.insert(widget);
            for (const EditKey& key : kEditKeys) {
                reset();
                if (!Focus(widget))
                    break;
                auto* lineEdit = qobject_cast<QLineEdit*>(widget);
                const QString fieldText = lineEdit != nullptr ? lineEdit->text() : QString();
                const QKeyEvent asKey(QEvent::KeyPress, key.key, key.modifiers);
                // Alt with a character of a document command does nothing in a field: no command, no character.
                const bool menuKey = DocumentKeys::IsAltCharacter(asKey);
                const qsizetype answers = boxes.Texts().size();
                QTest::keyClick(widget, key.key, key.modifiers);
                // A field's own path completion may have popped up over the window: closed, so the next
                // widget can take the focus.
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                if (menuKey) {
                    EXPECT_EQ(boxes.Texts().size(), answers) << "panel " << panel << " key " << key.key;
                    if (lineEdit != nullptr) {
                        EXPECT_EQ(lineEdit->text(), fieldText) << "panel " << panel << " key " << key.key;
                    }
                }
                EXPECT_EQ(ActiveText(), kKeysText)
                    << "panel " << panel << " " << widget->metaObject()->className() << " key " << key.key;
                // Enter in a panel's field is the panel's own: the Function List's filter goes to the function.
                if (key.key != Qt::Key_Return) {
                    EXPECT_EQ(document->Calls().SelectionEnd(), document->Calls().Length())
                        << "panel " << panel << " " << widget->metaObject()->className() << " key " << key.key;
                }
            }
        }
    }
    EXPECT_GE(tried.size(), 8);
    EXPECT_EQ(dialogs, 0);
    // The same command from the menu still acts on the document.
    reset();
    Trigger(Cut);
    EXPECT_EQ(ActiveText(), "");
}

// The File Explorer's list and tree take the file manager's keys for their files.
TEST_F(ActiveViewFocus, FileKeysInTheExplorerActOnTheFiles)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    TestSupport::MessageCapture boxes(Platform::IdNo);
    CTextEditView* document = ShownWithDocuments(1, "some text\n", 0);
    ASSERT_NE(document, nullptr);
    const QString files = WithSlash(folder.FilePath(QStringLiteral("files")));
    ASSERT_TRUE(QDir().mkpath(files + QStringLiteral("sub")));
    ASSERT_TRUE(TestSupport::WriteFile(files + QStringLiteral("a.txt"), "a"));
    auto* explorer = ShownPanel<CFileExplorerDialog>(PanelFileExplorer);
    ASSERT_NE(explorer, nullptr);
    CFileExplorerTreeView& tree = explorer->Tree();
    CExplorerFileListView& list = explorer->List();
    const auto settled = [&] { return UiWait::Until([&] { return !tree.IsLoading() && !list.IsLoading(); }); };
    // The file selected, again if a reading of the folder took the selection away.
    const auto selectFile = [&](const QString& name) {
        const QStringList wanted{files + name};
        const bool selected = UiWait::Until([&] {
            if (list.IsLoading())
                return false;
            if (list.SelectedPaths() != wanted)
                list.setCurrentIndex(list.model()->index(list.Model().FindPrefix(name, 0), 0));
            return list.SelectedPaths() == wanted;
        });
        return selected && Focus(&list);
    };
    ASSERT_EQ(tree.SelectPath(files), 1);
    ASSERT_TRUE(settled());

    document->Calls().SelectAll();
    ASSERT_TRUE(selectFile(QStringLiteral("a.txt")));
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("a (copy).txt")));

    // The list shows the copy once it has read the folder again.
    ASSERT_TRUE(UiWait::Until([&] {
        return !tree.IsLoading() && !list.IsLoading() && list.Model().FindPrefix(QStringLiteral("a (copy)"), 0) >= 0;
    }));
    ASSERT_TRUE(selectFile(QStringLiteral("a.txt")));
    QTest::keyClick(&list, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(tree.SelectPath(files + QStringLiteral("sub/")), 1);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(Focus(&tree));
    QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("sub/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(files + QStringLiteral("a.txt")));

    // Delete asks first; the answer No keeps the file.
    ASSERT_EQ(tree.SelectPath(files), 1);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(selectFile(QStringLiteral("a (copy).txt")));
    QTest::keyClick(&list, Qt::Key_Delete);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("trash")));
    EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("a (copy).txt")));
    EXPECT_EQ(ActiveText(), "some text\n");
}

} // namespace ActiveViewFocusTest
