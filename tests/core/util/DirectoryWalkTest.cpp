// The folder walk and its file-name patterns.
#include "core/util/DirectoryWalk.h"
#include "platform/FileNameBytes.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(DirectoryWalk, MatchFileSpecs)
{
    struct Case { const char* name; const char* patterns; bool match; };
    const Case cases[] = {
        {"main.C", "*.c;*.h", true},
        {"main.cpp", "*.c;*.h", false},
        {"Makefile", "*.*", true},
        {"Makefile", "", true},
        {"Makefile", ";;", true},
        {"a.txt", "?.TXT", true},
        {"ab.txt", "?.txt", false},
        {"notes.txt", ";*.md;;*.txt", true},
        {"x.tar.gz", "*.gz", true},
        // Names matched by their bytes: a byte that is not UTF-8 is one character of its own.
        {"bad\xFF\xFE.c", "*.c;*.h", true},
        {"bad\xFF\xFE.c", "bad??.C", true},
        {"bad\xFF\xFE.c", "bad?.c", false},
        {"\xE9t\xE9.txt", "*.txt", true},
        {"\xFF", "?", true},
        {"\xC3\x89T\xC3\x89.TXT", "\xC3\xA9t\xC3\xA9.txt", true},  // letters without regard to case beyond ASCII
        {"\xF0\x9F\x98\x80.md", "?.md", true},                       // a character outside the BMP is one
        {"a[1].c", "a[1].c", true},                                   // brackets are plain characters
        {"a1.c", "a[1].c", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFileSpecs(FileNameFromBytes(c.name), QString::fromUtf8(c.patterns)), c.match)
            << c.name << " / " << c.patterns;
}

class WalkTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"a.c", "b.h", "readme", "sub/c.c", "sub/deep/d.c", ".hidden.c", ".git/e.c", "sub/.f.c"})
            TestSupport::WriteFile(m_dir.filePath(QString::fromUtf8(file)), "x");
        // A link back to the top must not make the walk go round.
        QFile::link(m_dir.path(), m_dir.filePath("sub/loop"));
        // Neither a FIFO nor a dangling link is a file to read; the walk goes on past them.
        ::mkfifo(QFile::encodeName(m_dir.filePath("sub/pipe.c")).constData(), 0600);
        QFile::link(m_dir.filePath("absent.c"), m_dir.filePath("sub/dangling.c"));
    }
    QStringList Walk(const QString& folder, const QString& patterns, bool recursive, bool hidden)
    {
        QStringList paths;
        const int count = ReadDirectoryTree(folder, patterns, recursive, hidden, &paths);
        EXPECT_EQ(count, paths.size());
        for (QString& path : paths)
            path = QDir(m_dir.path()).relativeFilePath(path);
        paths.sort();
        return paths;
    }
    QTemporaryDir m_dir;
};

TEST_F(WalkTree, RecursiveHiddenAndTrailingSeparator)
{
    const QStringList all = Walk(m_dir.path(), "*.c;*.h", true, false);
    EXPECT_EQ(all, QStringList({"a.c", "b.h", "sub/c.c", "sub/deep/d.c"}));
    EXPECT_EQ(Walk(m_dir.path() + "/", "*.c;*.h", true, false), all);
    EXPECT_EQ(Walk(m_dir.path(), "*.c", false, false), QStringList({"a.c"}));
    EXPECT_EQ(Walk(m_dir.path(), "*.c", true, true),
              QStringList({".git/e.c", ".hidden.c", "a.c", "sub/.f.c", "sub/c.c", "sub/deep/d.c"}));
    EXPECT_EQ(Walk(m_dir.path(), "", false, false), QStringList({"a.c", "b.h", "readme"}));

    QStringList paths;
    ReadDirectoryTree(m_dir.path() + "/", "*.c", false, false, &paths);
    EXPECT_EQ(paths, QStringList({m_dir.path() + "/a.c"}));
    EXPECT_EQ(ReadDirectoryTree(m_dir.filePath("absent"), "*.*", true, false), 0);
}

TEST_F(WalkTree, ChildFolders)
{
    EXPECT_TRUE(HaveChildFolder(m_dir.path(), false));
    EXPECT_TRUE(HaveChildFolder(m_dir.filePath("sub"), false));   // deep, and the link "loop"
    // A link to a folder is listed below its folder (never walked): it counts.
    QDir(m_dir.path()).mkdir("links");
    QFile::link(m_dir.filePath("sub"), m_dir.filePath("links/to-sub"));
    EXPECT_TRUE(HaveChildFolder(m_dir.filePath("links"), false));
    EXPECT_FALSE(HaveChildFolder(m_dir.filePath("sub/deep"), true));
    TestSupport::WriteFile(m_dir.filePath("only-hidden/.h/x"), "x");
    EXPECT_FALSE(HaveChildFolder(m_dir.filePath("only-hidden"), false));
    EXPECT_TRUE(HaveChildFolder(m_dir.filePath("only-hidden"), true));
    EXPECT_FALSE(HaveChildFolder(m_dir.filePath("absent"), true));
}

TEST_F(WalkTree, CancelStopsAndStatusNamesEachFolder)
{
    bool cancel = false;
    QStringList statuses;
    DirectoryWalkControl control;
    control.cancelled = [&] { return cancel; };
    control.status = [&](const QString& text) {
        statuses.append(text);
        cancel = true;
    };
    const int count = ReadDirectoryTree(m_dir.path(), "*.c", true, false, nullptr, &control);
    EXPECT_LE(count, 2);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_TRUE(statuses[0].startsWith("Reading directory:\n\"" + m_dir.path() + "/")) << statuses[0].toStdString();

    // In one folder of many files the walk stops at the entry where the cancel comes.
    for (int i = 0; i < 50; ++i)
        TestSupport::WriteFile(m_dir.filePath(QStringLiteral("many/%1.c").arg(i)), "x");
    int asked = 0;
    DirectoryWalkControl flat;
    flat.cancelled = [&] { return ++asked > 5; };
    EXPECT_EQ(ReadDirectoryTree(m_dir.filePath("many"), "*.c", false, false, nullptr, &flat), 5);
}

} // namespace
