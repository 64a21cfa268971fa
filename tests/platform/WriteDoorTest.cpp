// The write door: only a regular file or a new name is written; any other node, or a link to one, is
// refused before anything is made, and left as it was.
#include "platform/AtomicFile.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/WriteFileAtomically.h"
#include "tests/support/ProgramSources.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <algorithm>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TestSupport::NodeIdentity;

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// One road of the door: the reason when refused, empty when written.
struct Road {
    const char* what;
    std::function<QString(const QString& path)> write;
};

const Road kRoads[] = {
    {"atomic file",
     [](const QString& path) {
         Platform::AtomicFile file(path);
         QString reason;
         if (!file.Open(reason))
             return reason;
         file.Device().write("new text\n");
         return file.Commit(reason) ? QString() : reason;
     }},
    {"whole file", [](const QString& path) { return Platform::WriteFileAtomically(path, QByteArray("new text\n")).reason; }},
    {"copy of a resource",
     [](const QString& path) { return Platform::CopyFileAtomically(QStringLiteral(":/shipped/config.xml"), path).reason; }},
    {"written in place",
     [](const QString& path) {
         const int fd = OpenRegularForWriting(FileNameToBytes(path), O_WRONLY | O_CREAT | O_APPEND);
         if (fd < 0)
             return QString::fromLocal8Bit(std::strerror(errno));
         (void)!::write(fd, "new text\n", 9);
         ::close(fd);
         return QString();
     }},
};

TEST(WriteDoor, ANodeThatIsNotARegularFileIsRefusedOnEveryRoadAndLeftAsItWas)
{
    QTemporaryDir dir;
    const std::vector<TestSupport::SpecialNode> nodes = TestSupport::MakeSpecialNodes(dir.path(), QStringLiteral("n-"));
    ASSERT_GE(nodes.size(), 6u);  // FIFO, socket and folder with their links; the device where allowed
    for (const TestSupport::SpecialNode& node : nodes) {
        for (const Road& road : kRoads) {
            SCOPED_TRACE(node.kind.toStdString() + " by " + road.what);
            const QString before = NodeIdentity(node.path);
            const QStringList entries = Entries(dir.path());
            TestSupport::FifoWatch fifo(node.path);  // a writer that opened it would not hang, and be seen
            const QString reason = road.write(node.path);
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(NodeIdentity(node.path), before);
            EXPECT_EQ(Entries(dir.path()), entries);  // no temporary left beside it
            EXPECT_EQ(fifo.Received(), QByteArray());
            if (node.kind.endsWith(QStringLiteral("folder")) || std::string(road.what) == "written in place")
                continue;
            // The refusal names the file and what it is.
            EXPECT_TRUE(reason.startsWith(ShownFileName(node.path))) << reason.toStdString();
            EXPECT_TRUE(reason.endsWith(QStringLiteral(", not a regular file"))) << reason.toStdString();
            EXPECT_EQ(reason.contains(QStringLiteral(" is a link to ")), node.kind.startsWith(QStringLiteral("link")))
                << reason.toStdString();
        }
    }
}

