// Document tabs in one or two groups: moves, merges, rotation, switching, dragging, tab colours, the tab
// strips' positions and the locator strip beside the documents.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "controls/docking/DockContainer.h"
#include "controls/docking/MyDocker.h"
#include "editing/locator/LocatorDocker.h"
#include "frame/MainFrame.h"
#include "frame/panels/PanelManager.h"
#include "tests/frame/EmptyFrameTest.h"
#include "frame/splitview/SplitView.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using namespace CommandId;

// Each test drives a main window and reads back how its document tabs are arranged. The table
// tests write a case as a line of words: Run() turns each word into a command or an activation,
// and Layout() packs the groups and the active document into one string to compare. Rows that need
// a fresh window call SetUp() and TearDown() themselves inside the test body. googletest also
// calls both once around the body, so the fixture has to bear a second SetUp() and a second
// TearDown(). Settings meant to act at start are therefore written before the inner SetUp().
class TabGroups : public EmptyFrameTest {
protected:
    // "0 1 | 2 R @2": the main group's tabs, the second group's and its side, then the active document,
    // each by the number of its untitled name.
    static QString Names(const CFileTabbedMDI* group)
    {
        QStringList names;
        for (int i = 0; i < group->Count(); ++i)
            names << Short(group->GetTab()->GetTabDocument(i));
        // A group without tabs gives an empty string, which is why the layout of a window with no
        // documents begins with a blank: " @-".
        return names.join(u' ');
    }
    static QString Short(const CDocument* doc)
    {
        // "Untitled_2.txt" becomes "2"; no document becomes "-".
        return doc == nullptr ? QStringLiteral("-") : doc->GetFileName().remove(QStringLiteral("Untitled_")).remove(QStringLiteral(".txt"));
    }
    QString Layout()
    {
        TabGroupArea& groups = frame->TabGroups();
        // The main group is read unconditionally, the second only when it exists, so a layout
        // without " | " means there is one group.
        QString text = Names(groups.MainGroup());
        if (groups.SecondGroup() != nullptr)
            text += QStringLiteral(" | ") + Names(groups.SecondGroup()) +
                    (groups.SecondDock() == TabGroupArea::Right ? QStringLiteral(" R") : QStringLiteral(" B"));
        return text + QStringLiteral(" @") + Short(frame->GetActiveDocument());
    }
    void Run(const QString& step)
    {
        // A misspelt step makes at() throw below, so the test fails instead of quietly skipping a
        // step.
        static const std::map<QString, int> commands = {
            {"new", New}, {"v", MoveToVerticalTabGroup}, {"h", MoveToHorizontalTabGroup}, {"rot", RotateTabGroup},
            {"close", Close}, {"next", NextWindow}, {"prev", PreviousWindow}, {"loc", ShowLocatorBar}};
        // "@0" activates the document whose short name is "0". A name that matches no tab changes
        // nothing, so a wrong number shows up only in the layout compared afterwards.
        if (step.startsWith(u'@')) {
            for (CDocument* doc : frame->GetTabbedDocuments()) {
                if (Short(doc) == step.mid(1))
                    frame->ActivateDocument(doc);
            }
            return;
        }
        Trigger(commands.at(step));
    }
};

