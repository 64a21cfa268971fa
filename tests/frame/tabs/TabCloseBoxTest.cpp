// The close box of a document tab: the keys go on to the view that becomes active, and once the last document
// is closed neither the title nor the status bar names it.
#include "core/document/Document.h"
#include "core/services/ServiceScope.h"
#include "frame/statusbar/MyStatusBar.h"
#include "frame/statusbar/StatusTexts.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

namespace {

class TabCloseBox : public EmptyFrameTest {
protected:
    // A click on the close box of the tab, as drawn by the program or by the style.
    void ClickCloseBox(CFileTab* tab, int index)
    {
        QTabBar* bar = tab->GetTabBar();
        if (QWidget* button = bar->tabButton(index, QTabBar::RightSide)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        const QPoint at = bar->mapFrom(tab, tab->GetCloseRect(index).center());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        }
    }
};

TEST_F(TabCloseBox, KeysGoOnToTheActiveViewAndNothingNamesAClosedDocument)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_NE(OpenEmptyFile(QStringLiteral("first.txt")), nullptr);
    ASSERT_NE(OpenEmptyFile(QStringLiteral("second.txt")), nullptr);
    CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
    CMyStatusBar* status = frame->GetStatusBar();
    for (const char* remaining : {"first.txt", ""}) {
        CTextEditView* closing = frame->GetActiveTextView();
        ASSERT_NE(closing, nullptr);
        closing->setFocus();
        // The pointer rests on the tab first: the status bar shows its path.
        const QPoint over = tab->GetTabBar()->tabRect(tab->GetCurSel()).center();
        QHelpEvent hover(QEvent::ToolTip, over, tab->GetTabBar()->mapToGlobal(over));
        QApplication::sendEvent(tab->GetTabBar(), &hover);
        ClickCloseBox(tab, tab->GetCurSel());
        CDocument* active = frame->GetActiveDocument();
        if (*remaining != '\0') {
            ASSERT_NE(active, nullptr);
            EXPECT_EQ(active->GetFileName(), QString::fromLatin1(remaining));
            CTextEditView* view = frame->GetActiveTextView();
            EXPECT_TRUE(view->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("z"));
            EXPECT_EQ(view->GetText(), QStringLiteral("z"));
            view->Calls().SetSavePoint();
            continue;
        }
        EXPECT_EQ(active, nullptr);
        frame->UpdateStatusBar();
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quilldex"));
        for (int part = 0; part < StatusPartCount; ++part) {
            EXPECT_FALSE(status->PartText(part).contains(QStringLiteral(".txt"))) << part;
            EXPECT_EQ(status->PartText(part).isEmpty(), part != StatusMessage) << part;
        }
    }
}

} // namespace
