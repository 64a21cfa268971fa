/*
 * Collects the program's source text and reduces it to what a scan can match on. The folders to
 * walk come from build definitions, and the two strippers take any code string, so they work on a
 * whole file or a fragment. One strips comments with a single pattern; the other walks the text
 * character by character, because it has to know where literals begin and end.
 */
#include "tests/support/ProgramSources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

std::vector<ProgramSource> ProgramSources(const QStringList& patterns)
{
    const QString root = QStringLiteral(QUILLDEX_SOURCE_DIR);
    std::vector<ProgramSource> sources;
    // Empty parts are skipped because an empty folder name would make the walk start at the source
    // root and take in the tests.
    for (const QString& folder : QString::fromLatin1(QUILLDEX_PROGRAM_FOLDERS).split(u',', Qt::SkipEmptyParts)) {
        QDirIterator it(root + u'/' + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            sources.push_back({file.fileName().mid(root.size() + 1), QString::fromUtf8(file.readAll())});
        }
    }
    // QDirIterator promises no order, so sorting makes the result repeatable.
    std::sort(sources.begin(), sources.end(),
              [](const ProgramSource& a, const ProgramSource& b) { return a.relative < b.relative; });
    return sources;
}

QString WithoutComments(QString code)
{
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return code.replace(comment, QString());
}

QString CodeOnly(const QString& code)
{
    QString out;
    out.reserve(code.size());
    const qsizetype n = code.size();
    // False outside the text, so callers may ask about i - 1 and i + 1 at either end.
    const auto word = [&](qsizetype i) { return i >= 0 && i < n && (code[i].isLetterOrNumber() || code[i] == u'_'); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = code[i];
        if (code.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = code.indexOf(u'\n', i);
            // Stops on the line break, which the last branch then copies, so lines stay apart.
            i = end < 0 ? n : end;
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out += u' ';
        } else if (c == u'R' && !word(i - 1) && i + 1 < n && code[i + 1] == u'"') {
            // A raw string ends at )delimiter".
            const qsizetype open = code.indexOf(u'(', i);
            // For R"x(a)x" at i = 0 the parenthesis is at 3, so the delimiter has 3 - 0 - 2 = 1
            // character and the end is )x".
            const QString end = u')' + code.mid(i + 2, open - i - 2) + u'"';
            const qsizetype close = open < 0 ? -1 : code.indexOf(end, open);
            i = close < 0 ? n : close + end.size();
            out += QLatin1String("\"\"");
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && code[i - 1].isDigit() && word(i + 1)))) {
            // A quote after a digit and before one more is a digit separator (1'000).
            qsizetype j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal.
            while (j < n && code[j] != c)
                j += code[j] == u'\\' ? 2 : 1;
            out += c;
            out += c;
            i = j + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
