// The lists that keep documents across runs (the recent files, the file history, the favourites) take a
// document by its location's reference, never by the local path it is read from: a site's file kept by its
// cache path would come back as a plain local copy whose saves never reach the site.
#include "tests/support/ProgramSources.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(DocumentStores, EveryWriteOfADocumentIntoAKeptListTakesItsLocationsReference)
{
    // The doors into the kept lists, and the local names a document is read from.
    const QRegularExpression door(QStringLiteral(R"(\b(AddToTop|RecordClosedFile|AddToFavorites|AddFavourite|SetPaths|MergeStored)\s*\()"));
    const QRegularExpression localName(QStringLiteral(R"(GetPathName\(\)|GetActiveFilePath\(\)|request\.path|LocalPath\(\)|[(,]\s*(path|localPath|newPath)\s*[,)])"));
    std::map<QString, int> doorsSeen;
    QStringList found;
    for (const ProgramSource& source : ProgramSources()) {
        const QStringList lines = source.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = door.match(lines[i]);
            if (!match.hasMatch() || lines[i].trimmed().startsWith(QStringLiteral("//")))
                continue;
            ++doorsSeen[match.captured(1)];
            // The whole call, over as many lines as it takes.
            QString call = lines[i];
            for (qsizetype next = i + 1; !call.contains(u';') && !call.contains(u'{') && next < lines.size(); ++next)
                call += lines[next];
            if (localName.match(call).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(source.relative).arg(i + 1).arg(call.simplified());
        }
    }
    // Each door is still there to be looked at.
    for (const char* name : {"AddToTop", "RecordClosedFile", "AddToFavorites", "AddFavourite", "SetPaths", "MergeStored"})
        EXPECT_GE(doorsSeen[QString::fromLatin1(name)], 2) << name;
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
