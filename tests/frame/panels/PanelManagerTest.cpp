// Panels: placement rules, the default layout, lock and reset, find-result windows and notifications.
#include "frame/panels/PanelManager.h"
#include "frame/panels/PanelTable.h"

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "tests/support/UiWait.h"

#include <QMainWindow>
#include <QTextEdit>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// One entry for each OnPanelNotify call, appended in order of delivery to a vector that all
// dockers of a test share. That lets a test check who heard a code, in which order and on which
// thread.
struct HeardNotification {
    int panel;
    int code;
    sptr_t first;
    bool onUiThread;
};

// A docker that records what it hears.
class RecordingDocker : public CMyDocker {
public:
    // The id must be one that FindPanelInfo knows, since its caption is read directly.
    RecordingDocker(int id, std::vector<HeardNotification>& heard) : m_id(id), m_heard(heard)
    {
        const PanelInfo* info = FindPanelInfo(id);
        m_container.SetTabText(QString::fromUtf8(info->caption));
        m_container.SetDockCaption(QString::fromUtf8(info->caption));
        // The page goes into the container and the container into the docker before Create, so the
        // docker is created with its view in place.
        m_container.SetView(&m_page);
        SetView(m_container);
        Create();
    }
    void OnPanelNotify(const PanelNotification& record) override
    {
        // The thread is noted at delivery, not at sending, which is how the worker test below sees
        // that a call has changed threads.
        m_heard.push_back({m_id, record.code, record.first, QThread::currentThread() == qApp->thread()});
    }

private:
    int m_id;
    std::vector<HeardNotification>& m_heard;
    // Members are destroyed in reverse order, m_page before m_container. A Qt widget that dies
    // first takes itself off its parent, so the parent does not delete it a second time.
    CMyDockContainer m_container;
    QWidget m_page;
};

// Runs PanelManager on a plain QMainWindow with recording dockers, so placement and notifications
// are tested without the real panels.
class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.resize(1200, 900);
        // The main window takes ownership of the editor.
        frame.setCentralWidget(new QTextEdit);
        frame.show();
    }
    int Size(int id) { return panels.DockSize(panels.GetDockerByID(id)); }
    QString TabText(int id) { return panels.GetDockerByID(id)->GetContainer()->GetTabText(); }

    // Declared first and so destroyed last: every RecordingDocker keeps a reference to it.
    std::vector<HeardNotification> heard;
    QMainWindow frame;
    // The manager calls this factory whenever it needs a panel's docker, and each call gives a new
    // one.
    PanelManager panels{&frame, [this](int id) { return new RecordingDocker(id, heard); }};
};

TEST_F(Panels, NewPanelsJoinTheGroupOnTheirSide)
{
    EXPECT_EQ(panels.GetDockerByID(PanelOutput), nullptr);
    panels.ShowPanel(PanelOutput);  // nothing at the bottom: docked alone
    CMyDocker* output = panels.GetDockerByID(PanelOutput);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(frame.dockWidgetArea(output), Qt::BottomDockWidgetArea);
    // A panel that is alone is its own ancestor. The tests below recognise a group by comparing
    // ancestors with this first docker.
    EXPECT_EQ(panels.DockAncestor(output), output);
    // The dock gets its size while events are processed, so it is polled rather than read once.
    EXPECT_TRUE(UiWait::Until([&] { return Size(PanelOutput) == 251; })) << Size(PanelOutput);

    panels.ShowPanel(PanelBookmarkList);  // joins the bottom group
    EXPECT_EQ(panels.DockAncestor(panels.GetDockerByID(PanelBookmarkList)), output);
    panels.ShowPanel(PanelTextClip);      // left: a group of its own
    CMyDocker* clip = panels.GetDockerByID(PanelTextClip);
    EXPECT_EQ(frame.dockWidgetArea(clip), Qt::LeftDockWidgetArea);
    EXPECT_EQ(panels.DockAncestor(clip), clip);
    panels.ShowPanel(PanelFileList);
    // The first panel shown on a side heads the group there: File List joins Text Clip here,
    // though it is the head in the default layout.
    EXPECT_EQ(panels.DockAncestor(panels.GetDockerByID(PanelFileList)), clip);
    EXPECT_EQ(panels.ExistingPanels(), (std::set<int>{PanelFileList, PanelOutput, PanelBookmarkList, PanelTextClip}));

    // The caption's close button takes the active tab out of its group: that panel is gone, and showing
    // it again brings it back into the group.
    panels.ShowPanel(PanelBookmarkList);
    output->CloseActivePanel();
    EXPECT_EQ(panels.GetDockerByID(PanelBookmarkList), nullptr);
    EXPECT_FALSE(panels.ExistingPanels().contains(PanelBookmarkList));
    panels.ShowPanel(PanelBookmarkList);
    ASSERT_NE(panels.GetDockerByID(PanelBookmarkList), nullptr);
    EXPECT_EQ(panels.DockAncestor(panels.GetDockerByID(PanelBookmarkList)), output);

    EXPECT_EQ(panels.GetDockerByID(10), nullptr);
    EXPECT_EQ(panels.GetDockerByID(16), nullptr);
    // The fixture's factory never returns null, so this null has to come from PanelManager itself.
    EXPECT_EQ(panels.NewDockerFromID(10), nullptr);
}

