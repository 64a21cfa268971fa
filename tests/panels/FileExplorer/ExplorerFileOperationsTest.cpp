// The explorer's file operations on a temporary folder: rename and new names, the trash, the clipboard
// forms with paste, the terminal start, and the context menu's items.
#include "panels/FileExplorer/ExplorerFileOperations.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "platform/ProcessStarter.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for its lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_previous(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_previous.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_previous);
    }

private:
    const char* m_name;
    QByteArray m_previous;
};

class FileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("folder/inner"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("data"));  // the data home the trash goes in
        ASSERT_TRUE(TestSupport::WriteFile(File("a.txt"), "alpha"));
        ASSERT_TRUE(TestSupport::WriteFile(File("b.txt"), "beta"));
    }
    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(FileOperationsTest, RenameTakesOneComponentAndNeverReplaces)
{
    struct Case {
        const char* from;
        const char* to;
        bool renamed;
    };
    const Case cases[] = {
        {"a.txt", "../x.txt", false}, {"a.txt", "folder/x.txt", false}, {"a.txt", ".", false},
        {"a.txt", "..", false},       {"a.txt", "", false},             {"a.txt", "b.txt", false},
        {"a.txt", "folder", false},   {"a.txt", "-n c.txt", true},      {"folder", "renamed", true},
    };
    for (const Case& c : cases) {
        const QString to = QString::fromLatin1(c.to);
        const QString failed = RenameEntry(File(c.from), to);
        EXPECT_EQ(failed.isEmpty(), c.renamed) << c.to << ": " << failed.toStdString();
        if (c.renamed) {
            EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(to)));
            ASSERT_TRUE(RenameEntry(m_dir.filePath(to), QString::fromLatin1(c.from)).isEmpty());
        }
    }
    EXPECT_EQ(TestSupport::ReadFile(File("a.txt")), "alpha");
    EXPECT_EQ(TestSupport::ReadFile(File("b.txt")), "beta");
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("../x.txt")));
    EXPECT_TRUE(QFileInfo(File("folder/inner")).isDir());
}

TEST_F(FileOperationsTest, NewFileAndFolderRefuseExistingNames)
{
    QString created;
    EXPECT_TRUE(CreateNewFile(m_dir.path(), "new.txt", &created).isEmpty());
    EXPECT_EQ(created, File("new.txt"));
    EXPECT_EQ(CreateNewFile(m_dir.path(), "a.txt"), "File \"a.txt\" has been existed, please change a file name.");
    EXPECT_EQ(TestSupport::ReadFile(File("a.txt")), "alpha");
    EXPECT_FALSE(CreateNewFile(m_dir.path(), "sub/x.txt").isEmpty());
    EXPECT_TRUE(CreateNewFolder(m_dir.path(), "made").isEmpty());
    EXPECT_EQ(CreateNewFolder(m_dir.path(), "made"), "Folder \"made\" has been existed, please change a folder name.");
    EXPECT_EQ(CreateNewFolder(File("absent"), "x"), QStringLiteral("Wrong folder path: \"%1\".").arg(File("absent/x")));
    EXPECT_FALSE(CreateNewFolder(m_dir.path(), "..").isEmpty());
}

TEST_F(FileOperationsTest, DeleteMovesToTheTrashOfTheDataHome)
{
    {
        // A home on the file's own file system, so the trash is the data home's and not the mount's.
        const ScopedVariable home("HOME", QFile::encodeName(m_dir.path()));
        const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(File("data")));
        EXPECT_TRUE(MoveToTrash(File("a.txt")).isEmpty());
        EXPECT_TRUE(MoveToTrash(File("folder") + u'/').isEmpty());
        EXPECT_FALSE(MoveToTrash(File("absent")).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(File("a.txt")));
    EXPECT_EQ(TestSupport::ReadFile(File("data/Trash/files/a.txt")), "alpha");
    EXPECT_TRUE(QFileInfo::exists(File("data/Trash/info/a.txt.trashinfo")));
    EXPECT_TRUE(QFileInfo(File("data/Trash/files/folder/inner")).isDir());
}