TEST(WriteDoor, ARegularFileANewNameAndALinkToARegularFileAreWritten)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(target, "old\n"));
    ASSERT_EQ(::symlink("target.txt", FileNameToBytes(link).constData()), 0);
    const QString linkBefore = NodeIdentity(link);
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.what);
        for (const QString& path : {target, dir.filePath(QStringLiteral("new.txt")), link}) {
            QFile::remove(dir.filePath(QStringLiteral("new.txt")));
            TestSupport::WriteFile(target, "");
            EXPECT_EQ(road.write(path), QString()) << path.toStdString();
            EXPECT_FALSE(TestSupport::ReadFile(path).isEmpty()) << path.toStdString();
        }
        // The link still leads to its file, which took the text.
        struct stat info {};
        ASSERT_EQ(::lstat(FileNameToBytes(link).constData(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_EQ(TestSupport::ReadFile(link), TestSupport::ReadFile(target));
    }
}

// A link to nothing (yet), directly or through another link: the file is made where it leads, and the links
// stay links.
TEST(WriteDoor, ALinkToANewNameMakesTheFileWhereItLeads)
{
    for (const Road& road : kRoads) {
        for (const bool twoLinks : {false, true}) {
            SCOPED_TRACE(std::string(road.what) + (twoLinks ? " through two links" : ""));
            QTemporaryDir dir;
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            const QString link = dir.filePath(QStringLiteral("link.txt"));
            if (twoLinks) {
                ASSERT_EQ(::symlink("../made.txt", FileNameToBytes(dir.filePath(QStringLiteral("sub/inner"))).constData()), 0);
                ASSERT_EQ(::symlink("sub/inner", FileNameToBytes(link).constData()), 0);
            } else {
                ASSERT_EQ(::symlink("made.txt", FileNameToBytes(link).constData()), 0);
            }
            const QString linkBefore = NodeIdentity(link);  // a link to nothing: what it leads to is added once made
            EXPECT_EQ(road.write(link), QString());
            EXPECT_TRUE(NodeIdentity(link).startsWith(linkBefore + QStringLiteral(", "))) << NodeIdentity(link).toStdString();
            EXPECT_FALSE(TestSupport::ReadFile(dir.filePath(QStringLiteral("made.txt"))).isEmpty());
        }
    }
}

TEST(WriteDoor, ANodePutInTheFilesPlaceDuringTheWriteIsNotRenamedOver)
{
    // The file becomes a FIFO, or a link to one, between the open and the commit.
    for (const bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link to a FIFO" : "a FIFO");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.txt"));
        ASSERT_TRUE(TestSupport::WriteFile(path, "old\n"));
        Platform::AtomicFile file(path);
        QString reason;
        ASSERT_TRUE(file.Open(reason));
        file.Device().write("new\n");
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_EQ(::mkfifo(FileNameToBytes(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
        if (asLink)
            ASSERT_EQ(::symlink("fifo", FileNameToBytes(path).constData()), 0);
        else
            ASSERT_EQ(::rename(FileNameToBytes(dir.filePath(QStringLiteral("fifo"))).constData(), FileNameToBytes(path).constData()), 0);
        const QString node = NodeIdentity(path);
        EXPECT_FALSE(file.Commit(reason));
        EXPECT_TRUE(reason.endsWith(QStringLiteral("a named pipe (FIFO), not a regular file"))) << reason.toStdString();
        EXPECT_EQ(NodeIdentity(path), node);
        EXPECT_EQ(Entries(dir.path()).size(), asLink ? 2 : 1);  // no temporary left beside it
    }
}

// A link to nothing stays a link on every road: the file is made where it leads when that folder exists, as a
// shell's ">" makes it; otherwise the write is refused naming the link and where it leads.
TEST(WriteDoor, ALinkToNothingWritesWhereItLeadsOrIsRefused)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;  // name, where it leads
        const char* written;                                      // the file made, or null when refused
    };
    const Case cases[] = {
        {"beside it", {{"link.txt", "made.txt"}}, "made.txt"},
        {"in a folder", {{"link.txt", "sub/made.txt"}}, "sub/made.txt"},
        {"through a second link", {{"link.txt", "second"}, {"second", "sub/made.txt"}}, "sub/made.txt"},
        {"up and into a folder", {{"sub/link.txt", "../made.txt"}}, "made.txt"},
        {"into a missing folder", {{"link.txt", "nowhere/made.txt"}}, nullptr},
    };
    for (const Case& c : cases) {
        for (const Road& road : kRoads) {
            SCOPED_TRACE(std::string(c.what) + " by " + road.what);
            QTemporaryDir dir;
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            for (const auto& [name, leadsTo] : c.links)
                ASSERT_EQ(::symlink(leadsTo, FileNameToBytes(dir.filePath(QString::fromUtf8(name))).constData()), 0);
            const QString link = dir.filePath(QString::fromUtf8(c.links.front().first));
            // The link itself, not what it leads to.
            const auto linkItself = [&link] { return NodeIdentity(link).section(u',', 0, 0); };
            const QString before = linkItself();
            const QStringList entries = Entries(dir.path());
            const QString reason = road.write(link);
            EXPECT_EQ(linkItself(), before);  // never replaced
            if (c.written != nullptr) {
                EXPECT_EQ(reason, QString());
                EXPECT_FALSE(TestSupport::ReadFile(dir.filePath(QString::fromUtf8(c.written))).isEmpty());
                EXPECT_EQ(TestSupport::ReadFile(link), TestSupport::ReadFile(dir.filePath(QString::fromUtf8(c.written))));
                continue;
            }
            EXPECT_EQ(Entries(dir.path()), entries);
            if (std::string(road.what) == "written in place")
                continue;  // the system's reason
            EXPECT_EQ(reason, QStringLiteral("%1 is a link to %2, whose folder does not exist")
                                  .arg(ShownFileName(link), ShownFileName(dir.filePath(QStringLiteral("nowhere/made.txt")))));
        }
    }
}

