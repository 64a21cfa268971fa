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
#include "panels/FileList/FileListDocker.h"
#include "panels/Output/OutputView.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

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
            document->Calls().SetText(text);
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
    QApplication::setActiveWindow(frame.get());
    for (const auto& command : commands) {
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

} // namespace ActiveViewFocusTest