TEST_F(TabGroups, MovesMergesRotationAndSwitching)
{
    // To trace "new new v @0 new close": documents 0 and 1 open, 1 moves to a group at the right,
    // 0 becomes active, 2 opens beside 0 and is closed again. That leaves "0 | 1 R @0". The rows
    // with "next" and "prev" also cover the wrap at both ends: from 2 on to 0, and from 0 back to
    // 2.
    const struct {
        const char* steps;
        const char* layout;
    } cases[] = {
        {"new", "0 @0"},
        {"new v", "0 @0"},  // one document: the move is disabled
        {"new new", "0 1 @1"},
        {"new new v", "0 | 1 R @1"},
        {"new new h", "0 | 1 B @1"},
        {"new new h rot", "0 | 1 R @1"},
        {"new new v rot", "0 | 1 B @1"},
        {"new new v h", "0 | 1 R @1"},  // the other side is disabled while a group is at the right
        {"new new v new", "0 | 1 2 R @2"},  // new documents go to the active group
        {"new new v v", "0 1 @1"},  // the last document of the second group goes back: one group
        {"new new new v @0 v", "1 | 2 0 R @0"},
        {"new new v @0 close", "1 @1"},  // the main group's last tab closes: the second takes its place
        {"new new v close", "0 @0"},
        {"new new v @0 new close", "0 | 1 R @0"},
        {"new new new next", "0 1 2 @0"},
        {"new new new prev", "0 1 2 @1"},
        {"new new new @0 prev", "0 1 2 @2"},
        {"new new new v next", "0 1 | 2 R @2"},  // switching stays in the active group
        {"next", " @-"},
    };
    for (const auto& c : cases) {
        // A new window for each row, so that no tabs or groups are left from the row before and
        // the untitled numbers can be expected to begin at 0.
        SetUp();
        for (const QString& step : QString::fromLatin1(c.steps).split(u' '))
            Run(step);
        EXPECT_EQ(Layout(), QString::fromLatin1(c.layout)) << c.steps;
        TearDown();
    }
}

TEST_F(TabGroups, DraggingATabOntoAnotherSwapsThem)
{
    for (int i = 0; i < 3; ++i)
        Run(QStringLiteral("new"));
    QTabBar* bar = frame->TabGroups().MainGroup()->GetTab()->GetTabBar();
    // The resize comes before the tab rectangles are read, so that the points belong to the layout
    // the drag takes place in.
    frame->resize(900, 500);
    const QPoint from = bar->tabRect(0).center();
    const QPoint to = bar->tabRect(2).center();
    // Events go straight to the strip, with no real pointer involved. The buttons argument is the
    // set still held down, so it is empty for the release.
    const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The pointer passes over the middle on its way, yet document 1 has to keep its place.
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    // A swap, not an insertion: 0 and 2 trade places around 1. Taking tab 0 out and inserting it
    // at the end would give "1 2 0".
    EXPECT_EQ(Layout(), QStringLiteral("2 1 0 @0"));
    // The pages moved with their tabs.
    CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
    EXPECT_EQ(tab->GetView(0), static_cast<QWidget*>(CSplitView::Of(tab->GetTabDocument(0), 0)));
}

