// The commands that act on the active document's file: its folder, its path on the clipboard, its
// summary, its read-only mark, the header or source beside it, and the recent-files list.
#pragma once

#include "frame/commands/CommandViews.h"

class CommandRouter;
class DocumentManager;

void RegisterFileCommands(CommandRouter& router, const CommandViews& views, DocumentManager& docs);

// Makes the document's file writable for its owner and then the document itself; the other permission
// bits stay. Tells the user and keeps the document read-only when the file cannot be made writable.
// True when the document is writable afterwards.
bool MakeDocumentWritable(CDocument& doc);
