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

} // namespace ActiveViewFocusTest
