// The main window: its start, menus, hand-off position, title and status bar, drops, and shut-down.
#include "frame/MainFrame.h"

#include "controls/MyComboBox.h"
#include "controls/docking/MyDocker.h"
#include "core/document/Document.h"
#include "core/encoding/LineEnding.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandActions.h"
#include "frame/dialogs/SaveFileConfirmDlg.h"
#include "frame/panels/PanelManager.h"
#include "frame/statusbar/MyStatusBar.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"
#include "platform/TerminationSignal.h"

#include <QAction>
#include <QCloseEvent>
#include <QWindow>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace CommandId;

// Gives each test a temporary program folder, settings read from a copy of the shipped config.xml,
// and a main window that is built but not yet started. A test calls OnInitialUpdate itself, so it
// can change settings or the untitled-document switch first; some tests replace the window
// altogether. Members are destroyed in reverse order, so the window, the settings scope and the
// settings go before the folder they use.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped settings, so that closing has a file to write back.
        QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"), folder.FilePath(QStringLiteral("config.xml")));
        settings.LoadConfig();
        // The settings are in force before this point: settingsScope is a member, so it exists
        // before SetUp runs, and LoadConfig has filled the object it refers to.
        frame = std::make_unique<CMainFrame>();
        // Keeps the stored window layout inside the test's folder. It is set before
        // OnInitialUpdate, so the start reads this file, and the closing test looks for the layout
        // in the same one.
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override { frame.reset(); }

    // Writes the bytes as given and returns the full path, which tests compare with titles and
    // document paths. The line ends in the bytes matter: a sample with "\n" is later reported as
    // UNIX (LF).
    QString WriteSample(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.FilePath(name);
        TestSupport::WriteFile(path, bytes);
        return path;
    }
    int TabCount() { return frame->TabGroups().TabCount(); }
    // Reads the tab from the main group only, while TabCount asks the whole tab area. The index
    // counts from 0.
    QString TabText(int index) { return frame->TabGroups().MainGroup()->GetTab()->GetTabText(index); }

    TestSupport::TempAppFolder folder;
    AppSettings settings;
    SettingsScope settingsScope{settings};
    std::unique_ptr<CMainFrame> frame;
};

// Starts the window with nothing prepared beyond the fixture, so the values here are the defaults
// the other tests build on: one untitled document, ten panels and a caret at the very start.
TEST_F(Frame, StartsWithMenusPanelsUntitledDocumentAndStatus)
{
    frame->OnInitialUpdate();
    EXPECT_FALSE(frame->IsStarting());
    EXPECT_EQ(frame->menuBar()->actions().size(), 10);
    ASSERT_EQ(TabCount(), 1);
    EXPECT_EQ(TabText(0), QStringLiteral("Untitled_0.txt"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled_0.txt - Quilldex"));
    EXPECT_EQ(frame->Panels().ExistingPanels().size(), 10u);
    // Line and column are shown counting from 1 while the position counts from 0, so a caret at
    // the start of an empty document reads 1, 1 and 0.
    EXPECT_EQ(frame->GetStatusBar()->PartText(2), QStringLiteral("Ln: 1    Col: 1    Pos: 0    Selected: 0 Lines"));
    EXPECT_EQ(frame->GetStatusBar()->PartText(1), QStringLiteral("Text File"));
    // Commands with handlers follow the document; those without stay disabled.
    EXPECT_TRUE(frame->GetCommandAction(Close)->isEnabled());
    EXPECT_FALSE(frame->GetCommandAction(Save)->isEnabled());
    EXPECT_TRUE(frame->GetCommandAction(ShowOutput)->isChecked());
}

TEST_F(Frame, HandOffPositionReachesTheViewAndTheTitle)
{
    // No language is loaded here: a source file would count as unknown and open in hex.
    settings.hexModeForUnknown = false;
    // Has to come before OnInitialUpdate, which would otherwise open the untitled document; the
    // test needs a window with no tabs, whose title is the bare program name.
    frame->SetNewUntitledAtStart(false);
    frame->OnInitialUpdate();
    EXPECT_EQ(TabCount(), 0);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quilldex"));
    const QString path = WriteSample(QStringLiteral("a.cpp"), "int a;\nint bc;\nint d;\n");
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos{2, 5}));
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCurrentLine(), 1);
    EXPECT_EQ(view->GetCaretColumn(), 4);
    EXPECT_EQ(frame->windowTitle(), path + QStringLiteral(" - Quilldex"));
    // The status bar is refreshed by hand because the test does not wait for the idle pass.
    // Position 11 is the 7 bytes of "int a;\n" plus 4 columns into the second line.
    frame->UpdateStatusBar();
    EXPECT_EQ(frame->GetStatusBar()->PartText(2), QStringLiteral("Ln: 2    Col: 5    Pos: 11    Selected: 0 Lines"));
    EXPECT_EQ(frame->GetStatusBar()->PartText(3), QStringLiteral("UNIX (LF)"));

    // The same path again only activates its tab, at the new position.
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos{3, -1}));
    EXPECT_EQ(TabCount(), 1);
    EXPECT_EQ(view->GetCurrentLine(), 2);
}

