// Middle elision by character count.
#include "core/util/ElideMiddle.h"

// Replaces the middle of a text with one ellipsis character, moving either cut off a surrogate
// pair.
QString ElideMiddle(const QString& text, qsizetype maxCharacters)
{
    if (text.size() <= maxCharacters || maxCharacters < 3)
        return text;
    // A limit of 8 gives head 3, tail 4 and the ellipsis.
    qsizetype head = (maxCharacters - 1) / 2;
    qsizetype tail = maxCharacters - 1 - head;
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (text[text.size() - tail].isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}
