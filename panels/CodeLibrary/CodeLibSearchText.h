// The code library's search text: set by its search box, read by its search and by the main window's
// snippet document, which marks its occurrences. UTF-8; lives for the whole process.
#pragma once

#include <QByteArray>

namespace CodeLibrary {
const QByteArray& SearchText();
void SetSearchText(const QByteArray& text);
} // namespace CodeLibrary
