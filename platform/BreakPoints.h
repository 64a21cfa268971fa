// Text shown in a wrapping label: a run with no place to break (a long file name) would run off the widget.
#pragma once

#include <QString>

// The text with an invisible break point after every so many characters of a run without spaces; the
// characters of a pair or a mark stay together.
QString WithBreakPoints(const QString& text);
