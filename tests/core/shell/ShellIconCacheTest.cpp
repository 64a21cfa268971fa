// Shell icons: own icons by extension, background lookups through the cache, and painting that never waits.
#include "core/settings/AppSettings.h"
#include "core/shell/ShellIconCache.h"

#include <QFile>
#include <QMutexLocker>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives FileIconItem::FetchIcon under chosen icon options and checks which icon comes back and
// whether a lookup ran for it. The fixture swaps the cache's lookup for a fake that counts its
// calls, answering icon 7 with overlay 2, or -1 for both when the path ends in "missing". Lookup,
// cache and started count are static and outlive a test, so the tests use different paths and
// compare counts with a value read beforehand. A background fetch has its answer only after
// WaitForIdle.
class IconFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_calls = std::make_shared<std::atomic<int>>(0);
        // The lambda holds its own share of the counter, so a lookup still running cannot outlive
        // the number it increments.
        auto calls = m_calls;
        ShellIconCache::SetLookup([calls](const QString& path, int, bool, bool) {
            ++*calls;
            return path.endsWith(QLatin1String("missing")) ? std::pair<int, int>(-1, -1) : std::pair<int, int>(7, 2);
        });
    }
    void TearDown() override
    {
        // Running lookups must end before the fake is taken away, or they would run on into the
        // next test.
        ShellIconCache::WaitForIdle(20000);
        ShellIconCache::SetLookup(nullptr);
    }
    void SetOptions(bool sys, bool overlay)
    {
        m_settings.useSysFileIcon = sys;
        m_settings.useOverlayIcon = overlay;
    }

    AppSettings m_settings;
    // Declared after m_settings, so it is built after the settings it refers to and destroyed
    // before them.
    SettingsScope m_settingsScope{m_settings};
    std::shared_ptr<std::atomic<int>> m_calls;
};

} // namespace

TEST_F(IconFixture, WithBothOptionsOffEveryItemGetsTheProgramsOwnIconAndNoLookupStarts)
{
    SetOptions(false, false);
    const int offset = GetSystemImageList().GetOwnIconOffset();
    struct Case {
        QString path;
        int kind;
        bool openFolder;
        int own;
    };
    // Own icons are numbered from the offset, so "/src" expects offset + 0 closed and offset + 1
    // open. "README.TXT" and "main.Cpp" show that the extension's case does not matter.
    const Case cases[] = {
        {"/src/noext", FileIconItem::File, false, 25},   {"/src/README.TXT", FileIconItem::File, false, 17},
        {"/src/main.Cpp", FileIconItem::File, false, 7}, {"/src/page.html", FileIconItem::File, false, 20},
        {"/src/data.bin", FileIconItem::File, false, 3}, {"/src", FileIconItem::Folder, false, 0},
        {"/src", FileIconItem::Folder, true, 1},         {"/", FileIconItem::Drive, false, 26},
        {"/proj", FileIconItem::ProjectRoot, false, 28},
    };
    const int started = ShellIconCache::StartedLookups();
    for (const Case& c : cases) {
        FileIconItem item(c.path, c.kind, true);
        item.FetchIcon(c.openFolder, false, true);
        EXPECT_EQ(item.icon, offset + c.own) << c.path.toStdString();
        EXPECT_FALSE(GetSystemImageList().Icon(item.icon).isNull()) << c.path.toStdString();
    }
    EXPECT_EQ(ShellIconCache::StartedLookups(), started);
}