// The number given to OnStatusPartClick is the same part index PartText takes: 2 is the caret
// position, 3 the line ends and 5 the insert mode.
TEST_F(Frame, StatusPartClicksActAtOnce)
{
    frame->OnInitialUpdate();
    CMyStatusBar* bar = frame->GetStatusBar();
    EXPECT_EQ(bar->PartText(5), QStringLiteral("INS"));
    frame->OnStatusPartClick(5);
    EXPECT_EQ(bar->PartText(5), QStringLiteral("OVR"));  // without waiting for the idle pass
    frame->OnStatusPartClick(5);
    EXPECT_EQ(bar->PartText(5), QStringLiteral("INS"));

    int goToLine = 0;
    // A counter takes the place of the command's handler, so the click on the position part can be
    // seen to issue GoToLine exactly once without the real command running.
    frame->Router().SetHandler(GoToLine, [&goToLine](int) { return ++goToLine; });
    frame->OnStatusPartClick(2);
    EXPECT_EQ(goToLine, 1);

    // A new document has the new-document line ends, LF as shipped; the menu offers the other two.
    QStringList offered;
    bool lfChecked = false;
    // The answer to the menu is arranged before the click, because the click returns only after a
    // choice has been made; the checks right below it rely on that.
    UiWait::OnPopup([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            offered << action->text();
        // Index 1 is the LF entry, which must carry the check mark as the document's current mode.
        // Index 0, CRLF, is then chosen, so the choice really changes something that can be
        // observed.
        lfChecked = menu->actions().at(1)->isChecked();
        menu->setActiveAction(menu->actions().at(0));
        UiWait::SendKey(menu, Qt::Key_Return);
    });
    frame->OnStatusPartClick(3);
    EXPECT_EQ(offered, QStringList({"WIN(CRLF)", "UNIX(LF)", "MAC(CR)"}));
    EXPECT_TRUE(lfChecked);
    EXPECT_EQ(frame->GetActiveDocument()->GetEolMode(), EolCrLf);
    EXPECT_EQ(bar->PartText(3), QStringLiteral("WIN (CRLF)"));
}

// Sends the event a real right click would produce and picks an entry with the keyboard, which
// covers the whole way from the view through the main window's menu to the command and back to the
// view.
TEST_F(Frame, RightClickInATextViewShowsItsMenuAndRunsTheChoice)
{
    ServiceScope<IMainFrame> asFrame(*frame);  // views reach the main window through the service
    frame->OnInitialUpdate();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    view->SetText(QStringLiteral("some text"));
    QStringList offered;
    UiWait::OnPopup([&offered](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            offered << action->text();
            // The action's data holds the command id, so the entry is found by what it runs; its
            // text is checked separately below.
            if (action->data().toInt() == SelectAll)
                menu->setActiveAction(action);
        }
        UiWait::SendKey(menu, Qt::Key_Return);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    // Goes to the viewport, the child widget of a scroll area that receives the mouse and context
    // menu events, and returns after the menu has been answered.
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_TRUE(offered.contains(QStringLiteral("Select All"))) << offered.join(u'|').toStdString();
    // "some text" is 9 bytes long, so a selection that ends at 9 reaches the end of the text,
    // which shows that Select All ran.
    EXPECT_EQ(view->SendEditor(QsciScintillaBase::SCI_GETSELECTIONEND), 9);
}

// Triggers the actions themselves, as menus do, and checks what happens with a built-in handler,
// with an id that has no handler and with a script placed over a built-in command.
TEST_F(Frame, CommandsRouteThroughTheSharedActions)
{
    frame->OnInitialUpdate();
    frame->GetCommandAction(New)->trigger();
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(TabText(1), QStringLiteral("Untitled_1.txt"));
    frame->GetCommandAction(Close)->trigger();
    EXPECT_EQ(TabCount(), 1);
    EXPECT_EQ(frame->OnCommand(50000), 1);  // no handler: nothing happens

    int scriptRuns = 0;
    // The script replaces the built-in Close instead of running in addition to it: one run is
    // counted and the tab is still there afterwards.
    frame->Router().SetScriptCommand(Close, [&scriptRuns] { ++scriptRuns; });
    frame->GetCommandAction(Close)->trigger();
    EXPECT_EQ(scriptRuns, 1);
    EXPECT_EQ(TabCount(), 1);

    frame->GetCommandAction(LockPanelLayout)->trigger();
    // The check mark is brought up to date by UpdateCommandStates, so it is called before each
    // look at isChecked. The reset that follows must also release the lock set here.
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->GetCommandAction(LockPanelLayout)->isChecked());
    frame->GetCommandAction(ResetPanelLayout)->trigger();
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->GetCommandAction(LockPanelLayout)->isChecked());
}

