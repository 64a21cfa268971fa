// A project in a tree whose every level is named with bytes that are not UTF-8: the settings keep its
// folders through a restart, its symbols open their files, Locate reaches its folders and programs run
// in them, or say why they cannot, always with the same bytes.
#include "core/language/LexerMap.h"
#include "core/search/FindOptions.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "controls/FileExplorerFilterCombo.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FolderSearch.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/FileExplorer/FolderScan.h"
#include "panels/Process/ProcessRunner.h"
#include "panels/Project/ProjectDocker.h"
#include "panels/Project/ProjectExplorerDlg.h"
#include "panels/Project/ProjectTags.h"
#include "panels/Tags/TagsManager.h"
#include "platform/FileNameBytes.h"

#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <set>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Takes a project whose folders and file have names that are not UTF-8 through settings, tags, the
// project panel, folder search and child processes. The fixture creates the tree with system calls
// and keeps its paths as raw bytes; the tests hand them to the program as QString through
// FileNameFromBytes and turn results back with FileNameToBytes before comparing. Comparing bytes
// shows a lost or replaced byte that a displayed name could hide. A recording main frame and a
// search sink collect what the program opens or finds.
class OpenedFiles : public NullMainFrame {
public:
    std::vector<QString> opened;
    bool OpenFile(const QString& path, const CmdLinePos&) override
    {
        opened.push_back(path);
        return true;
    }
};

// The base names of the files a folder search searched.
class NamesSink : public FileResultSink {
public:
    void AddFile(FileMatches&& file) override
    {
        // The part after the last slash is kept; without a slash lastIndexOf gives -1, so mid(0)
        // keeps the whole path.
        const QByteArray path = FileNameToBytes(file.path);
        names.insert(path.mid(path.lastIndexOf('/') + 1));
    }
    std::set<QByteArray> names;
};