TEST_F(TabGroups, TabTextFollowsTheDocumentState)
{
    ServiceScope<IMainFrame> asFrame(*frame);  // documents tell the main window to redraw their tabs
    Run(QStringLiteral("new"));
    Run(QStringLiteral("new"));
    CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
    CDocument* other = tab->GetTabDocument(0);
    CDocument* active = tab->GetTabDocument(1);
    // Dimming touches only the inactive tab, and only while its document is neither modified nor
    // read-only: in the third row dimming is on, yet the inactive tab stays red. The second row
    // changes nothing but the dim setting, so the colours must follow although both setters repeat
    // the values the documents already have.
    const struct {
        bool modified;
        bool readOnly;
        bool dim;
        QRgb activeColour;
        QRgb otherColour;
    } cases[] = {
        {false, false, true, qRgb(0, 0, 0), qRgb(0xA0, 0xA0, 0xA0)},
        {false, false, false, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {false, true, true, qRgb(0xFF, 0, 0), qRgb(0xFF, 0, 0)},
        {true, true, true, qRgb(0, 0, 0xFF), qRgb(0, 0, 0xFF)},  // modified wins over read-only
    };
    for (const auto& c : cases) {
        settings.tabDimInactText = c.dim;
        for (CDocument* doc : {other, active}) {
            doc->SetReadOnly(c.readOnly);
            doc->SetModified(c.modified);
        }
        // Tab 1 is the active one, because the document opened last is active.
        EXPECT_EQ(tab->GetTabBar()->tabTextColor(1).rgb(), c.activeColour);
        EXPECT_EQ(tab->GetTabBar()->tabTextColor(0).rgb(), c.otherColour);
    }
}

TEST_F(TabGroups, AFileNameWithAmpersandsShowsAsWritten)
{
    const QString path = folder.FilePath(QStringLiteral("a&&b.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(path, "x"));
    ASSERT_TRUE(frame->OpenFile(path, {}));
    CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
    // The tab's own text stays the plain file name; only the text handed to the strip has every
    // ampersand doubled. Unescaped, "a&&b.txt" would be drawn as "a&b.txt".
    EXPECT_EQ(tab->GetTabText(0), QStringLiteral("a&&b.txt"));
    // The strip draws "&&" as one "&" and no mnemonic.
    EXPECT_EQ(tab->GetTabBar()->tabText(0), QStringLiteral("a&&&&b.txt"));
}

TEST_F(TabGroups, TheLocatorStripShowsOnlyBesideADocument)
{
    // "loc" switches the strip on or off, and the result still depends on a document being open:
    // "new loc" shows it with the setting off, and the "close" that follows takes it away again.
    const struct {
        bool setting;
        const char* steps;
        bool shown;
    } cases[] = {
        {true, "", false},  // no document at start
        {true, "new", true},
        {true, "new close", false},
        {true, "new new v @0 close", true},  // the second group took the main group's place
        {true, "loc loc", false},
        {false, "new", false},
        {false, "new loc", true},
        {false, "new loc close", false},
    };
    for (const auto& c : cases) {
        settings.showLocator = c.setting;
        SetUp();
        // Without SkipEmptyParts the empty script would yield one empty step, and Run() would
        // throw on it.
        for (const QString& step : QString::fromLatin1(c.steps).split(u' ', Qt::SkipEmptyParts))
            Run(step);
        // The test is whether the strip exists at all; one that was merely hidden would still be
        // found and count as shown.
        EXPECT_EQ(frame->findChild<CLocatorDocker*>() != nullptr, c.shown) << c.setting << " " << c.steps;
        TearDown();
    }
}

TEST_F(TabGroups, TabStripsFollowTheirPositionSettingsAtStartAndWhenTheyChange)
{
    // Both groups are dereferenced, so a second one must exist before this is called; the steps
    // "new new v" below see to that.
    const auto check = [this](bool documentsOnTop, bool verticalOnTop, bool horizontalOnTop) {
        for (CFileTabbedMDI* group : {frame->TabGroups().MainGroup(), frame->TabGroups().SecondGroup()})
            EXPECT_EQ(group->GetTab()->IsTabsAtTop(), documentsOnTop);
        for (int id : {PanelFileList, PanelTextClip})
            EXPECT_EQ(frame->Panels().GetDockerByID(id)->GetContainer()->IsTabsAtTop(), verticalOnTop) << id;
        for (int id : {PanelFindResult, PanelBookmarkList})
            EXPECT_EQ(frame->Panels().GetDockerByID(id)->GetContainer()->IsTabsAtTop(), horizontalOnTop) << id;
        const auto position = [](bool onTop) { return onTop ? QTabWidget::North : QTabWidget::South; };
        EXPECT_EQ(frame->tabPosition(Qt::RightDockWidgetArea), position(verticalOnTop));
        EXPECT_EQ(frame->tabPosition(Qt::BottomDockWidgetArea), position(horizontalOnTop));
    };
    // The vertical docks get the opposite of the other two settings in both passes, so a strip
    // that followed the wrong one of them would be noticed.
    for (bool on : {true, false}) {
        settings.fileTabOnTop = on;
        settings.vDockTabOnTop = !on;
        settings.hDockTabOnTop = on;
        SetUp();
        for (const char* step : {"new", "new", "v"})
            Run(QString::fromLatin1(step));
        check(on, !on, on);
        settings.fileTabOnTop = !on;
        settings.vDockTabOnTop = on;
        settings.hDockTabOnTop = !on;
        // All three settings are now reversed while the window is running, so this call has to
        // move strips that already exist, in both groups and in the docks.
        frame->ApplyTabPositions();
        check(!on, on, !on);
        TearDown();
    }
}

} // namespace
