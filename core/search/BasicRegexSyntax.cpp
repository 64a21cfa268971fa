// Rewriting of Scintilla's basic regular-expression syntax into the POSIX form the matcher reads.
#include "core/search/BasicRegexSyntax.h"

#include <algorithm>

namespace BasicRegexSyntax {

QByteArray ToPosix(const QByteArray& basic)
{
    QByteArray posix;
    posix.reserve(basic.size() + 8);
    const qsizetype n = basic.size();
    for (qsizetype i = 0; i < n;) {
        const char c = basic[i];
        if (c == '[') {
            // A class is copied whole: a "]" right after "[" or "[^" is a member, an escape is two bytes.
            const qsizetype start = i++;
            if (i < n && basic[i] == '^')
                ++i;
            if (i < n && basic[i] == ']')
                ++i;
            while (i < n && basic[i] != ']')
                i += basic[i] == '\\' && i + 1 < n ? 2 : 1;
            i = std::min(n, i + 1);
            posix.append(basic.constData() + start, i - start);
            continue;
        }
        if (c == '\\' && i + 1 < n) {
            const char e = basic[i + 1];
            if (e == '(' || e == ')')
                posix.append(e);
            else
                posix.append(basic.constData() + i, 2);
            i += 2;
            continue;
        }
        if (c == '(' || c == ')')
            posix.append('\\');
        posix.append(c);
        ++i;
    }
    return posix;
}

} // namespace BasicRegexSyntax