// Goes through both values of the setting with a new window each time. The setting is changed
// before the window is made, so a window sees a single value throughout its life.
TEST_F(Frame, DialogControlsGetTheirTipsThroughTheFrameWhileTheSettingAllowsIt)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        settings.showCtrlTooltip = allowed;
        frame = std::make_unique<CMainFrame>();
        QWidget dialog;
        auto* edit = new QLineEdit(&dialog);
        // Gives the edit the id by which AddControlToolTip finds it among the dialog's children.
        // The edit belongs to the dialog and is destroyed with it at the end of the pass.
        Win32xx::SetDlgCtrlID(edit, 1001);
        frame->AddControlToolTip(&dialog, 1001, QStringLiteral("Text to find"));
        frame->AddControlToolTip(&dialog, 1001, QStringLiteral("Second text"));  // the first stays
        // An id that no child has must be ignored; the next line shows that the edit's own tip is
        // unaffected by it.
        frame->AddControlToolTip(&dialog, 1002, QStringLiteral("No such control"));
        EXPECT_EQ(edit->toolTip(), allowed ? QStringLiteral("Text to find") : QString());
        // Also run in the pass where no tip was set, so removing an absent tip must be harmless.
        frame->RemoveControlToolTip(&dialog, 1001);
        EXPECT_EQ(edit->toolTip(), QString());
    }
}

TEST_F(Frame, TheHelpMenuEndsWithTheDebugReplayOnlyInDebugMode)
{
    // DebugMode is a global that outlives the test's window, so its value is remembered here and
    // put back after the loop.
    const bool previous = DebugMode;
    for (const bool debug : {false, true}) {
        DebugMode = debug;
        // The window is built after DebugMode is set, since the Help menu is examined straight
        // after construction, without OnInitialUpdate.
        frame = std::make_unique<CMainFrame>();
        QMenu* help = nullptr;
        for (QAction* item : frame->menuBar()->actions()) {
            if (item->text() == QStringLiteral("&Help"))
                help = item->menu();
        }
        ASSERT_NE(help, nullptr);
        const QAction* last = help->actions().constLast();
        // Compares two truth values, so each pass checks one direction: in debug mode the last
        // entry must be the replay command, otherwise it must not be.
        EXPECT_EQ(last->data().toInt() == DebugReplay, debug);
        EXPECT_EQ(last->text() == QStringLiteral("Debug"), debug);
    }
    DebugMode = previous;
}

// Files dragged onto the text view, where a user drops them, open as tabs; only local ones, and no
// address becomes text. Plain text dragged there is still the view's to insert.
TEST_F(Frame, OnlyLocalFilesDroppedOnTheTextViewOpen)
{
    frame->OnInitialUpdate();
    // The window gets a real size and is shown, because the drop point below is worked out from
    // the width of the viewport.
    frame->resize(800, 600);
    frame->show();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    const QString path = WriteSample(QStringLiteral("dropped.txt"), "text\n");
    // Plays a drag as Qt delivers it, an enter event followed by the drop, both to the viewport,
    // and returns whether the drop was accepted. The events only point to the data, which the
    // caller keeps alive during the call.
    const auto dragOnto = [](CTextEditView* target, const QMimeData& data) {
        const QPointF at(target->viewport()->width() / 2, 5);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &drop);
        return drop.isAccepted();
    };
    QMimeData files;
    // The remote address comes first on purpose: with only the local file opened, there are two
    // tabs and the one at index 1 is that file.
    files.setUrls({QUrl(QStringLiteral("https://example.invalid/remote.txt")), QUrl::fromLocalFile(path)});
    EXPECT_TRUE(dragOnto(view, files));
    ASSERT_EQ(TabCount(), 2);
    EXPECT_EQ(frame->GetTabbedDocuments().at(1)->GetPathName(), path);
    // The view the files were dropped on is still empty, so neither address was inserted as text.
    EXPECT_EQ(view->Calls().Length(), 0);

    CTextEditView* opened = frame->GetActiveTextView();
    ASSERT_NE(opened, view);
    QMimeData text;
    text.setText(QStringLiteral("dragged words"));
    EXPECT_TRUE(dragOnto(opened, text));
    // The file's "text\n" has 5 bytes and "dragged words" has 13, which makes 18: the words were
    // added to the text and replaced nothing.
    EXPECT_EQ(opened->Calls().Length(), 18);
    EXPECT_EQ(TabCount(), 2);
}

