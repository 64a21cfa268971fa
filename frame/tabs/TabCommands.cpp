// The tab groups' command handlers.
#include "frame/tabs/TabCommands.h"

#include "core/ids/CommandIds.h"
#include "frame/commands/CommandRouter.h"
#include "frame/tabs/TabGroupArea.h"

// Binds the five tab-group commands to methods of TabGroupArea. The small adapter drops the int
// that the router passes and returns the method's result. The handlers hold the area by reference,
// so it must live as long as they can be called.
void RegisterTabCommands(CommandRouter& router, TabGroupArea& groups)
{
    using namespace CommandId;
    const auto on = [&router](int id, std::function<int()> handler) {
        router.SetHandler(id, [handler = std::move(handler)](int) { return handler(); });
    };
    on(NextWindow, [&groups] { return groups.SwitchTab(true); });
    on(PreviousWindow, [&groups] { return groups.SwitchTab(false); });
    on(MoveToVerticalTabGroup, [&groups] { return groups.MoveToOtherTabGroup(true); });
    on(MoveToHorizontalTabGroup, [&groups] { return groups.MoveToOtherTabGroup(false); });
    on(RotateTabGroup, [&groups] { return groups.RotateTabGroup(); });
}
