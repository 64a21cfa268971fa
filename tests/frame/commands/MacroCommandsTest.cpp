// The Macro menu: saving names macros into the menu, the 31st is refused, a recording stops where it began.
#include "controls/InputDialog.h"
#include "core/document/Document.h"
#include "core/settings/AppSettings.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/CurrentSettings.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/MacroCommands.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/SciMessageTables.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the macro commands with a menu bar, actions and a router of the test's own, without a main
// window. Commands go in through the router or directly to the commands object; the results are
// read from the Macro menu, the recorder and the global Settings, whose macros are cleared before
// and after each test so none leaks into the next. The host asks for target at each call, so a
// test changes the active view by assigning it. Tests that play macros also put a RoutingFrame in
// place as the IMainFrame service.
class MacroCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings->savedMacros.clear();
        BuildSciMessageTables();
        macroMenu = bar.addMenu(QStringLiteral("&Macro"));
        // This entry belongs to the menu itself, and rebuilding the menu must leave it in place.
        macroMenu->addAction(actions.Action(40176));
        // Creates the action ahead of time, so that its enabled state can be checked after a save.
        actions.Action(40178);
        const std::pair<CTextEditView*, CDocument*> pairs[] = {{&viewA, &doc}, {&viewB, &docB}};
        for (const auto& [view, viewDoc] : pairs) {
            view->Create();
            view->resize(400, 300);
            view->SetDocument(viewDoc);
            viewDoc->SetTextView(0, view);
        }
        commands.Register(router);
    }
    void TearDown() override { Settings->savedMacros.clear(); }

    // Answers the next name prompt with the text, or cancels it.
    void AnswerPrompt(std::optional<QString> name)
    {
        // Call this before the command that prompts: the modal dialog holds up its caller, so the
        // answer has to be waiting already.
        UiWait::When([] { return qobject_cast<CInputDialog*>(QApplication::activeModalWidget()) != nullptr; },
                     [name] {
                         auto* dialog = qobject_cast<CInputDialog*>(QApplication::activeModalWidget());
                         if (name) {
                             dialog->GetEdit()->setText(*name);
                             dialog->DispatchCommand(Win32xx::IDOK);
                         } else {
                             dialog->DispatchCommand(Win32xx::IDCANCEL);
                         }
                     });
    }
    // Writes each entry as its text, a colon and the id kept in its data, such as One:50350, and a
    // separator as a dash, so a whole menu compares as one list.
    QStringList MenuEntries() const
    {
        QStringList entries;
        for (QAction* item : macroMenu->actions())
            entries << (item->isSeparator() ? QStringLiteral("-") : item->text() + u':' + item->data().toString());
        return entries;
    }

    QMenuBar bar;
    QMenu* macroMenu = nullptr;
    CommandActions actions{[](int) {}, [](int) { return true; }};
    CommandRouter router;
    CDocument doc{DocSaved, QString(), true};
    CDocument docB{DocSaved, QString(), true};
    CTextEditView viewA;
    CTextEditView viewB;
    CTextEditView* target = &viewA;
    // Declared last because it is given pointers to bar and actions: members are destroyed in
    // reverse order, so it goes before them.
    MacroCommands commands{MacroCommandHost{nullptr, &bar, &actions, [this] { return target; }, [this] { return &doc; }}};
};

TEST_F(MacroCommandsTest, SavingAddsNamedItemsFromTheTopIdAndACancelChangesNothing)
{
    // The step is put straight into the recorder, which spares the test a real recording. The
    // three saves below all work from it.
    commands.Recorder().Recorded().AddStep(MacroStep{2170, {}, {}, "x", 0, 3});
    const struct {
        std::optional<QString> answer;
        QStringList entries;
    } steps[] = {
        {QStringLiteral("One"), {QStringLiteral("Start Recording:40176"), QStringLiteral("-"), QStringLiteral("One:50350")}},
        {std::nullopt, {QStringLiteral("Start Recording:40176"), QStringLiteral("-"), QStringLiteral("One:50350")}},
        {QStringLiteral("Two"),
         {QStringLiteral("Start Recording:40176"), QStringLiteral("-"), QStringLiteral("One:50350"), QStringLiteral("Two:50349")}},
    };
    // Ids are handed out downwards: One gets 50350 and Two gets 50349. The cancelled prompt
    // between them uses up no id and leaves the menu as it was.
    for (const auto& step : steps) {
        AnswerPrompt(step.answer);
        commands.SaveRecorded();
        EXPECT_EQ(MenuEntries(), step.entries);
        EXPECT_FALSE(actions.Action(40178)->isEnabled());
    }
    ASSERT_EQ(Settings->savedMacros.size(), 2u);
    // Two still has the step, so saving One did not empty the recording.
    EXPECT_EQ(Settings->savedMacros[1].steps.size(), 1u);
    Settings->savedMacros.clear();
    commands.RebuildMacroMenu();
    // With no saved macros left, the separator goes as well.
    EXPECT_EQ(MenuEntries(), QStringList{QStringLiteral("Start Recording:40176")});
}