// Closes the window, looks at what was stored, then builds a second window on the same files to
// show that the stored layout can be read back.
TEST_F(Frame, ClosingWritesTheSettingsAndTheLayoutAndDropsLateNotifications)
{
    frame->OnInitialUpdate();
    frame->Panels().ShowPanel(PanelOutput);
    frame->Panels().NewFindResultWindow();
    const QString config = folder.FilePath(QStringLiteral("config.xml"));
    // The copy made in SetUp is deleted, so a config.xml found after the close can only have been
    // written by it.
    QFile::remove(config);
    ASSERT_TRUE(frame->close());
    EXPECT_TRUE(frame->IsClosing());
    EXPECT_TRUE(QFile::exists(config));
    EXPECT_EQ(TabCount(), 0);

    // The window is closed but the object still exists, so a notification can still arrive; it
    // must not create a panel at this stage.
    frame->NotifyPanel(PanelFindResult, NotifyClearResults, nullptr, 0);  // dropped: nothing is made
    const QSettings registry(folder.FilePath(QStringLiteral("registry.ini")), QSettings::IniFormat);
    // Two groups; the extra find-result window is not kept.
    EXPECT_EQ(registry.value(QStringLiteral("Dock Windows/Panels")).toStringList(),
              QStringList({"1,3,2,4,6,14", "12,11,5,13"}));

    // The next start comes back with the stored layout.
    frame = std::make_unique<CMainFrame>();
    frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
    frame->OnInitialUpdate();
    EXPECT_EQ(frame->Panels().ExistingPanels().size(), 10u);
    // The same two groups as in the stored strings, six panels and four, which add up to the ten
    // counted above.
    EXPECT_EQ(frame->Panels().PanelGroups(), (std::vector<std::vector<int>>{{1, 3, 2, 4, 6, 14}, {12, 11, 5, 13}}));
}

TEST_F(Frame, ClosingKeepsWhatWasTypedIntoAHistoryBox)
{
    frame->OnInitialUpdate();
    auto* box = new CMyComboBox(CMyComboBox::HistoryCompletion, frame.get());
    box->Create();
    // The box works on the settings' own list, so what it holds can reach config.xml when the
    // settings are saved.
    box->SetHistory(&settings.searchHistory.findStrings);
    box->AddHistoryItem(QStringLiteral("typed before closing"), 0);
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(settings.searchHistory.findStrings.value(0), QStringLiteral("typed before closing"));
    // Finding the text in the file as well shows that the box's entry reached the settings before
    // they were written, not only afterwards.
    EXPECT_TRUE(TestSupport::ReadFile(folder.FilePath(QStringLiteral("config.xml"))).contains("typed before closing"));
}

TEST_F(Frame, CancelOnTheExitDialogKeepsTheDocumentsAndSaveNoneStillWritesTheSettings)
{
    frame->OnInitialUpdate();
    frame->GetActiveTextView()->SetText(QStringLiteral("unsaved"));
    frame->GetActiveDocument()->SetModified(true);
    // Arranges the answer first and closes second, since close does not return until the question
    // is answered. Returns what close reports: false when the window stays open.
    const auto closeAnswering = [this](int command) {
        UiWait::When([] { return qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget()) != nullptr; },
                     [command] { qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget())->DispatchCommand(command); });
        return frame->close();
    };
    const QString config = folder.FilePath(QStringLiteral("config.xml"));
    QFile::remove(config);
    EXPECT_FALSE(closeAnswering(Win32xx::IDCANCEL));
    EXPECT_EQ(TabCount(), 1);
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
    // A cancelled close must leave no trace: the file deleted above has not been written again.
    EXPECT_FALSE(QFile::exists(config));

    EXPECT_TRUE(closeAnswering(CSaveFileConfirmDlg::kSaveNoneId));
    EXPECT_TRUE(QFile::exists(config));
}