TEST_F(Panels, DefaultLayoutLockAndReset)
{
    panels.CreateDefaultPanels();
    // The fixture gives its window no name, so this one was set by PanelManager.
    EXPECT_EQ(frame.objectName(), QStringLiteral("MainDockWindow"));
    EXPECT_EQ(panels.ExistingPanels(), (std::set<int>{1, 2, 3, 4, 5, 6, 11, 12, 13, 14}));
    CMyDocker* left = panels.FindDockerOnSide(Qt::LeftDockWidgetArea);
    CMyDocker* bottom = panels.FindDockerOnSide(Qt::BottomDockWidgetArea);
    EXPECT_EQ(left, panels.GetDockerByID(PanelFileList));
    EXPECT_EQ(bottom, panels.GetDockerByID(PanelFindResult));
    // With File List as head these make six panels on the left; the three below and Find Result
    // make four at the bottom, ten in all.
    for (int id : {2, 3, 4, 6, 14})
        EXPECT_EQ(panels.DockAncestor(panels.GetDockerByID(id)), left) << id;
    for (int id : {5, 11, 13})
        EXPECT_EQ(panels.DockAncestor(panels.GetDockerByID(id)), bottom) << id;

    EXPECT_FALSE(panels.IsPanelLayoutLocked());
    panels.LockPanelLayout(true);
    EXPECT_TRUE(panels.IsPanelLayoutLocked());
    // Without features the user can neither close, move nor float the docker.
    EXPECT_EQ(left->features(), QDockWidget::NoDockWidgetFeatures);
    // The reset replaces the dockers, so left and bottom must not be used after it; the checks
    // below ask the manager again.
    panels.ResetPanelLayout();  // the new panels are not locked
    EXPECT_FALSE(panels.IsPanelLayoutLocked());
    EXPECT_EQ(panels.ExistingPanels().size(), 10u);
}

TEST_F(Panels, ExtraFindResultWindowsAreNumberedAndDroppedAtClose)
{
    panels.NewFindResultWindow();  // none yet: the first one
    CMyDocker* first = panels.GetDockerByID(PanelFindResult);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TabText(PanelFindResult), QStringLiteral("Find Result"));
    QStringList texts;
    for (int i = 0; i < 3; ++i) {
        panels.NewFindResultWindow();
        // The id leads to the newest window, so the three passes read 1, 2 and 3, while the head
        // of the group remains the first window.
        texts << TabText(PanelFindResult);
        EXPECT_EQ(panels.DockAncestor(panels.GetDockerByID(PanelFindResult)), first);
    }
    EXPECT_EQ(texts, QStringList({"Find Result 1", "Find Result 2", "Find Result 3"}));
    panels.RemoveClosedDockers();
    // The group held four containers, the first window's and three extra ones. The head counts
    // itself, so 1 means that only the extras went.
    EXPECT_EQ(first->GetContainer()->GetAllContainers().size(), 1);
}