TEST_F(FileOperationsTest, CopyAndCutPasteThroughTheClipboardAskBeforeReplacing)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("target"));
    ASSERT_TRUE(TestSupport::WriteFile(File("target/b.txt"), "old"));
    PutFilesOnClipboard({File("a.txt"), File("b.txt"), File("folder") + u'/'}, false);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith("copy\nfile://"));
    EXPECT_EQ(data->urls().size(), 3);
    ClipboardFiles files = ReadClipboardFiles();
    EXPECT_FALSE(files.cut);
    QStringList asked;
    EXPECT_TRUE(PasteFiles(files, File("target"), [&](const QString& target) {
                    asked.append(target);
                    return false;
                }).isEmpty());
    EXPECT_EQ(asked, QStringList({File("target/b.txt")}));
    EXPECT_EQ(TestSupport::ReadFile(File("target/b.txt")), "old");
    EXPECT_EQ(TestSupport::ReadFile(File("target/a.txt")), "alpha");
    EXPECT_TRUE(QFileInfo(File("target/folder/inner")).isDir());
    EXPECT_TRUE(QFileInfo::exists(File("a.txt")));

    {
        const ScopedVariable home("HOME", QFile::encodeName(m_dir.path()));
        const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(File("data")));
        PutFilesOnClipboard({File("b.txt")}, true);
        files = ReadClipboardFiles();
        EXPECT_TRUE(files.cut);
        EXPECT_TRUE(PasteFiles(files, File("target"), [](const QString&) { return true; }).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(File("b.txt")));
    EXPECT_EQ(TestSupport::ReadFile(File("target/b.txt")), "beta");
    EXPECT_EQ(TestSupport::ReadFile(File("data/Trash/files/b.txt")), "old");  // the replaced one
    // A folder into itself is refused.
    EXPECT_FALSE(PasteFiles({{File("folder")}, false}, File("folder/inner"), {}).isEmpty());
}

TEST_F(FileOperationsTest, TerminalStartsInTheFolderWithoutAShell)
{
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };
    std::vector<Start> starts;
    const ProcessStarter previous = SetProcessStarter([&](const QString& program, const QStringList& arguments,
                                                          const QString& folder) {
        starts.push_back({program, arguments, folder});
        return true;
    });
    const QString odd = File("it's $(rm -rf x)");
    {
        const ScopedVariable unset("TERMINAL", QByteArray());
        EXPECT_TRUE(OpenTerminalIn(odd));
    }
    {
        const ScopedVariable set("TERMINAL", "my-term");
        EXPECT_TRUE(OpenTerminalIn(m_dir.path()));
    }
    SetProcessStarter(previous);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].program, "x-terminal-emulator");
    EXPECT_TRUE(starts[0].arguments.isEmpty());
    EXPECT_EQ(starts[0].folder, odd);
    EXPECT_EQ(starts[1].program, "my-term");
}

TEST(ShellContextMenuItems, FolderFileAndRootTargets)
{
    const auto ids = [](const QStringList& paths) {
        std::vector<int> result;
        for (const ContextMenuItem& item : CShellContextMenu::BuildItems(paths))
            result.push_back(item.id);
        return result;
    };
    using M = CShellContextMenu;
    const std::vector<int> folder{M::IdNewFile, M::IdNewFolder, 0, M::IdFindInFolder, 0, M::IdDosPrompt,
                                  M::IdAddToFavorites, 0, M::IdCut, M::IdCopy, M::IdPaste, 0, M::IdDelete,
                                  M::IdRename, 0, M::IdProperties};
    const std::vector<int> file{M::IdDosPrompt, M::IdAddToFavorites, 0, M::IdCut, M::IdCopy, 0,
                                M::IdDelete, M::IdRename, 0, M::IdProperties};
    std::vector<int> root = folder;
    std::erase(root, static_cast<int>(M::IdRename));
    EXPECT_EQ(ids({"/home/u/src/"}), folder);
    EXPECT_EQ(ids({"/home/u/a.txt"}), file);
    EXPECT_EQ(ids({"/"}), root);
    EXPECT_TRUE(ids({}).empty());
}

} // namespace
