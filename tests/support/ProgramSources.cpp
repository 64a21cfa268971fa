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
    for (const QString& folder : QString::fromLatin1(QUILLDEX_PROGRAM_FOLDERS).split(u',', Qt::SkipEmptyParts)) {
        QDirIterator it(root + u'/' + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            sources.push_back({file.fileName().mid(root.size() + 1), QString::fromUtf8(file.readAll())});
        }
    }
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
