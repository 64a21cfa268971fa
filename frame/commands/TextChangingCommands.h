// The commands that change the active document's text: the edit, delete and line commands, completion,
// every Format command, the line-end conversions, the HTML toolbar's insertions and macro playback. A key
// of one of them pressed while a panel has the keyboard focus never reaches the document.
#pragma once

bool ChangesDocumentText(int id);
