// Atomic writes: a failed or abandoned write leaves the old file as it was.
#include "platform/WriteFileAtomically.h"

#include "platform/FileNameBytes.h"
#include "platform/SaveTemporary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
    // expected text fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A file-size limit makes writes past it fail as a full disk would; root ignores read-only folders.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without privileges.
        getrlimit(RLIMIT_FSIZE, &previous);
        // By default this signal ends the process at the first write past the limit. Ignored, it
        // lets that write fail with an error the code under test can report, so it has to be set
        // before the limit.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes first, so that no write can meet it once the signal's earlier handling is
        // back.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

bool TestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("user's\n") == 7;
}

TEST(WriteFileAtomically, FailedWritesLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.txt"));
    const QByteArray old("old text\n");
    // 256 KiB is four times the 64 KiB limit set below, so this write is bound to cross it, while
    // the 1000 bytes of the first case stay far under it.
    const QByteArray big(256 * 1024, 'x');
    struct Case {
        const char* what;
        QString path;
        // The writer's return value says whether to go on: the first case turns a successful Write
        // into false, which must end as Stopped, not as a failure of the disk.
        Platform::AtomicWriter writer;
        Platform::AtomicWriteResult::Outcome outcome;
    };
    const Case cases[] = {
        {"writer gives up", file,
         [](Platform::AtomicFileOutput& out) { return !out.Write(QByteArray(1000, 'y')); },
         Platform::AtomicWriteResult::Stopped},
        {"past the size limit", file,
         [&big](Platform::AtomicFileOutput& out) { return out.Write(big); },
         Platform::AtomicWriteResult::NotWritten},
        {"a folder where the file should be", dir.filePath(QStringLiteral("folder")),
         [&big](Platform::AtomicFileOutput& out) { return out.Write(big); },
         Platform::AtomicWriteResult::NotOpened},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        // The old text is written anew for each case, before the limit applies, so that no case
        // depends on what the one before it left.
        ASSERT_TRUE(Platform::WriteFileAtomically(file, old).Ok());
        Platform::AtomicWriteResult result;
        {
            // The limit covers the whole process, so it lives only for this one write; the checks
            // and the test's own output run after it is lifted.
            FileSizeLimit limit(64 * 1024);
            result = Platform::WriteFileAtomically(c.path, c.writer);
        }
        EXPECT_EQ(result.outcome, c.outcome);
        // A reason is expected just when the system refused something; a writer that gave up by
        // itself leaves it empty.
        EXPECT_EQ(result.reason.isEmpty(), c.outcome == Platform::AtomicWriteResult::Stopped) << result.reason.toStdString();
        EXPECT_EQ(ReadAll(file), old);
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
    }
    ASSERT_TRUE(Platform::WriteFileAtomically(file, QByteArray("new\n"), QFileDevice::ReadOwner | QFileDevice::WriteOwner).Ok());
    EXPECT_EQ(ReadAll(file), QByteArray("new\n"));
    // An empty set of flags means that neither the group nor others may read the file after a save
    // that asked for owner access alone.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

TEST(WriteFileAtomically, ANameThatIsNotUtf8IsReplacedInPlaceTheSameWay)
{
    QTemporaryDir dir;
    // A lone 0xE9 byte followed by a dot is not valid UTF-8. The escape ends at the dot, because a
    // dot is no hexadecimal digit.
    const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
    const QString name = FileNameFromBytes(native);
    const auto read = [&native] {
        QFile file;
        // Opening by the raw bytes checks the name really on disk, without a conversion through
        // QString. The QFile takes over the descriptor and closes it.
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray("<unreadable>");
        return file.readAll();
    };
    ASSERT_TRUE(Platform::WriteFileAtomically(name, QByteArray("old\n")).Ok());
    EXPECT_EQ(read(), QByteArray("old\n"));
    Platform::AtomicWriteResult result;
    {
        FileSizeLimit limit(64 * 1024);
        result = Platform::WriteFileAtomically(name, QByteArray(256 * 1024, 'x'));
    }
    EXPECT_EQ(result.outcome, Platform::AtomicWriteResult::NotWritten);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(read(), QByteArray("old\n"));
    // The folder is read with readdir, so a name that is not UTF-8 is counted like the others.
    // Names starting with a dot, "." and ".." among them, are left out.
    const auto entries = [&dir] {
        int count = 0;
        if (DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData())) {
            while (const dirent* entry = ::readdir(folder))
                count += entry->d_name[0] != '.';
            ::closedir(folder);
        }
        return count;
    };
    EXPECT_EQ(entries(), 1);  // no temporary file left
    ASSERT_TRUE(Platform::WriteFileAtomically(name, QByteArray("new\n"), QFileDevice::ReadOwner | QFileDevice::WriteOwner).Ok());
    EXPECT_EQ(read(), QByteArray("new\n"));
    struct stat info {};
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    // The mask drops the file type bits from st_mode; 0600 is reading and writing for the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::unlink(native.constData());  // a name QTemporaryDir cannot remove
}

