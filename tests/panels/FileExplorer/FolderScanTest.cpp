// What the explorer's workers read: sub-folders and folder contents over a tree with a link loop, an
// unreadable folder, a FIFO and hidden entries, and the mount roots from a mount table.
#include "panels/FileExplorer/FolderScan.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds one small tree per test that holds each awkward kind of entry at once. SetUp uses fatal
// assertions, so a failed step skips the test body, while TearDown still runs.
class FolderScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        // mkpath creates both levels, so Beta, .hidden and locked each hold a sub-folder. alpha
        // must exist before alpha/deep.txt is written into it.
        for (const char* folder : {"Beta/inner", "alpha", ".hidden/x", "locked/inside"})
            ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
        for (const char* file : {"b.txt", "A.TXT", "c.cpp", ".secret.txt", "alpha/deep.txt"})
            ASSERT_TRUE(TestSupport::WriteFile(root.filePath(QString::fromLatin1(file)), "x"));
        ASSERT_TRUE(QFile::link(m_dir.path(), root.filePath("loop")));           // a link back up: a loop
        ASSERT_TRUE(QFile::link(root.filePath("absent"), root.filePath("broken")));
        ASSERT_TRUE(QFile::link(root.filePath("self.txt"), root.filePath("self.txt")));  // a link to itself
        // Opening a FIFO for reading blocks until a writer appears, and none does here, so a
        // listing that opened its entries would hang. The .txt name makes it match the patterns
        // below.
        ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("pipe.txt")).constData(), 0600), 0);
        // Comes last because locked/inside could not be created once the rights are gone.
        ASSERT_TRUE(QFile::setPermissions(root.filePath("locked"), QFileDevice::Permissions()));
    }
    void TearDown() override
    {
        // m_dir is destroyed after TearDown and removes the tree then; without these rights it
        // could not empty locked.
        QFile::setPermissions(m_dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ExeOwner);
    }
    QString Path(const char* name = "") const { return WithSlash(m_dir.path()) + QString::fromLatin1(name); }

    QTemporaryDir m_dir;
};

QStringList Names(const std::vector<FolderEntry>& entries)
{
    QStringList names;
    for (const FolderEntry& entry : entries)
        names.append(entry.name);
    return names;
}

// Cuts each path after its last slash. A bare name has none, so lastIndexOf gives -1 and mid(0)
// keeps it whole.
QStringList FileNames(const std::vector<QString>& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(path.mid(path.lastIndexOf(u'/') + 1));
    return names;
}

TEST_F(FolderScanTest, SubFoldersAreSortedWithoutCaseAndHiddenOnesFollowTheToggle)
{
    for (const bool hidden : {false, true}) {
        std::vector<FolderEntry> entries;
        ASSERT_TRUE(ScanChildFolders(m_dir.path(), hidden, entries));
        // loop counts as a folder because its target is one; broken, self.txt and pipe.txt do not.
        // A case-sensitive sort would put Beta before alpha.
        const QStringList expected = hidden ? QStringList{".hidden", "alpha", "Beta", "locked", "loop"}
                                            : QStringList{"alpha", "Beta", "locked", "loop"};
        EXPECT_EQ(Names(entries), expected);
        for (const FolderEntry& entry : entries) {
            EXPECT_EQ(entry.hidden, entry.name.startsWith(u'.')) << entry.name.toStdString();
            EXPECT_EQ(entry.link, entry.name == "loop");
        }
    }
    std::vector<FolderEntry> entries;
    // The indexes below rely on hidden folders being left out: alpha is 0 and Beta is 1.
    ASSERT_TRUE(ScanChildFolders(m_dir.path(), false, entries));
    EXPECT_TRUE(entries[1].hasChildFolder);   // Beta/inner
    EXPECT_FALSE(entries[0].hasChildFolder);  // alpha holds a file only
    // The loop is listed one level at a time, never walked.
    ASSERT_TRUE(ScanChildFolders(Path("loop/loop/loop"), false, entries));
    // Three hops through the link end at the root again, so the same four folders appear. The
    // vector already held four entries, so this also shows that a scan replaces them instead of
    // appending.
    EXPECT_EQ(Names(entries).size(), 4);
    EXPECT_FALSE(ScanChildFolders(Path("nothing-here"), false, entries));
    // Root bypasses permission bits and could read locked, so the check only holds for other
    // users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(ScanChildFolders(Path("locked"), false, entries));
    }
}

