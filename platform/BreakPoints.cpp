// Invisible break points in long runs of text.
#include "platform/BreakPoints.h"

// Copies the text character by character, putting U+200B in front of the character that takes a
// run without spaces past 60.
QString WithBreakPoints(const QString& text)
{
    constexpr int kLongestRun = 60;
    QString shown;
    shown.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kLongestRun && !c.isLowSurrogate() && !c.isMark()) {
            shown += QChar(0x200B);
            // The character appended next is already the first of the new run.
            run = 1;
        }
        shown += c;
    }
    return shown;
}