TEST_F(Panels, TheFirstFindResultWindowStandsForThePanelWhenTheExtraOnesGo)
{
    struct Case {
        const char* name;
        std::function<void(PanelManager&, CMyDocker* extra)> removeExtra;
    };
    const Case cases[] = {
        {"the extra window's tab closed",
         [](PanelManager& manager, CMyDocker* extra) {
             // CloseActivePanel closes the active tab, so the case only means something if the
             // extra window is in front.
             ASSERT_EQ(extra->GetContainer()->GetContainerParent()->GetActiveContainer(), extra->GetContainer());
             manager.DockAncestor(extra)->CloseActivePanel();
         }},
        {"the extra windows dropped at exit", [](PanelManager& manager, CMyDocker*) { manager.RemoveClosedDockers(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels.ResetPanelLayout();
        panels.ShowPanel(PanelFindResult);
        CMyDocker* first = panels.GetDockerByID(PanelFindResult);
        ASSERT_NE(first, nullptr);
        panels.NewFindResultWindow();
        CMyDocker* extra = panels.GetDockerByID(PanelFindResult);
        // Both windows have the id PanelFindResult, and the lookup gives the newer one while it
        // exists.
        ASSERT_NE(extra, first);
        c.removeExtra(panels, extra);
        // The next search's results, the View menu's mark and Show go to the window still there: no second
        // "Find Result" tab is made beside it.
        EXPECT_EQ(panels.GetDockerByID(PanelFindResult), first);
        heard.clear();
        // Notifying Find Result makes the panel when it is missing, so an unchanged docker and a
        // single record show that the first window was found and no other was made.
        panels.NotifyPanel(PanelFindResult, NotifyClearResults, 0, 0);
        EXPECT_EQ(panels.GetDockerByID(PanelFindResult), first);
        EXPECT_EQ(heard.size(), 1u);
        panels.ShowPanel(PanelFindResult);
        // Each comparison adds 0 or 1; a second Find Result window in the group would make it 2.
        int findResults = 0;
        for (const Win32xx::CDockContainer* container : panels.DockAncestor(first)->GetContainer()->GetAllContainers())
            findResults += PanelManager::PanelIdOf(qobject_cast<CMyDocker*>(container->GetDocker())) == PanelFindResult;
        EXPECT_EQ(findResults, 1);
    }
}

TEST_F(Panels, NotificationsReachThePanelsThatExist)
{
    panels.NotifyPanel(PanelCodeLibrary, NotifyRefresh, 0, 0);  // missing: nothing
    EXPECT_TRUE(heard.empty());

    panels.NotifyPanel(PanelFindResult, NotifyClearResults, 0, 0);  // 12 is made first
    ASSERT_NE(panels.GetDockerByID(PanelFindResult), nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, NotifyClearResults);

    panels.ShowPanel(PanelFtpExplorer);
    panels.ShowPanel(PanelFunctionList);
    heard.clear();
    panels.NotifyPanels(NotifyDocumentSaved, 5, 0);  // the FTP explorer first, then the function list
    // Find Result exists too, from the step above, but does not receive this code; otherwise there
    // would be three records.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].panel, PanelFtpExplorer);
    EXPECT_EQ(heard[1].panel, PanelFunctionList);

    heard.clear();
    std::thread worker([this] { panels.NotifyPanel(PanelFunctionList, NotifyViewPainted, 9, 0); });
    // Waiting runs the UI thread's event loop, which the worker's notification needs to be
    // delivered. Joining first would stop that loop, and heard is read in full only after the
    // worker has ended.
    EXPECT_TRUE(UiWait::Until([this] { return !heard.empty(); }));
    worker.join();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].onUiThread);
    EXPECT_EQ(heard[0].first, 9);

    heard.clear();
    // From here on notifications are dropped, whichever thread they come from.
    panels.SetClosing();
    panels.NotifyPanel(PanelFunctionList, NotifyViewPainted, 0, 0);
    std::thread late([this] { panels.NotifyPanel(PanelFunctionList, NotifyViewPainted, 0, 0); });
    // No events are processed during this join, so once closing is set a call from another thread
    // has to return without waiting for the UI thread.
    late.join();
    EXPECT_TRUE(heard.empty());
}

TEST(PanelTable, SidesCaptionsAndReceivers)
{
    for (int id = kFirstPanelId; id <= kLastPanelId; ++id) {
        // Checked in both directions: a valid id has a table entry, and an id in the range that is
        // no panel has none.
        EXPECT_EQ(FindPanelInfo(id) != nullptr, IsPanelId(id)) << id;
        const bool left = id == 1 || id == 2 || id == 3 || id == 4 || id == 6 || id == 14;
        // Ids in the range that are no panels count as bottom, the side given to everything
        // outside the left list.
        EXPECT_EQ(PanelSide(id), left ? Qt::LeftDockWidgetArea : Qt::BottomDockWidgetArea) << id;
    }
    for (int code = kFirstNotificationCode; code <= kLastNotificationCode; ++code)
        EXPECT_FALSE(NotificationReceivers(code).empty()) << code;
    // 49999 lies outside the range walked above, and an unknown code gives an empty list of
    // receivers.
    EXPECT_TRUE(NotificationReceivers(49999).empty());
}

} // namespace
