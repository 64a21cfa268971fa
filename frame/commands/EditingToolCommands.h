// The handlers of HTML export and copy, printing, go to line, insert numbers and sort lines.
#pragma once

class CommandRouter;
class IFrameHost;

void RegisterEditingToolHandlers(IFrameHost& frame, CommandRouter& router);
