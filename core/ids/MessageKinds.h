// The kinds of the program's message boxes and of the records a second start hands to the first.
#pragma once

#include <QtGlobal>

// ShowMessage and ShowMessageA: information (OK), error (OK), question (Yes, No, Cancel).
enum MessageKind : int { MessageInformation = 0, MessageError = 1, MessageQuestion = 2 };

namespace HandOff {
// Record kinds: 0 the caret position, 1 the file list, 2 "show the window" (a start without files).
enum Kind : quint32 { KindPosition = 0, KindFileList = 1, KindActivate = 2 };
} // namespace HandOff
