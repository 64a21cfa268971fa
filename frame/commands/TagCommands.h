// Go to Definition and Search Everything.
#pragma once

class CommandRouter;
class IFrameHost;

void RegisterTagCommands(IFrameHost& frame, CommandRouter& router);
