// A document's location kept as one text in the lists that outlive a run: read back, it is the same file.
#include "core/fileaccess/DocumentLocation.h"
#include "core/fileaccess/FileAccess.h"
#include "platform/FileNameBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(DocumentReference, EveryLocationComesBackAsItselfAndNoLocalPathIsReadAsASite)
{
    const QString key = QStringLiteral("Mine: a (b) site (sftp://me@host.example:2222)");
    const DocumentLocation cases[] = {
        DocumentLocation::Local(QStringLiteral("/home/me/notes.txt")),
        // A local name that holds the remote form's marks stays a local file.
        DocumentLocation::Local(QStringLiteral("/tmp/site:x:/y")),
        DocumentLocation::Local(FileNameFromBytes("/tmp/b\xFF\xFE/n\xE9")),
        DocumentLocation::Remote(key, QStringLiteral("/notes.txt")),
        DocumentLocation::Remote(key, QStringLiteral("/a folder/with: colons/100% done.txt")),
        DocumentLocation::Remote(key, FileNameFromBytes("/b\xFF/n\xE9\n.txt")),
        DocumentLocation::Remote(QStringLiteral("%41 (ftp://x@y:21)"), QStringLiteral("/%41")),
    };
    for (const DocumentLocation& location : cases) {
        SCOPED_TRACE(location.Describe().toStdString());
        const QString reference = location.Reference();
        EXPECT_EQ(DocumentLocation::FromReference(reference), location);
        // What the settings and the registry keep it as reads back unchanged: printable ASCII or the path itself.
        if (!location.IsLocal()) {
            for (const QChar c : reference)
                EXPECT_TRUE(c == u' ' || (c.unicode() > 0x20 && c.unicode() < 0x7F)) << reference.toStdString();
        }
    }
}

TEST(DocumentReference, AReferenceCutShortOrEmptyInPartsIsNoSite)
{
    for (const char* text : {"site:", "site:abc", "site::/x", "site:abc:"}) {
        const DocumentLocation read = DocumentLocation::FromReference(QString::fromLatin1(text));
        EXPECT_TRUE(read.IsLocal()) << text;
        EXPECT_EQ(read.path, QString::fromLatin1(text)) << text;
    }
}

TEST(DocumentReference, AnOlderEntryOfASitesCacheCopyIsReadAsThatSitesFile)
{
    const DocumentLocation remote = DocumentLocation::Remote(QStringLiteral("s (ftp://u@h:21)"), QStringLiteral("/d/f.txt"));
    const RemoteCopyLocator previous = SetRemoteCopyLocator([&remote](const QString& local) -> std::optional<DocumentLocation> {
        return local == QStringLiteral("/cache/u@h/d/f.txt") ? std::optional(remote) : std::nullopt;
    });
    EXPECT_EQ(StoredDocument(QStringLiteral("/cache/u@h/d/f.txt")), remote);
    EXPECT_EQ(StoredDocument(remote.Reference()), remote);
    EXPECT_EQ(StoredDocument(QStringLiteral("/home/f.txt")), DocumentLocation::Local(QStringLiteral("/home/f.txt")));
    EXPECT_EQ(ShownStoredDocument(QStringLiteral("/cache/u@h/d/f.txt")), QStringLiteral("/d/f.txt on s (ftp://u@h:21)"));
    SetRemoteCopyLocator(previous);
}

} // namespace