TEST_F(IconFixture, ABackgroundFileIsLookedUpOnceAndThenTakenFromTheCache)
{
    SetOptions(true, false);
    for (const char* path : {"/bg/first.c", "/bg/missing"}) {
        FileIconItem first(QString::fromLatin1(path), FileIconItem::File, true);
        first.FetchIcon(false, false, true);
        EXPECT_EQ(first.icon, -1);
        ASSERT_TRUE(ShellIconCache::WaitForIdle(20000));
        // The calls so far are the baseline: later fetches may not add to it, even for
        // "/bg/missing", whose cached -1 looks the same as no answer yet.
        const int callsAfterFirst = *m_calls;

        // Later paints ask nobody: the cached answer, also a failed one (-1), is used.
        for (int i = 0; i < 3; ++i) {
            FileIconItem again(QString::fromLatin1(path), FileIconItem::File, true);
            again.FetchIcon(false, false, true);
            EXPECT_EQ(again.icon, QByteArray(path).endsWith("missing") ? -1 : 7);
            EXPECT_EQ(again.overlay, QByteArray(path).endsWith("missing") ? -1 : 2);
        }
        ASSERT_TRUE(ShellIconCache::WaitForIdle(20000));
        EXPECT_EQ(*m_calls, callsAfterFirst);
    }
}

TEST_F(IconFixture, PaintingNeverWaitsForTheLockAndRepeatedPaintsStartOneLookup)
{
    SetOptions(true, true);
    const int started = ShellIconCache::StartedLookups();
    {
        // This thread holds the cache's lock during the fetch, so the item has to do without the
        // cache: it keeps -1 and starts nothing, leaving the lookup to a later paint.
        QMutexLocker held(&ShellIconCache::Lock());
        FileIconItem item(QStringLiteral("/bg/locked.py"), FileIconItem::File, true);
        item.FetchIcon(false, false, true); // returns at once without an icon
        EXPECT_EQ(item.icon, -1);
        EXPECT_EQ(item.overlay, -1);
        EXPECT_EQ(ShellIconCache::StartedLookups(), started);
    }
    // Many paints of a path whose lookup is slow start one lookup between them.
    std::atomic<bool> release{false};
    // The lookup spins on a local flag held by reference, so the test must set it and wait for
    // idle before the flag goes out of scope.
    ShellIconCache::SetLookup([&release](const QString&, int, bool, bool) {
        while (!release)
            QThread::msleep(1);
        return std::pair<int, int>(5, -1);
    });
    for (int i = 0; i < 20; ++i) {
        FileIconItem item(QStringLiteral("/bg/slow.js"), FileIconItem::File, true);
        item.FetchIcon(false, false, true);
    }
    // The flag is still false here, so the one lookup cannot have finished: the other 19 paints
    // found it pending, not cached.
    EXPECT_EQ(ShellIconCache::StartedLookups(), started + 1);
    release = true;
    ASSERT_TRUE(ShellIconCache::WaitForIdle(20000));
}

TEST_F(IconFixture, ForegroundItemsAndRemoteFoldersAreAnsweredDirectly)
{
    SetOptions(true, false);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("note.txt"));
    // The temporary QFile closes at the end of the statement and leaves an empty note.txt on disk.
    QFile(file).open(QIODevice::WriteOnly);
    FileIconItem local(file, FileIconItem::File, false);
    local.FetchIcon(false, false, false);
    EXPECT_GE(local.icon, 0);
    FileIconItem gone(dir.filePath(QStringLiteral("gone.txt")), FileIconItem::File, false);
    gone.FetchIcon(false, false, false);
    // The fake would answer 7 for this name, so -1 shows that a foreground item for a file not on
    // disk does not get its icon from it.
    EXPECT_EQ(gone.icon, -1);

    FileIconItem remote(QStringLiteral("/pub"), FileIconItem::Folder, true, true);
    FileIconItem localFolder(dir.path(), FileIconItem::Folder, false);
    remote.FetchIcon(false, false, true);
    localFolder.FetchIcon(false, false, true);
    // Nothing waits for idle before this, so both folders need their icon at once; the null check
    // below rules out two equal failures.
    EXPECT_EQ(remote.icon, localFolder.icon);
    EXPECT_FALSE(remote.hidden);
    EXPECT_FALSE(GetSystemImageList().Icon(remote.icon).isNull());
}
