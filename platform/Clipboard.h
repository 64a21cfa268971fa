// The system clipboard.
#pragma once

#include <QString>

namespace Platform {

// Puts the text on the clipboard as plain text; false when there is no clipboard (no GUI application).
bool SetClipboardText(const QString& text);
// Puts HTML with its plain-text form on the clipboard; false when there is no clipboard.
bool SetClipboardHtml(const QString& html, const QString& text);
QString ClipboardText();

} // namespace Platform
