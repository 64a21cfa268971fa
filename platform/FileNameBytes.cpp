// File names as bytes, carried in a QString.
#include "platform/FileNameBytes.h"

#include "platform/EscapedBytes.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Carries file names between stored bytes, the QString form and a readable one-line form. The byte
// conversions delegate to the EscapedBytes functions, and this base must match the one used there.
// ShownFileName writes stray bytes and misleading characters as backslash escapes, and
// FileNameFromShown parses them back. The cutting functions count bytes, not characters, because
// the name limit is in bytes.
constexpr char16_t kEscapeBase = 0xDC00;

// Characters that draw nothing of their own or reorder the text around them, so a name holding them reads
// as another: control characters, the direction marks, embeddings, overrides and isolates, and the line
// and paragraph separators.
bool IsMisleadingCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x061C || u == 0x200E || u == 0x200F
        || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x2028 || u == 0x2029;
}

} // namespace

QString FileNameFromBytes(const QByteArray& bytes)
{
    return BytesToEscapedText(bytes);
}

QByteArray FileNameToBytes(const QString& name)
{
    return EscapedTextToBytes(name);
}

QString ShownFileName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (IsEscapedByteAt(name, i))
            shown += QLatin1String("\\x") + QString::number(c.unicode() - kEscapeBase, 16).toUpper();
        else if (c == u'\r')
            shown += QLatin1String("\\r");
        else if (c == u'\n')
            shown += QLatin1String("\\n");
        else if (c == u'\t')
            shown += QLatin1String("\\t");
        else if (IsMisleadingCharacter(c))
            shown += QLatin1String("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
        else
            shown += c;
    }
    return shown;
}

QString ShownBaseName(const QString& path)
{
    return ShownFileName(QFileInfo(path).completeBaseName());
}

QString FileNameFromShown(const QString& shown)
{
    // The value of the hex digits at i, or -1 when they are not all there.
    const auto hexAt = [&shown](qsizetype i, qsizetype digits) {
        if (i + digits > shown.size())
            return -1;
        int value = 0;
        for (qsizetype k = i; k < i + digits; ++k) {
            const char16_t u = shown[k].unicode();
            const int digit = u >= u'0' && u <= u'9' ? u - u'0'
                : u >= u'a' && u <= u'f'             ? u - u'a' + 10
                : u >= u'A' && u <= u'F'             ? u - u'A' + 10
                                                     : -1;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    QString name;
    name.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        // A null character past the end matches no escape letter, so a trailing backslash is kept
        // as itself.
        const QChar next = i + 1 < shown.size() ? shown[i + 1] : QChar();
        if (c == u'\\' && next == u'x') {
            // Values below 0x80 are not stray bytes, so "\x41" stays as typed; incomplete or bad
            // hex gives -1 and is kept as well.
            if (const int byte = hexAt(i + 2, 2); byte >= 0x80) {
                name += QChar(static_cast<char16_t>(kEscapeBase + byte));
                // Three here and one from the loop step over the four characters of "\xHH".
                i += 3;
                continue;
            }
        } else if (c == u'\\' && next == u'u') {
            if (const int unit = hexAt(i + 2, 4); unit >= 0 && (unit < 0xD800 || unit > 0xDFFF)) {
                name += QChar(static_cast<char16_t>(unit));
                i += 5;
                continue;
            }
        } else if (c == u'\\' && (next == u'r' || next == u'n' || next == u't')) {
            name += next == u'r' ? u'\r' : next == u'n' ? u'\n' : u'\t';
            ++i;
            continue;
        }
        name += c;
    }
    return name;
}

QByteArray CutFileNameBytes(const QByteArray& name, qsizetype bytes)
{
    qsizetype cut = std::clamp<qsizetype>(bytes, 0, name.size());
    // Steps back while the first byte to be dropped is a continuation byte: cutting C3 A9 to one
    // byte would split the character, so the cut moves to 0.
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

QString FittingFileName(const QString& stem, const QString& suffix)
{
    constexpr qsizetype kLongestName = 255;
    const QByteArray bytes = FileNameToBytes(stem);
    // The suffix is kept whole and the stem gives way: ".html" takes 5 bytes, leaving 250 for the
    // stem.
    const qsizetype room = kLongestName - FileNameToBytes(suffix).size();
    return bytes.size() <= room ? stem + suffix : FileNameFromBytes(CutFileNameBytes(bytes, room)) + suffix;
}
