// Remote documents through the file-access seam: cache copies, saves committed by their upload, unknown sites.
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/sites/RemoteFileAccess.h"
#include "core/fileaccess/FileAccess.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/FolderEntries.h"
#include "panels/FileExplorer/EntryRemovalBytes.h"
#include "platform/FileNameBytes.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace TestServers;

namespace {

// The file's content read through its name's bytes, whatever they are.
QByteArray ReadByBytes(const QString& path)
{
    QByteArray content;
    if (FILE* file = std::fopen(FileNameToBytes(path).constData(), "rb")) {
        char buffer[256];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            content.append(buffer, static_cast<qsizetype>(read));
        std::fclose(file);
    }
    return content;
}

// A site "web" whose cache holds /www/a.txt; the uploader records what it is given and answers as told.
struct CacheRig {
    CacheRig()
    {
        FTPSiteInfo info(QStringLiteral("web"));
        info.user = QStringLiteral("bob");
        info.host = QStringLiteral("example.com");
        site = std::make_shared<FtpSite>(info);
        QString error;
        site->PrepareCache(dir.path(), error);
        cached = site->Info().cacheFolder + QStringLiteral("/www/a.txt");
        WriteFile(cached, "downloaded");
        RemoteFileAccess::Register(QStringLiteral("web"), std::make_shared<RemoteFileAccess>(
            site, [this](const QString& local, QString& remote, QString& reason) {
                uploads.push_back({ReadByBytes(local), remote, QFileInfo(local).fileName()});
                if (!movedTo.isEmpty())
                    remote = movedTo;
                reason = failure;
                return failure.isEmpty();
            }));
    }
    ~CacheRig() { RemoteFileAccess::Unregister(QStringLiteral("web")); }
    IFileAccess& Access() { return FileAccessFor(DocumentLocation::Remote(QStringLiteral("web"), QStringLiteral("/www/a.txt"))); }
    // The names in the copy's folder: no staging folder is left behind.
    QStringList CacheNames() const
    {
        return QDir(QFileInfo(cached).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    struct Upload {
        QByteArray content;
        QString remotePath;
        QString name;
    };
    QTemporaryDir dir;
    std::shared_ptr<FtpSite> site;
    QString cached;
    QString failure;   // empty: the upload works
    QString movedTo;   // the server path the upload reached when a rename of the file went first
    std::vector<Upload> uploads;
};

} // namespace

TEST(RemoteFileAccess, ReadsAndChecksTheCacheCopy)
{
    CacheRig rig;
    FileStatus status;
    ASSERT_TRUE(rig.Access().Stat(QStringLiteral("/www/a.txt"), status));
    EXPECT_TRUE(status.exists);
    EXPECT_EQ(status.size, 10);
    QString reason;
    std::unique_ptr<QIODevice> read = rig.Access().OpenRead(QStringLiteral("/www/a.txt"), reason);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->readAll(), QByteArray("downloaded"));
    // A server path whose copy would lie outside the cache folder is neither read nor written.
    EXPECT_FALSE(rig.Access().OpenRead(QStringLiteral("/../../escape.txt"), reason));
    EXPECT_FALSE(rig.Access().OpenWrite(QStringLiteral("/../../escape.txt"), reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(rig.uploads.empty());
}

TEST(RemoteFileAccess, ASaveIsCommittedByItsUploadAndOnlyThenReplacesTheCopy)
{
    const struct {
        const char* failure;
        const char* movedTo;   // where a rename that went first took the file
        bool committed;
        QByteArray copyAfter;
    } cases[] = {{"", "", true, "edited"},
                 {"the server did not take the file", "", false, "downloaded"},
                 {"", "/www/b.txt", true, "downloaded"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        SCOPED_TRACE(c.movedTo);
        CacheRig rig;
        rig.failure = QString::fromLatin1(c.failure);
        rig.movedTo = QString::fromLatin1(c.movedTo);
        QString reason;
        std::unique_ptr<IAtomicWrite> write = rig.Access().OpenWrite(QStringLiteral("/www/a.txt"), reason);
        ASSERT_TRUE(write) << qPrintable(reason);
        write->Device().write("edited");
        EXPECT_TRUE(rig.uploads.empty());
        EXPECT_EQ(write->Commit(reason), c.committed);
        ASSERT_EQ(rig.uploads.size(), 1u);
        // The staged content goes up under the copy's own name, to the document's server path.
        EXPECT_EQ(rig.uploads[0].content, QByteArray("edited"));
        EXPECT_EQ(rig.uploads[0].remotePath, QStringLiteral("/www/a.txt"));
        EXPECT_EQ(rig.uploads[0].name, QStringLiteral("a.txt"));
        EXPECT_EQ(ReadAll(rig.cached), c.copyAfter);
        if (!c.committed) {
            // The box above the reason names the document's file; the reason never names the cache copy.
            EXPECT_TRUE(reason.startsWith(QStringLiteral("Not uploaded"))) << qPrintable(reason);
            EXPECT_FALSE(reason.contains(rig.cached)) << qPrintable(reason);
            EXPECT_TRUE(reason.contains(rig.failure));
            EXPECT_TRUE(reason.contains(QStringLiteral("the edits are still in the editor")));
        }
        write.reset();
        if (rig.movedTo.isEmpty()) {
            EXPECT_EQ(rig.CacheNames(), QStringList{QStringLiteral("a.txt")});
            continue;
        }
        // The saved text is the copy of the file where the server has it now.
        EXPECT_EQ(ReadAll(*rig.site->RemoteToLocalPath(rig.movedTo)), QByteArray("edited"));
        EXPECT_EQ(rig.CacheNames(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    }
}

// A cache copy that became a FIFO, socket, device or a link to one (before the save, or while it was going up)
// is left as it is: before, the save is refused and nothing goes up; during, the server has the text.
TEST(RemoteFileAccess, ACacheCopyThatIsNotARegularFileIsLeftAsItIs)
{
    const QTemporaryDir kinds;
    for (const bool duringTheUpload : {false, true}) {
        for (const TestSupport::SpecialNode& kind : TestSupport::MakeSpecialNodes(kinds.path())) {
            SCOPED_TRACE(kind.kind.toStdString() + (duringTheUpload ? " during the upload" : " before the save"));
            CacheRig rig;
            QString node;
            const auto swap = [&rig, &kind, &node] {
                ASSERT_TRUE(QFile::remove(rig.cached));
                for (const TestSupport::SpecialNode& made : TestSupport::MakeSpecialNodes(rig.dir.filePath(QStringLiteral("nodes"))))
                    if (made.kind == kind.kind)
                        node = made.path;
                ASSERT_EQ(std::rename(FileNameToBytes(node).constData(), FileNameToBytes(rig.cached).constData()), 0);
            };
            if (!duringTheUpload)
                swap();
            QString reason;
            std::unique_ptr<IAtomicWrite> write = rig.Access().OpenWrite(QStringLiteral("/www/a.txt"), reason);
            const QString before = duringTheUpload ? QString() : TestSupport::NodeIdentity(rig.cached);
            if (!duringTheUpload) {
                EXPECT_FALSE(write);
                EXPECT_FALSE(reason.isEmpty());
                EXPECT_TRUE(rig.uploads.empty());
                EXPECT_EQ(TestSupport::NodeIdentity(rig.cached), before);
                continue;
            }
            ASSERT_TRUE(write) << qPrintable(reason);
            write->Device().write("edited");
            swap();
            const QString swapped = TestSupport::NodeIdentity(rig.cached);
            EXPECT_TRUE(write->Commit(reason)) << qPrintable(reason);
            EXPECT_EQ(rig.uploads.size(), 1u);
            EXPECT_EQ(TestSupport::NodeIdentity(rig.cached), swapped);
        }
    }
}

// A file in a remote folder whose name is not UTF-8 is saved too: its copy's folder and the staging beside it
// are made by their bytes, and the staging goes once the copy has the new content.
TEST(RemoteFileAccess, ASaveInAFolderNamedWithStrayBytesIsStagedAndCommitted)
{
    CacheRig rig;
    const QString remote = FileNameFromBytes("/d\xE9j/b\xFF.txt");
    QString reason;
    std::unique_ptr<IAtomicWrite> write = rig.Access().OpenWrite(remote, reason);
    ASSERT_TRUE(write) << qPrintable(reason);
    write->Device().write("edited");
    ASSERT_TRUE(write->Commit(reason)) << qPrintable(reason);
    write.reset();
    ASSERT_EQ(rig.uploads.size(), 1u);
    EXPECT_EQ(rig.uploads[0].content, QByteArray("edited"));
    EXPECT_EQ(rig.uploads[0].remotePath, remote);
    EXPECT_EQ(rig.uploads[0].name, FileNameFromBytes("b\xFF.txt"));
    std::vector<RawFolderEntry> entries;
    ASSERT_TRUE(ReadFolderEntries(FileNameToBytes(rig.site->Info().cacheFolder) + "/d\xE9j", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QByteArray("b\xFF.txt"));
    // Qt's own removal of the test's folder would not see the folder by its name.
    EXPECT_TRUE(RemoveEntryTree(FileNameToBytes(rig.site->Info().cacheFolder) + "/d\xE9j"));
}

TEST(RemoteFileAccess, AWriteDroppedUncommittedUploadsNothingAndLeavesNothing)
{
    CacheRig rig;
    QString reason;
    std::unique_ptr<IAtomicWrite> write = rig.Access().OpenWrite(QStringLiteral("/www/a.txt"), reason);
    ASSERT_TRUE(write);
    write->Device().write("half");
    write.reset();
    EXPECT_TRUE(rig.uploads.empty());
    EXPECT_EQ(ReadAll(rig.cached), QByteArray("downloaded"));
    EXPECT_EQ(rig.CacheNames(), QStringList{QStringLiteral("a.txt")});
}

TEST(RemoteFileAccess, ASiteWithoutASessionRefusesWithTheReason)
{
    QString reason;
    {
        CacheRig rig;
    }
    IFileAccess& gone = FileAccessFor(DocumentLocation::Remote(QStringLiteral("web"), QStringLiteral("/www/a.txt")));
    EXPECT_FALSE(gone.OpenRead(QStringLiteral("/www/a.txt"), reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("its site is not connected"))) << qPrintable(reason);
    EXPECT_FALSE(gone.OpenWrite(QStringLiteral("/www/a.txt"), reason));
    FileStatus status;
    EXPECT_FALSE(gone.Stat(QStringLiteral("/www/a.txt"), status));
}

TEST(RemoteFileAccess, AFileInACacheFolderIsTheFileOfThatFoldersSite)
{
    CacheRig rig;
    AppSettings settings;
    SettingsScope scope(settings);
    settings.ftp.cacheDirectory = rig.dir.path();
    // The connected site's account, and another port of the same user and host that is not connected.
    FTPSiteInfo same(QStringLiteral("same account"));
    same.user = QStringLiteral("bob");
    same.host = QStringLiteral("example.com");
    FTPSiteInfo otherPort = same;
    otherPort.label = QStringLiteral("other port");
    otherPort.port = 2121;
    settings.ftp.profiles = {same, otherPort};
    const struct {
        QString local;
        std::optional<DocumentLocation> remote;
    } cases[] = {
        {rig.cached, DocumentLocation::Remote(QStringLiteral("web"), QStringLiteral("/www/a.txt"))},
        {rig.dir.filePath(QStringLiteral("ftp-bob@example.com:2121/b.txt")),
         DocumentLocation::Remote(FtpSite::KeyOf(otherPort), QStringLiteral("/b.txt"))},
        {rig.dir.filePath(QStringLiteral("ftp-bob@example.com:2121")), std::nullopt},
        {rig.dir.filePath(QStringLiteral("ftp-bob@example.com:21/../elsewhere.txt")), std::nullopt},
        {rig.dir.filePath(QStringLiteral("bob@example.com/old.txt")), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteFileAccess::RemoteFileOf(c.local), c.remote) << qPrintable(c.local);
    EXPECT_EQ(FtpSite::KeyOf(otherPort), QStringLiteral("other port (ftp://bob@example.com:2121)"));
}