// root/proj\xFF/nondir\xFE\xFF/bad\xFF\xFE.c; the whole tree is removed at the end, which QTemporaryDir
// cannot do for such names.
class ByteNamedProject : public ::testing::Test {
protected:
    // Builds the tree from the outside in, since mkdir makes one level at a time. A failed ASSERT
    // here keeps the test body from running on half a tree.
    void SetUp() override
    {
        const QByteArray root = FileNameToBytes(m_root.path());
        m_project = root + "/proj\xFF";
        m_folder = m_project + "/nondir\xFE\xFF";
        m_file = m_folder + "/bad\xFF\xFE.c";
        ASSERT_EQ(::mkdir(m_project.constData(), 0700), 0);
        ASSERT_EQ(::mkdir(m_folder.constData(), 0700), 0);
        // O_EXCL makes the open fail if the file already exists, so the test is sure to work on a
        // file it created.
        const int fd = ::open(m_file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray text = "int byte_named_function(void) { return 1; }\n";
        ASSERT_EQ(::write(fd, text.constData(), static_cast<size_t>(text.size())), text.size());
        ::close(fd);
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the tree is gone by the time m_root
        // cleans up. The command names the root alone, and rm finds the names below it by itself.
        const QByteArray command = "rm -rf -- '" + FileNameToBytes(m_root.path()) + "'";
        EXPECT_EQ(std::system(command.constData()), 0);
    }

    // The byte arrays hold the real paths; these three give the QString form that the program's
    // interfaces take.
    QString Project() const { return FileNameFromBytes(m_project); }
    QString Folder() const { return FileNameFromBytes(m_folder); }
    QString File() const { return FileNameFromBytes(m_file); }

    QTemporaryDir m_root;
    QByteArray m_project;
    QByteArray m_folder;
    QByteArray m_file;
};

TEST_F(ByteNamedProject, SettingsKeepItsFoldersThroughARestart)
{
    TestSupport::TempAppFolder appFolder;
    // Starts from a copy of the program's own config.xml, so that LoadConfig has a complete file
    // to read and the original is not written to.
    ASSERT_TRUE(TestSupport::WriteFile(appFolder.FilePath(QStringLiteral("config.xml")),
                                       TestSupport::ReadFile(TestSupport::FixturePath(QStringLiteral("../../data/config.xml")))));
    {
        // The block ends the life of the first settings object, so the values checked below can
        // come from the saved file alone.
        AppSettings written;
        ASSERT_TRUE(written.LoadConfig());
        // Projects and tools are appended to what the config already holds, so they are read back
        // with back(). The favorites and search folders are replaced, so their positions are
        // known.
        written.projects.push_back({QStringLiteral("p"), Project(), {QStringLiteral("C")}});
        written.fileExplorer.favorites = {{1, QStringLiteral("folder"), Folder() + u'/'}, {2, QStringLiteral("file"), File()}};
        ExternalTool tool;
        tool.title = QStringLiteral("t");
        tool.initDir = Folder();
        written.externalTools.push_back(tool);
        written.searchHistory.dirs = {Folder()};
        ASSERT_TRUE(written.SaveConfig());
    }
    // EF BF BD is U+FFFD in UTF-8, the character a decoder puts in place of bytes it cannot read.
    const QByteArray stored = TestSupport::ReadFile(appFolder.FilePath(QStringLiteral("config.xml")));
    EXPECT_FALSE(stored.contains("\xEF\xBF\xBD")) << "a replacement character stands for a lost byte";

    AppSettings read;
    ASSERT_TRUE(read.LoadConfig());
    ASSERT_FALSE(read.projects.empty());
    EXPECT_EQ(FileNameToBytes(read.projects.back().path), m_project);
    ASSERT_EQ(read.fileExplorer.favorites.size(), 2U);
    EXPECT_EQ(FileNameToBytes(read.fileExplorer.favorites[0].path), m_folder + '/');
    EXPECT_EQ(FileNameToBytes(read.fileExplorer.favorites[1].path), m_file);
    ASSERT_FALSE(read.externalTools.empty());
    EXPECT_EQ(FileNameToBytes(read.externalTools.back().initDir), m_folder);
    ASSERT_FALSE(read.searchHistory.dirs.isEmpty());
    EXPECT_EQ(FileNameToBytes(read.searchHistory.dirs.front()), m_folder);
}

TEST_F(ByteNamedProject, SymbolsOpenLocateReachesAndProgramsRunInItsFolders)
{
    OpenedFiles frame;
    // While this scope lives, files opened through the main frame service arrive in frame.opened.
    ServiceScope<IMainFrame> scope{frame};
    ProjectInfo info;
    info.name = QStringLiteral("p");
    info.path = Project();
    const ProjectRef project = std::make_shared<const ProjectInfo>(info);

    // The project's tags file, written by ctags into the project's own folder.
    CTagsManager manager(false);
    if (manager.ctagsPath.isEmpty())
        GTEST_SKIP() << "ctags is not installed";
    manager.sourcePath = Project();
    manager.tagsFilePath = ProjectTagsPath(info);
    manager.extraOptions = ProjectCtagsOptions(info.lexers);
    // Asked before ctags runs, as no tags file exists yet and the path is therefore free to write.
    ASSERT_TRUE(MayWriteProjectTags(manager.tagsFilePath));
    ASSERT_TRUE(manager.RunCtags());

    CProjectDocker docker;
    CProjectDockContainer& panel = docker.Container();
    // Has to follow RunCtags, because loading the project reads the tags file that ctags has just
    // written.
    panel.LoadProject(project);
    CProjectTagsDlg& symbols = panel.Symbols();
    symbols.FilterBox()->setText(QStringLiteral("byte_named"));
    ASSERT_EQ(symbols.Model().rowCount(), 1);
    // Emits the signal that the Enter key would cause, which opens the one symbol left by the
    // filter.
    emit symbols.FilterBox()->returnPressed();
    ASSERT_EQ(frame.opened.size(), 1U);
    EXPECT_EQ(FileNameToBytes(frame.opened.back()), m_file);

    // Locate: the folder two levels down is selected in the project's tree.
    CFileExplorerTreeView& tree = panel.Explorer().Tree();
    {
        // Captures message boxes around the selection, so that a complaint about the path would
        // show up in the test.
        TestSupport::MessageCapture boxes;
        ASSERT_EQ(tree.SelectPath(Folder() + u'/'), 1);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
    }
    // SelectPath returns before the tree has reached the folder, so the current item is polled.
    // Item paths end with a slash.
    EXPECT_TRUE(UiWait::Until([&] { return FileNameToBytes(CFileExplorerTreeView::GetItemPath(tree.currentItem())) == m_folder + '/'; }));

    // A program runs in the folder and is told the file's bytes; one that cannot start there says so.
    CProcessRunner runner;
    runner.echoOutput = false;
    QByteArray output;
    // Output may arrive in several pieces, so they are appended rather than assigned.
    runner.onCaptured = [&output](const QByteArray& bytes) { output += bytes; };
    // pwd shows the working folder, and "read" is printed if cat could open the file by its bytes.
    const CProcessRunner::Result result = runner.Run(QStringLiteral("/bin/sh"), {"-c", "pwd; cat \"$1\" > /dev/null && echo read", "sh", File()}, Folder());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(output, m_folder + "\nread\n");
    TestSupport::MessageCapture messages;
    EXPECT_FALSE(runner.Run(QStringLiteral("/nonexistent/tool"), {}, Folder()).started);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Failed to create process: /nonexistent/tool")});
    // Adding "gone" to the name gives a folder that does not exist, so here the folder and not the
    // program stops the start. The same capture is still active, so the count rises to two.
    EXPECT_FALSE(runner.Run(QStringLiteral("/bin/true"), {}, Folder() + QStringLiteral("gone")).started);
    EXPECT_EQ(messages.Texts().size(), 2);
}

// Every road that filters names with a pattern lists the file whose name is not UTF-8 beside the others.
TEST_F(ByteNamedProject, PatternsListTheNameOnEveryRoad)
{
    OpenedFiles frame;
    ServiceScope<IMainFrame> scope{frame};
    // An ordinary name beside the odd one shows whether a pattern drops just the name that is not
    // UTF-8.
    const int fd = ::open((m_folder + "/main.c").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "int main(void) { return 0; }\n", 29), 29);
    ::close(fd);
    // LexerMap is global, so this entry is removed again at the end. The ASSERTs come before it,
    // so none of them can leave the entry behind.
    LexerMap[QStringLiteral("C")].name = QStringLiteral("C");
    LexerMap[QStringLiteral("C")].extensions = QStringLiteral("c;h");
    ProjectInfo info;
    info.name = QStringLiteral("p");
    info.path = Project();
    info.lexers = {QStringLiteral("C")};
    const ProjectRef project = std::make_shared<const ProjectInfo>(info);
    CProjectDocker docker;
    CProjectDockContainer& panel = docker.Container();
    // Collects the rows into a set of byte names, so neither row order nor repeats affect the
    // comparison.
    const auto namesListed = [](const ExplorerFileListModel& rows) {
        std::set<QByteArray> names;
        for (int row = 0; row < rows.Count(); ++row)
            names.insert(FileNameToBytes(rows.GetItemFileName(row)));
        return names;
    };
    const std::set<QByteArray> both{"bad\xFF\xFE.c", "main.c"};
    struct Road {
        const char* name;
        std::function<std::set<QByteArray>()> listed;
    };
    // The functions run later, in table order, and that order matters: the file list road uses the
    // panel that the project folder road has loaded. They capture locals by reference, so they may
    // not outlive this test.
    const Road roads[] = {
        {"explorer filter", [&] {
             std::set<QByteArray> names;
             for (const QString& name : ListFolderContents(Folder(), QStringLiteral("*.c;*.h"), false).names)
                 names.insert(FileNameToBytes(name));
             return names;
         }},
        {"project folder", [&] {
             panel.LoadProject(project);
             CProjectExplorerDlg& explorer = panel.Explorer();
             // The extensions "c;h" of the project's one language become the patterns *.c;*.h.
             EXPECT_EQ(explorer.FilterCombo().currentText(), QStringLiteral("Project Filter(*.c;*.h)"));
             EXPECT_EQ(explorer.Tree().SelectPath(Folder() + u'/'), 1);
             // The folder holds two files, so asking for at least two rows keeps an idle list that
             // is not filled yet from ending the wait.
             EXPECT_TRUE(UiWait::Until([&] { return !explorer.List().IsLoading() && explorer.List().Model().Count() >= 2; }));
             return namesListed(explorer.List().Model());
         }},
        {"project file list", [&] {
             panel.Explorer().ShowAllFiles();
             return namesListed(panel.Explorer().List().Model());
         }},
        {"find in folder", [&] {
             FindOptions options;
             // "int" occurs in both files, so a missing name points to the pattern and not to the
             // content.
             options.findText = QStringLiteral("int");
             // The search starts at the project folder, so it has to walk through the subfolder
             // whose name is not UTF-8 to reach the files.
             options.folder = Project();
             options.fileFilter = QStringLiteral("*.c");
             options.includeSubFolders = true;
             NamesSink sink;
             FolderSearch search(options, sink);
             search.Run();
             return sink.names;
         }},
        {"project tags", [&] {
             // Generated as the project generates them: ctags with the project's options over its folder.
             CTagsManager manager(false);
             manager.sourcePath = Project();
             manager.tagsFilePath = ProjectTagsPath(info);
             manager.extraOptions = ProjectCtagsOptions(info.lexers);
             EXPECT_TRUE(manager.RunCtags());
             // The file of each tag line ("name\tfile\t..."), its last part.
             std::set<QByteArray> names;
             QByteArray text(1 << 16, '\0');
             // Opened by its bytes, since the path contains the project folder's name.
             const int tagsFile = ::open(FileNameToBytes(ProjectTagsPath(info)).constData(), O_RDONLY);
             EXPECT_GE(tagsFile, 0);
             // Cuts the 65536-byte buffer down to what one read returned. A failed read gives -1,
             // which is raised to 0, and a failed open gives 0 without reading, so the text is
             // then empty.
             text.resize(tagsFile >= 0 ? std::max<qsizetype>(::read(tagsFile, text.data(), static_cast<size_t>(text.size())), 0) : 0);
             ::close(tagsFile);
             for (const QByteArray& line : text.split('\n')) {
                 const QList<QByteArray> fields = line.split('\t');
                 // Lines starting with "!" are ctags' own header. The field count skips the empty
                 // piece that split leaves after the final newline.
                 if (!line.startsWith('!') && fields.size() > 2)
                     names.insert(fields[1].mid(fields[1].lastIndexOf('/') + 1));
             }
             return names;
         }},
    };
    // EXPECT rather than ASSERT lets the remaining roads run after one fails, and lets the erase
    // below happen.
    for (const Road& road : roads)
        EXPECT_EQ(road.listed(), both) << road.name;
    LexerMap.erase(QStringLiteral("C"));
}

} // namespace
