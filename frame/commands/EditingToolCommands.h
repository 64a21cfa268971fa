// The handlers of HTML export and copy, printing, go to line, insert numbers and sort lines.
#pragma once

class CMainFrame;
class CommandRouter;

void RegisterEditingToolHandlers(CMainFrame& frame, CommandRouter& router);