// A name that leads nowhere a file could be made (a loop of links, a path through a file) is refused with the
// system's reason on every road, and nothing replaces the link.
TEST(WriteDoor, ALoopOfLinksIsRefusedOnEveryRoad)
{
    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("loop"));
    ASSERT_EQ(::symlink("loop", FileNameToBytes(loop).constData()), 0);
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QStringLiteral("file")), "old\n"));
    for (const QString& path : {loop, dir.filePath(QStringLiteral("file/inside.txt"))}) {
        for (const Road& road : kRoads) {
            SCOPED_TRACE(path.toStdString() + " by " + road.what);
            const QString before = NodeIdentity(loop);
            EXPECT_FALSE(road.write(path).isEmpty());
            EXPECT_EQ(NodeIdentity(loop), before);
            EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("file"), QStringLiteral("loop")}));
        }
    }
}

// Every file the program writes goes through the door: a source line that writes a file some other way is
// one of these, each with the reason it is safe. A new one fails here until it goes through the door.
TEST(WriteDoor, EveryWriteInTheSourcesGoesThroughTheDoor)
{
    const QRegularExpression writes(QStringLiteral(
        R"(QSaveFile|QIODevice::(WriteOnly|ReadWrite|Append)|O_WRONLY|O_RDWR|O_CREAT|fopen\s*\(|ofstream|)"
        R"(QFile::copy|sqlite3_open|ssh_session_update_known_hosts|QSettings\s*>|QSettings\s*\(|)"
        R"(::rename\s*\(|renameat|QFile::rename|QLockFile\s+\w+\s*\(|make_unique<QLockFile>)"));
    struct Allowed {
        const char* file;
        const char* line;  // what the line holds; null for any line of the file
        const char* why;
    };
    const Allowed allowed[] = {
        {"platform/AtomicFile.cpp", nullptr, "the door itself"},
        {"platform/SaveTemporary.cpp", "O_EXCL", "the door's temporary file, a new name"},
        {"platform/RegularFile.cpp", nullptr, "OpenRegularForWriting, the door for files written in place"},
        {nullptr, "OpenRegularForWriting(", "a file written in place through its door"},
        {nullptr, "O_EXCL", "a new name only: an existing node is never opened"},
        {"panels/CodeLibrary/SqliteSnippetStore.cpp", "sqlite3_open", "checked with WriteRefusal before SQLite opens it"},
        {"panels/CodeLibrary/CodeSnippetDB.cpp", "SQLITE_OPEN_READONLY", "read only"},
        {"FtpExplorer/client/SFTPClient.cpp", "sftp_open", "a file on the server"},
        {"FtpExplorer/client/SFTPClient.cpp", "ssh_session_update_known_hosts", "the known hosts file is checked first"},
        {"frame/MainFrame.cpp", "QSettings>", "Qt's settings, made only after DataFileRefusal"},
        {"platform/QtConfigFiles.cpp", "QSettings>", "points Qt's settings away from a file or lock LockFileRefusal refuses"},
        {"panels/FileExplorer/ExplorerFileOperations.cpp", "O_CREAT | O_RDONLY | O_NONBLOCK",
         "a new file made empty; an existing entry is opened read-only, never written"},
        // A rename puts a regular file in the place of whatever had the name.
        {"core/fileaccess/LocalFileAccess.cpp", "::rename(", "its one caller, a remote save, checks the copy with WriteRefusal"},
        {"panels/FileExplorer/ExplorerFileOperations.cpp", "rename", "never onto an existing name"},
        {"panels/FileExplorer/EntryRemovalBytes.cpp", "::rename(", "into the trash under a name found free"},
        {"FtpExplorer/ui/FTPDockerRemoteFiles.cpp", "::rename(", "a cache copy moved after a WriteRefusal check"},
        // Qt's lock file reads a lock it finds with a blocking open: a FIFO there holds the thread for good.
        {"platform/InstanceChannel.cpp", "QLockFile lock(", "after a LockFileRefusal check"},
        {"frame/MainFrame.cpp", "QLockFile merging(", "taken only after a LockFileRefusal check"},
        {"platform/RunFolder.cpp", "QLockFile", "in the program's own new folder, or after an isFile check"},
    };
    const auto isAllowed = [&allowed](const QString& file, const QString& line) {
        return std::any_of(std::begin(allowed), std::end(allowed), [&](const Allowed& a) {
            return (a.file == nullptr || file == QLatin1String(a.file)) && (a.line == nullptr || line.contains(QLatin1String(a.line)));
        });
    };
    QStringList found;
    int scanned = 0;
    for (const ProgramSource& source : ProgramSources()) {
        ++scanned;
        const QStringList lines = source.text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.startsWith(QStringLiteral("//")) || !writes.match(line).hasMatch() || isAllowed(source.relative, line))
                continue;
            found << QStringLiteral("%1:%2: %3").arg(source.relative).arg(i + 1).arg(line);
        }
    }
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
