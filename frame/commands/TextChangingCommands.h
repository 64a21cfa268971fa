// The commands that change the active document's text: the edit, delete and line commands, completion,
// every Format command, the line-end conversions, the HTML toolbar's insertions and macro playback. A key
// of one of them reaches a document only from one of its views (frame/commands/DocumentKeys.h).
#pragma once

bool ChangesDocumentText(int id);
