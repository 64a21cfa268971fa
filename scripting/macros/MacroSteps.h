// Making macro steps from recorded messages and debug lines, and turning their texts back into parameters.
#pragma once

#include "core/settings/SettingsMacro.h"
#include "core/types/ScintillaNotification.h"

#include <QByteArrayView>

#include <string>
#include <vector>

namespace Macros {

// A step from a recorded message: each parameter stored by its kind (a value as signed decimal text, a
// string as a copy of the text it points to: as long as wParam says where wParam is its length, else up to
// its NUL; nothing otherwise).
MacroStep RecordedStep(int message, uptr_t wParam, sptr_t lParam);
// A step from a recorded message whose lParam is a text with its length: the text's bytes whole.
MacroStep RecordedTextStep(int message, uptr_t wParam, QByteArrayView text);
// The wParam text of a SCI_REPLACESEL step typed at the keyboard: played by typing it again.
inline constexpr const char* kTypedMark = "typed";
bool IsTypedText(const MacroStep& step);
// The wParam text of a key step (SCI_TAB, SCI_BACKTAB, SCI_CANCEL, SCI_DELETEBACK) pressed at the keyboard
// where the program's state decides what the key does: played by pressing the key again.
inline constexpr const char* kPressedKeyMark = "key";
bool IsPressedKey(const MacroStep& step);
// The wParam text of a SCI_REPLACESEL step that put in a text clip (its text as the clip file holds it):
// played by putting the clip in again, its fields live.
inline constexpr const char* kClipMark = "clip";
bool IsClipText(const MacroStep& step);
// Sets both kinds from the kind table for the step's message.
void LookupParamKinds(MacroStep& step);
// A step from the fields of one debug line: name, wParam text, lParam text; kinds 1 until played.
MacroStep FromScriptLine(const std::vector<std::string>& fields);
// The text read as a signed decimal: leading white space skipped, reading stops at the first non-digit,
// no digits give 0; bounded to 32 bits.
int ReadDecimal(const std::string& text);

} // namespace Macros