// A save killed before its rename leaves its temporary; the next save of that file removes it, and keeps a
// temporary that a live save still holds and every file named otherwise.
TEST(WriteFileAtomically, TheNextSaveRemovesTheTemporaryOfAKilledSave)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.txt"));
    const QByteArray target = QFile::encodeName(file);
    ASSERT_TRUE(Platform::WriteFileAtomically(file, QByteArray("old\n")).Ok());
    QByteArray killed;
    const int killedFd = Platform::CreateSaveTemporary(target, killed);
    ASSERT_GE(killedFd, 0);
    ASSERT_EQ(::write(killedFd, "half", 4), 4);
    ::close(killedFd); // what the system does when the process dies: the lock is gone, the file stays
    QByteArray live;
    // This descriptor stays open across the save below, which is what sets this temporary apart
    // from the killed one.
    const int liveFd = Platform::CreateSaveTemporary(target, live);
    ASSERT_GE(liveFd, 0);
    // These names come close to a temporary of big.txt without being one: the first has the marker
    // but another kind of tail, the third has the marker after a different file's name, and the
    // other two have no marker.
    const QStringList others = {QStringLiteral("big.txt.quilldex-save-notes"), QStringLiteral("big.txt.bak"),
                                QStringLiteral("other.txt.quilldex-save-abcd1234"), QStringLiteral("big.txt.SXoRSB")};
    for (const QString& name : others)
        ASSERT_TRUE(TestFile(dir.filePath(name)));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(killed)));

    ASSERT_TRUE(Platform::WriteFileAtomically(file, QByteArray("new\n")).Ok());
    EXPECT_EQ(ReadAll(file), QByteArray("new\n"));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(killed)));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(live)));
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    ::close(liveFd);
}

// Names too long for the temporary's marker and random part: each file's temporaries fit the folder and
// are its own, so that a save removes those its killed save left and never those of a name with the same
// start (a multi-byte character across the cut included).
TEST(WriteFileAtomically, LongNamesSaveAndRemoveOnlyTheirOwnLeftTemporaries)
{
    QTemporaryDir dir;
    // In UTF-8 each é takes two bytes, so the start is 214 + 4 + 20 = 238 bytes and the full names
    // are 245. The two names differ only in their last seven bytes, so a temporary named by a cut
    // start alone would fit both.
    const QString start = QString(214, u'a') + QStringLiteral("\u00e9\u00e9") + QString(20, u'b');
    // Common Linux file systems allow 255 bytes in a name. The first name fills that; the second,
    // with a 23-byte tail like the abcd1234 one in the test above, would come to 256, one too
    // many.
    for (const QString& name : {QString(255, u'n'), QString(233, u'n'), start + QStringLiteral("one.txt"), start + QStringLiteral("two.txt")}) {
        const QString file = dir.filePath(name);
        ASSERT_TRUE(Platform::WriteFileAtomically(file, QByteArray("old\n")).Ok()) << name.size();
        EXPECT_EQ(ReadAll(file), QByteArray("old\n"));
    }
    const QString one = dir.filePath(start + QStringLiteral("one.txt"));
    const QString two = dir.filePath(start + QStringLiteral("two.txt"));
    QByteArray killedOne;
    QByteArray killedTwo;
    // The pairs hold pointers because the loop copies each pair; the temporary's path must reach
    // killedOne and killedTwo themselves.
    for (auto [file, killed] : {std::pair{&one, &killedOne}, std::pair{&two, &killedTwo}}) {
        const int fd = Platform::CreateSaveTemporary(QFile::encodeName(*file), *killed);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // Only the part after the last slash is measured, in bytes, as the limit applies to one
        // name and not to the whole path.
        EXPECT_LE(killed->size() - killed->lastIndexOf('/') - 1, 255);
        // A cut through the middle of an é would leave half a character, which decodes to the
        // replacement character.
        EXPECT_FALSE(QString::fromUtf8(*killed).contains(QChar::ReplacementCharacter));
    }
    ASSERT_TRUE(Platform::WriteFileAtomically(one, QByteArray("new\n")).Ok());
    EXPECT_EQ(ReadAll(one), QByteArray("new\n"));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(killedOne)));
    // Saving the first file must not touch the second one's temporary, even though their names
    // share 238 bytes; only the second file's own save removes it.
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(killedTwo)));
    ASSERT_TRUE(Platform::WriteFileAtomically(two, QByteArray("new\n")).Ok());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(killedTwo)));
    // The four saved files are all that remains. Hidden entries are listed too, so a leftover
    // whose name starts with a dot would also be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

} // namespace