TEST_F(FolderScanTest, ContentsListFoldersFirstAndOnlyFilesMatchingThePattern)
{
    struct Case {
        const char* pattern;
        bool hidden;
        QStringList names;
        int folders;
    };
    // The pattern filters files, never folders. It ignores case, as A.TXT matches *.txt, and *.*
    // also takes broken, which has no dot. The last number counts the folders at the front of the
    // list.
    const Case cases[] = {
        {"*.*", false, {"alpha", "Beta", "locked", "loop", "A.TXT", "b.txt", "broken", "c.cpp", "pipe.txt", "self.txt"}, 4},
        {"*.txt", false, {"alpha", "Beta", "locked", "loop", "A.TXT", "b.txt", "pipe.txt", "self.txt"}, 4},
        {"*.h;*.cpp", true, {".hidden", "alpha", "Beta", "locked", "loop", "c.cpp"}, 5},
        {"*.txt", true, {".hidden", "alpha", "Beta", "locked", "loop", ".secret.txt", "A.TXT", "b.txt", "pipe.txt", "self.txt"}, 5},
    };
    for (const Case& c : cases) {
        const FolderContents contents = ListFolderContents(m_dir.path(), QString::fromLatin1(c.pattern), c.hidden);
        EXPECT_TRUE(contents.ok);
        EXPECT_EQ(FileNames(contents.names), c.names) << c.pattern;
        EXPECT_EQ(contents.folderCount, c.folders) << c.pattern;
    }
    const FolderContents listed = ListFolderContents(m_dir.path(), "*.*", false);
    // The names are relative and folder ends in a slash, even though the path passed in has none,
    // so joining the two gives a full path.
    EXPECT_EQ(listed.folder + listed.names.front(), Path("alpha"));
    // Links that lead nowhere are listed, and named as such.
    EXPECT_EQ(listed.brokenLinks, (QSet<QString>{"broken", "self.txt"}));
    const FolderContents missing = ListFolderContents(Path("nothing-here"), "*.*", false);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.names.empty());
}

TEST(FolderContentsBatch, ALargeFolderHandsOverASortedFirstBatchBeforeTheWholeSortedList)
{
    struct Case {
        int folders;
        int files;
        bool batch;
    };
    // 8 entries come back in one go, while 520 are enough to trigger an early batch.
    for (const Case c : {Case{3, 5, false}, Case{20, 500, true}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The multiplier scrambles creation order (Dir0, Dir919, Dir838) so that sorting has work
        // to do. 7919 shares no factor with 1000, so no name repeats and mkdir does not fail on a
        // duplicate.
        for (int i = 0; i < c.folders; ++i)
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Dir%1").arg(i * 7919 % 1000)));
        for (int i = 0; i < c.files; ++i)
            ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QStringLiteral("f%1.txt").arg(i * 7919 % 100000)), ""));
        std::vector<FolderContents> batches;
        const FolderContents all = ListFolderContents(dir.path(), QStringLiteral("*.*"), false,
                                                      [&](FolderContents first) { batches.push_back(std::move(first)); });
        ASSERT_EQ(batches.size(), c.batch ? 1u : 0u) << c.files;
        ASSERT_EQ(all.names.size(), static_cast<std::size_t>(c.folders + c.files));
        // Points into batches, which must not grow from here on. The full list and the early batch
        // then pass the same order checks.
        std::vector<const FolderContents*> listings{&all};
        for (const FolderContents& batch : batches)
            listings.push_back(&batch);
        for (const FolderContents* listing : listings) {
            EXPECT_EQ(listing->folder, WithSlash(dir.path()));
            const QStringList names = FileNames(listing->names);
            for (int row = 0; row < names.size(); ++row)
                EXPECT_EQ(row < listing->folderCount, names[row].startsWith(u'D')) << names[row].toStdString();
            // Folders and files are sorted separately: with 20 and 500 the full list is checked
            // over rows 0 to 19 and 20 to 519, never across the border. The strict comparison also
            // rules out duplicates.
            for (const auto& [first, last] : {std::pair{0, listing->folderCount}, std::pair{listing->folderCount, static_cast<int>(names.size())}}) {
                for (int row = first + 1; row < last; ++row)
                    EXPECT_LT(names[row - 1].toCaseFolded(), names[row].toCaseFolded());
            }
        }
        for (const FolderContents& batch : batches) {
            EXPECT_EQ(batch.names.size(), 300u);
            // Only membership is required; the batch need not be the first 300 rows of the full
            // list.
            for (const QString& name : batch.names)
                EXPECT_NE(std::find(all.names.begin(), all.names.end(), name), all.names.end()) << name.toStdString();
        }
    }
}

TEST(MountRoots, RootThenRemovableMountsThenHome)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("mounts");
    // Mount tables write a space as octal \040, which must be decoded. The proc and /run/user
    // lines are there to be dropped.
    ASSERT_TRUE(TestSupport::WriteFile(table, "/dev/sda1 / ext4 rw 0 0\n"
                                              "proc /proc proc rw 0 0\n"
                                              "/dev/sdb1 /media/u/My\\040Stick vfat rw 0 0\n"
                                              "server:/x /mnt/nfs nfs rw 0 0\n"
                                              "/dev/sdc1 /run/media/u/disk ext4 rw 0 0\n"
                                              "tmpfs /run/user/1000 tmpfs rw 0 0\n"));
    const std::vector<MountRoot> roots = ListMountRoots(table);
    QStringList paths;
    for (const MountRoot& root : roots)
        paths.append(root.path);
    EXPECT_EQ(paths, QStringList({"/", "/media/u/My Stick/", "/mnt/nfs/", "/run/media/u/disk/", WithSlash(QDir::homePath())}));
    // The label is the last path component, then the whole path in brackets without its closing
    // slash.
    EXPECT_EQ(roots[1].text, "My Stick [/media/u/My Stick]");
    EXPECT_EQ(ListMountRoots(dir.filePath("absent")).size(), 2u);  // "/" and home
}

} // namespace
