// The system clipboard.
#pragma once

#include <QString>

namespace Platform {

// Puts the text on the clipboard as plain text; false when there is no clipboard (no GUI application).
bool SetClipboardText(const QString& text);
// Puts HTML with its plain-text form on the clipboard; false when there is no clipboard.
bool SetClipboardHtml(const QString& html, const QString& text);
QString ClipboardText();
// The format under which a text view hands out the bytes of a UTF-8 document as they are (NULs and bytes that
// are not UTF-8 included), beside its plain text: whatever takes text from the clipboard or a drop as bytes
// reads it first.
const QString& TextBytesFormat();

} // namespace Platform
