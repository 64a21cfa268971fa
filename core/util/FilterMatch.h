// The quick-search filter and the patterns of a file-type label.
#pragma once

#include <QString>

// True when the filter's characters occur in the text in the same order, not necessarily next to each
// other, ASCII letters compared without case. An empty filter matches every text; a filter longer than the
// text never matches. The whole text is compared, however long.
bool MatchFilter(const QString& text, const QString& filter);

// The text between the label's first "(" and the next ")", else the whole label:
// "C/C++ (*.c;*.h)" gives "*.c;*.h".
QString ExtractFilterSpec(const QString& label);