TEST_F(MacroCommandsTest, AnAmpersandInANameIsShownAsTyped)
{
    commands.Recorder().Recorded().AddStep(MacroStep{2170, {}, {}, "x", 0, 3});
    // Has both a single and a doubled ampersand, so an escape that skips pairs already doubled
    // would lose one of them in the drawn caption.
    AnswerPrompt(QStringLiteral("R&D && more"));
    commands.SaveRecorded();
    ASSERT_FALSE(macroMenu->actions().isEmpty());
    // The caption drawn: what is left once the mnemonic marks are taken out.
    EXPECT_EQ(macroMenu->actions().back()->iconText(), QStringLiteral("R&D && more"));
}

TEST_F(MacroCommandsTest, AThirtyFirstMacroIsRefused)
{
    // 50321 to 50350 are 30 ids, counted up to the one that the first saved macro gets.
    for (int id = 50321; id <= 50350; ++id)
        Settings->savedMacros.push_back(MacroInfo{QStringLiteral("m"), id, {}});
    TestSupport::MessageCapture messages;
    // No answer is set up for a prompt, so the refusal has to come before a name is asked for.
    commands.SaveRecorded();
    EXPECT_EQ(Settings->savedMacros.size(), 30u);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().at(0).contains(QStringLiteral("No more macros"))) << messages.Texts().at(0).toStdString();
}

TEST_F(MacroCommandsTest, StoppingFromAnotherViewStopsTheRecordingView)
{
    router.Route(40176);
    // The recording began while viewA was the target. From here on the host names viewB, yet the
    // keys still go to viewA.
    target = &viewB;
    QTest::keyClicks(&viewA, QStringLiteral("ab"));
    router.Route(40177);
    // Typed after the stop, so these must add no steps: the two recorded ones are a and b.
    QTest::keyClicks(&viewA, QStringLiteral("cd"));
    EXPECT_FALSE(commands.Recorder().IsRecording());
    ASSERT_EQ(commands.Recorder().Recorded().steps.size(), 2u);
    EXPECT_EQ(commands.Recorder().Recorded().steps[1].lParam, "b");
}

// The main window as a playing macro reaches it: the active view and the command routing.
class RoutingFrame : public NullMainFrame {
public:
    RoutingFrame(CommandRouter& router, CTextEditView& view) : m_router(router), m_view(view) {}
    CTextEditView* GetActiveTextView() override { return &m_view; }
    void SendCommand(int id) override { m_router.Route(static_cast<unsigned>(id)); }

private:
    CommandRouter& m_router;
    CTextEditView& m_view;
};

TEST_F(MacroCommandsTest, RunMacroMultipleTimesAskedForByAPlayingMacroOpensNothing)
{
    RoutingFrame frame(router, viewA);
    // Playback finds the view and the command routing through this service.
    ServiceScope<IMainFrame> frameScope(frame);
    int dialogs = 0;
    QTimer closer;
    // Counts and closes any modal dialog. Without it a dialog that opens would hold the test up
    // for good.
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    closer.start(5);
    MacroInfo macro;
    // The macro itself asks for the command that opens the run dialog; the step after it types x.
    macro.AddStep(MacroStep{4001, {}, "40179", {}, 1, 0});
    macro.AddStep(MacroStep{2170, {}, {}, "x", 0, 3});
    Macros::Run(macro);
    EXPECT_EQ(dialogs, 0);
    // The x shows that playback went on past the refused step, and a single one that the macro ran
    // once.
    EXPECT_EQ(QByteArray(viewA.Calls().CharacterPointer()), QByteArray("x"));
    // Outside a macro the command opens the dialog.
    router.Route(40179);
    // This also proves that the timer does catch the dialog, so the count of 0 above means
    // something.
    EXPECT_EQ(dialogs, 1);
}

// A command step runs only while its command is enabled, as the menu offers it: a disabled one is refused
// with a log line, and the steps after it play.
TEST_F(MacroCommandsTest, ACommandStepRunsOnlyWhileItsCommandIsEnabled)
{
    struct ActionFrame : RoutingFrame {
        ActionFrame(CommandRouter& router, CTextEditView& view, CommandActions& actions) : RoutingFrame(router, view), m_actions(actions) {}
        // Gives playback the command's own action, from which it can tell whether the command is
        // enabled.
        QAction* GetCommandAction(int id) override { return m_actions.Find(id); }
        CommandActions& m_actions;
    } frame(router, viewA, actions);
    ServiceScope<IMainFrame> frameScope(frame);
    constexpr int kCommand = 40166;
    int runs = 0;
    router.SetHandler(kCommand, [&runs](int) {
        ++runs;
        return 1;
    });
    // The action has to exist before the loop, so that Find has one to return.
    actions.Action(kCommand);
    MacroInfo macro;
    macro.AddStep(MacroStep{4001, {}, std::to_string(kCommand), {}, 1, 0});
    macro.AddStep(MacroStep{2170, {}, {}, "x", 0, 3});
    for (const bool enabled : {false, true}) {
        actions.EnableCommand(kCommand, enabled);
        Macros::Run(macro);
        // The count runs on over both rounds: it stays 0 while the command is disabled and becomes
        // 1 in the second. The x is typed in both, hence xx at the end.
        EXPECT_EQ(runs, enabled ? 1 : 0);
    }
    EXPECT_EQ(QByteArray(viewA.Calls().CharacterPointer()), QByteArray("xx"));
}

} // namespace
