// The FTP semaphores shared by running instances: a second holder waits, a crashed one blocks nobody.
#include "FtpExplorer/sites/InstanceSemaphore.h"
#include "tests/FtpExplorer/support/PrivateRuntimeFolder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

TEST(InstanceSemaphore, ASecondHolderWaitsUntilTheFirstReleases)
{
    PrivateRuntimeFolder runtime;
    // Two objects on one lock file stand for two instances: each has its own open file.
    InstanceSemaphore first(QStringLiteral("qdx-test.lock"));
    InstanceSemaphore second(QStringLiteral("qdx-test.lock"));
    ASSERT_TRUE(first.tryAcquire(1, 0));
    EXPECT_FALSE(second.tryAcquire(1, 100));
    EXPECT_FALSE(first.tryAcquire(1, 0)) << "count one within the process too";

    std::atomic<bool> acquired{false};
    std::thread waiter([&] { acquired.store(second.tryAcquire(1, -1)); });
    EXPECT_FALSE(acquired.load());
    first.release();
    waiter.join();
    EXPECT_TRUE(acquired.load());
    EXPECT_FALSE(first.tryAcquire(1, 50));
    second.release();   // from another thread than the one that took it
    EXPECT_TRUE(first.tryAcquire(1, 0));
    first.release();
}

TEST(InstanceSemaphore, AHolderThatDiesReleasesTheLock)
{
    PrivateRuntimeFolder runtime;
    InstanceSemaphore semaphore(QStringLiteral("qdx-test.lock"));
    // Another process takes the lock and is killed while it holds it.
    QProcess holder;
    holder.start(QStringLiteral("/usr/bin/python3"),
                 {"-c", "import fcntl,sys,time\nf=open(sys.argv[1],'a')\nfcntl.flock(f,fcntl.LOCK_EX)\nprint('held',flush=True)\n"
                        "time.sleep(60)\n",
                  semaphore.LockFilePath()});
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << "python3 did not start";
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("held"));
    EXPECT_FALSE(semaphore.tryAcquire(1, 100));
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_TRUE(semaphore.tryAcquire(1, 30000));
    semaphore.release();
}
