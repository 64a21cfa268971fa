// The quick-search filter and the patterns of a file-type label.
#include "core/util/FilterMatch.h"

namespace {

// Matches a filter against a text in one forward pass, and cuts the pattern list out of a
// file-type label.
char16_t FilterFoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

} // namespace

bool MatchFilter(const QString& text, const QString& filter)
{
    if (filter.size() > text.size())
        return false;
    qsizetype next = 0;
    for (const QChar c : text) {
        if (next == filter.size())
            break;
        // Taking the earliest match is enough: "fm" in "FilterMatch" takes the F, then skips on to
        // the M.
        if (FilterFoldAscii(c.unicode()) == FilterFoldAscii(filter[next].unicode()))
            ++next;
    }
    return next == filter.size();
}

QString ExtractFilterSpec(const QString& label)
{
    const qsizetype open = label.indexOf(u'(');
    if (open < 0)
        return label;
    // Empty parentheses give an empty text, not the label.
    const qsizetype close = label.indexOf(u')', open + 1);
    if (close < 0)
        return label;
    return label.mid(open + 1, close - open - 1);
}
