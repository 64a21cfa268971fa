// Run folders: the folders that ended runs left are removed, those of live runs, of runs still making theirs,
// links and other names are kept.
#include "platform/RunFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>

#include <utime.h>

namespace {

const QString kPrefix = QStringLiteral("quilldex-test-");

// A folder as a run leaves it when it is killed: a file, and its lock naming a process that has ended.
void LeaveEndedRun(const QString& folder, const QByteArray& liveLock)
{
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("0")});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QList<QByteArray> lines = liveLock.split('\n');
    lines[0] = QByteArray::number(pid);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile lock(QDir(folder).filePath(QStringLiteral("run.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(lines.join('\n'));
    QFile tags(QDir(folder).filePath(QStringLiteral("tags")));
    ASSERT_TRUE(tags.open(QIODevice::WriteOnly));
    tags.write("main\tmain.c\t1\n");
}

void AgeByAnHour(const QString& path)
{
    const time_t hourAgo = ::time(nullptr) - 3600;
    const utimbuf times{hourAgo, hourAgo};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

TEST(RunFolder, FoldersOfEndedRunsAreRemovedAndTheOthersKept)
{
    QTemporaryDir parent;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(parent.isValid() && elsewhere.isValid());
    const QDir dir(parent.path());

    Platform::RunFolder live(kPrefix, parent.path());
    ASSERT_TRUE(live.IsValid());
    EXPECT_TRUE(live.Path().startsWith(dir.filePath(kPrefix)));
    EXPECT_EQ(QFileInfo(live.Path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    QFile liveLock(QDir(live.Path()).filePath(QStringLiteral("run.lock")));
    ASSERT_TRUE(liveLock.open(QIODevice::ReadWrite));
    const QByteArray lockText = liveLock.readAll();
    // A run that has gone on for an hour keeps its folder: a lock's age says nothing.
    ASSERT_TRUE(liveLock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    liveLock.close();

    LeaveEndedRun(dir.filePath(kPrefix + QStringLiteral("Ended1")), lockText);
    ASSERT_TRUE(dir.mkdir(kPrefix + QStringLiteral("NoLock"))); // a run between making its folder and locking it
    // An empty folder without a lock for an hour: its run let the lock go and was stopped before removing it.
    ASSERT_TRUE(dir.mkdir(kPrefix + QStringLiteral("Empty1")));
    AgeByAnHour(dir.filePath(kPrefix + QStringLiteral("Empty1")));
    // And one as old that holds a file: kept, as anything without a lock that is not empty.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(kPrefix + QStringLiteral("Holds1"))));
    QFile held(dir.filePath(kPrefix + QStringLiteral("Holds1/notes")));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    held.close();
    AgeByAnHour(dir.filePath(kPrefix + QStringLiteral("Holds1")));
    LeaveEndedRun(dir.filePath(kPrefix + QStringLiteral("TooLong")), lockText);
    LeaveEndedRun(QDir(elsewhere.path()).filePath(QStringLiteral("target")), lockText);
    ASSERT_TRUE(QFile::link(QDir(elsewhere.path()).filePath(QStringLiteral("target")), dir.filePath(kPrefix + QStringLiteral("Linked"))));

    EXPECT_EQ(Platform::RunFolder::RemoveEnded(parent.path(), kPrefix), 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(kPrefix + QStringLiteral("Ended1"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(kPrefix + QStringLiteral("Empty1"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(live.Path()).filePath(QStringLiteral("run.lock"))));
    for (const QString& kept : {QStringLiteral("NoLock"), QStringLiteral("Holds1"), QStringLiteral("TooLong"), QStringLiteral("Linked")})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(kPrefix + kept))) << qPrintable(kept);
    EXPECT_TRUE(QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("target/tags"))));

    // A new run clears what ended runs left before it makes its own folder; the live run's folder stays.
    LeaveEndedRun(dir.filePath(kPrefix + QStringLiteral("Ended2")), lockText);
    {
        Platform::RunFolder next(kPrefix, parent.path());
        ASSERT_TRUE(next.IsValid());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(kPrefix + QStringLiteral("Ended2"))));
        EXPECT_TRUE(QFileInfo::exists(live.Path()));
    }
    // A run that ends normally takes its folder with it.
    EXPECT_EQ(dir.entryList({kPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot).size(), 5);
}

} // namespace