// A request of the window system to close the window while the question about unsaved documents is open
// (the close button clicked again) is refused, whichever road opened the question; the answer decides.
TEST_F(Frame, ACloseRequestWhileTheExitQuestionIsOpenWaitsForTheAnswer)
{
    frame->OnInitialUpdate();
    frame->show();
    // The native window exists only after show; the close request below is sent to it.
    ASSERT_NE(frame->windowHandle(), nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> roads{
        {"File > Exit", [this] { frame->OnCommand(Exit); }},
        {"a close asked again after a wait", [this] { frame->close(); }},
    };
    for (const auto& [road, ask] : roads) {
        SCOPED_TRACE(road);
        frame->GetActiveTextView()->SetText(QStringLiteral("unsaved"));
        frame->GetActiveDocument()->SetModified(true);
        bool refused = false;
        UiWait::When([] { return qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget()) != nullptr; },
                     [this, &refused] {
                         // Sent to the native window, as a request of the window system arrives,
                         // instead of calling close on the frame. It runs while the question's own
                         // event loop is waiting inside ask().
                         QCloseEvent again;
                         QCoreApplication::sendEvent(frame->windowHandle(), &again);
                         // Refused means all of it: the event was not accepted, the window is
                         // still visible with its native window, and the question is still open.
                         refused = !again.isAccepted() && frame->isVisible() && frame->windowHandle() != nullptr
                                   && qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget()) != nullptr;
                         // Answers only if the question is still there. Cancel keeps the window
                         // and the document, which the next road needs.
                         if (auto* dialog = qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget()))
                             dialog->DispatchCommand(Win32xx::IDCANCEL);
                     });
        ask();
        EXPECT_TRUE(refused);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(TabCount(), 1);
        EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
    }
}

// A termination signal (a shutdown, `kill`, a closed terminal) no longer ends the process with the edits:
// it closes the window as the close button does, asking about the unsaved documents. One that comes while
// that question is open is refused; after Cancel the next one asks again, and Save None ends.
TEST_F(Frame, ATerminationSignalAsksAboutUnsavedDocumentsAndOneWhileTheQuestionIsOpenIsRefused)
{
    frame->OnInitialUpdate();
    frame->show();
    int requests = 0;
    // The handler counts the requests before it passes them on, so the test can tell that the
    // second signal was handled even though it has no visible effect.
    ASSERT_TRUE(Platform::WatchTerminationSignals(frame.get(), [this, &requests] {
        ++requests;
        frame->CloseOnRequestFromOutside();
    }));
    frame->GetActiveTextView()->SetText(QStringLiteral("unsaved"));
    frame->GetActiveDocument()->SetModified(true);
    const auto question = [] { return qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget()); };
    // The order matters: Cancel leaves the window open for the second pass, while Save None closes
    // it. The cast gives both values the same type, as the braced list requires.
    for (const int answer : {static_cast<int>(Win32xx::IDCANCEL), CSaveFileConfirmDlg::kSaveNoneId}) {
        SCOPED_TRACE(answer);
        requests = 0;
        bool refused = false;
        // Arranged before the first signal. That one opens the question (requests is 1); the
        // second is raised while it is open (requests becomes 2), and only then is the question
        // answered. The inner wait is needed because the handler runs later, from the event loop,
        // not inside raise.
        UiWait::When([&] { return question() != nullptr; }, [&] {
            ::raise(SIGTERM);
            UiWait::When([&] { return requests == 2; }, [&] {
                refused = question() != nullptr && frame->isVisible();
                question()->DispatchCommand(answer);
            });
        });
        ::raise(SIGTERM);
        // Waits for both requests and for the question to be gone, since raise returns before the
        // window has dealt with the signal.
        ASSERT_TRUE(UiWait::Until([&] { return requests == 2 && question() == nullptr; }));
        EXPECT_TRUE(refused);
        EXPECT_EQ(frame->isVisible(), answer == Win32xx::IDCANCEL);
        if (answer == Win32xx::IDCANCEL) {
            EXPECT_EQ(TabCount(), 1);
            EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
        }
    }
}

} // namespace
