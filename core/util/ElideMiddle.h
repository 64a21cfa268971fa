// Long names shortened in their middle for menus and lists, so that they keep both ends and the
// widget stays within the screen.
#pragma once

#include <QString>

// The text itself when it has at most maxCharacters characters; else its start and end around "…",
// maxCharacters in all. A surrogate pair is never cut.
QString ElideMiddle(const QString& text, qsizetype maxCharacters);
