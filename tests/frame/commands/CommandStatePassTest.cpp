// The idle pass's command states: a pass that finds nothing changed leaves them, and each change it reads
// still reaches the commands that follow it.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/CommandRouter.h"
#include "tests/frame/EmptyFrameTest.h"

#include <functional>
#include <vector>

namespace {

using namespace CommandId;

class CommandStatePass : public EmptyFrameTest {
protected:
    // Runs a full pass before reading the action, so every call is also one more pass over the
    // current state.
    bool Enabled(int id)
    {
        frame->UpdateCommandStates();
        return frame->GetCommandAction(id)->isEnabled();
    }
};

TEST_F(CommandStatePass, EachChangeItReadsReachesTheCommands)
{
    frame->NewFile();
    CTextEditView& view = *frame->GetActiveTextView();
    struct Step {
        const char* what;
        std::function<void()> change;
        int id;
        bool enabled;
    };
    // The steps share one document and build on each other, so their order matters: the selection
    // needs the typed text, and the undo needs the edit. The step that switches Cut off by hand
    // changes nothing in the document, yet the next pass must switch it on again because the
    // selection still stands.
    const std::vector<Step> steps = {
        {"nothing selected", [] {}, Cut, false},
        {"text typed", [&] { view.Calls().ReplaceSel("two words"); }, Undo, true},
        {"the same pass again", [] {}, Undo, true},
        {"a selection", [&] { view.Calls().SetSel(0, 3); }, Cut, true},
        {"set by hand in between", [&] { frame->EnableCommand(Cut, false); }, Cut, true},
        {"the selection gone", [&] { view.Calls().SetSel(2, 2); }, Copy, false},
        {"undone to the start", [&] { view.Calls().Undo(); }, Undo, false},
        {"the document modified", [&] { frame->GetActiveDocument()->SetModified(true); }, SaveAll, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Enabled(step.id), step.enabled) << step.what;
    }
}

TEST_F(CommandStatePass, AHandlerTakenAwayDisablesItsCommand)
{
    constexpr int kScriptItem = 42001;
    frame->Router().SetScriptCommand(kScriptItem, [] {});
    const QAction* action = frame->Actions().Action(kScriptItem);
    EXPECT_TRUE(Enabled(kScriptItem));
    frame->Router().RemoveScriptCommand(kScriptItem);
    EXPECT_FALSE(Enabled(kScriptItem));
    // The same action object must survive the loss of its handler, disabled but not replaced, so
    // pointers to it held elsewhere stay valid.
    EXPECT_EQ(frame->GetCommandAction(kScriptItem), action);
}

TEST_F(CommandStatePass, AHandlerRegisteredAfterItsActionEnablesItUnlessItWasAskedOff)
{
    constexpr int kLateCommand = 42002;
    frame->Actions().Action(kLateCommand);
    EXPECT_FALSE(Enabled(kLateCommand));
    frame->Router().SetHandler(kLateCommand, [](int) { return 1; });
    EXPECT_TRUE(Enabled(kLateCommand));
    frame->EnableCommand(kLateCommand, false);
    frame->Router().SetHandler(kLateCommand, [](int) { return 2; });
    // A request to be off outlasts both the pass and a newly set handler. Without such a request,
    // the handler's arrival alone was enough to enable the command.
    EXPECT_FALSE(Enabled(kLateCommand));
}

} // namespace
