// Projects: ctags options and file patterns as tables, the tags file guard, and loading a project (a folder
// with a symlink loop) into the panel, then a cancelled load that keeps the previous one.
#include "controls/InputDialog.h"
#include "controls/ProgressDlg.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/language/LexerMap.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "controls/FileExplorerFilterCombo.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/FileExplorer/FolderScan.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "panels/Project/ProjectDialogs.h"
#include "panels/Project/ProjectDocker.h"
#include "panels/Project/ProjectExplorerDlg.h"
#include "panels/Project/ProjectTags.h"
#include "panels/Tags/TagsManager.h"
#include "platform/MessageBox.h"

#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks projects from their settings up to the dialogs: which ctags options and patterns the
// languages give, when a tags file may be written, how the panel loads a project, and how projects
// are created, renamed and removed. Panel tests write a small folder, load it through
// CProjectDocker and then compare the global state, namely the current project, its tags and its
// file list. That state outlives a test, so the tests that load a project reset it with
// SetCurrentProject(nullptr). Message boxes get preset answers from MessageCapture, and work that
// finishes later is awaited with UiWait.
TEST(Projects, LanguagesGiveCtagsOptionsAndFilePatterns)
{
    // CPP becomes "C++,C" at its own place in the list, so the order of the languages is kept. The
    // name "c++" passes through unchanged, and with no languages the option is left out
    // altogether.
    const std::pair<QStringList, QStringList> options[] = {
        {{"CPP", "Java"}, {"--languages=C++,C,Java", "-R"}},
        {{"Java", "CPP"}, {"--languages=Java,C++,C", "-R"}},
        {{}, {"-R"}},
        {{"c++"}, {"--languages=c++", "-R"}},
    };
    for (const auto& [languages, expected] : options)
        EXPECT_EQ(ProjectCtagsOptions(languages), expected) << languages.join(u',').toStdString();

    LexerMap[QStringLiteral("C")].name = QStringLiteral("C");
    LexerMap[QStringLiteral("C")].extensions = QStringLiteral("c;h");
    // "Unknown" adds no pattern but still counts for the separators: after C it leaves a trailing
    // semicolon, before C it leaves nothing.
    const std::pair<QStringList, QString> patterns[] = {
        {{"C", "Unknown"}, "*.c;*.h;"},
        {{"Unknown", "C"}, "*.c;*.h"},
        {{}, ""},
    };
    for (const auto& [languages, expected] : patterns) {
        ProjectInfo project;
        project.lexers = languages;
        EXPECT_EQ(GetFilePatterns(project), expected) << languages.join(u',').toStdString();
    }
    // The map is shared by the whole test program, so the entry must not stay for later tests.
    LexerMap.erase(QStringLiteral("C"));
}

TEST(Projects, TagsFileIsNeverWrittenThroughALinkNorReplacedUnasked)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("profile"));
    TestSupport::WriteFile(target, "keep me\n");
    // The answer is what a message box would return, and questions counts how many times the user
    // should have been asked.
    struct Case {
        const char* name;
        QByteArray content; // empty: a link to the target, or no file with "missing"
        int answer;
        bool mayWrite;
        int questions;
    };
    // The answers are chosen to work against the expected result where no question is due: the
    // link is refused although the answer would be Yes, and the file with the marker may be
    // written although it would be No. For a foreign file the answer decides.
    const Case cases[] = {
        {"link", "", Platform::IdYes, false, 0},
        {"missing", "", Platform::IdYes, true, 0},
        {"ours", QByteArray(kProjectTagsMarker) + "main\ta.c\t1\n", Platform::IdNo, true, 0},
        {"foreign-no", "main\ta.c\t1\n", Platform::IdNo, false, 1},
        {"foreign-yes", "main\ta.c\t1\n", Platform::IdYes, true, 1},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // An empty content creates no file, so "missing" stays missing; the link is told apart by
        // its name.
        if (QByteArray(c.name) == "link")
            ASSERT_TRUE(QFile::link(target, path));
        else if (!c.content.isEmpty())
            TestSupport::WriteFile(path, c.content);
        TestSupport::MessageCapture messages(c.answer);
        EXPECT_EQ(MayWriteProjectTags(path), c.mayWrite) << c.name;
        int questions = 0;
        // Counts the boxes with Yes, No and Cancel, so a plain notice, such as one about a link,
        // is not taken for a question.
        for (const auto& message : messages.Messages())
            questions += message.buttons == Platform::MessageButtons::YesNoCancel ? 1 : 0;
        EXPECT_EQ(questions, c.questions) << c.name;
    }
    // The link's target must still have its content after all the cases, including the ones
    // answered with Yes.
    EXPECT_EQ(TestSupport::ReadFile(target), QByteArray("keep me\n"));
}

// Keeps the line along with the path, because the position at which a tag opens is checked too.
class OpenRecorder : public NullMainFrame {
public:
    std::vector<std::pair<QString, int>> opened;
    bool OpenFile(const QString& path, const CmdLinePos& pos) override
    {
        opened.emplace_back(path, pos.line);
        return true;
    }
};

TEST(ProjectPanel, LoadsTagsAndFilesThroughALinkLoopAndACancelledLoadKeepsThem)
{
    OpenRecorder frame;
    ServiceScope<IMainFrame> scope{frame};
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("src/sub"));
    TestSupport::WriteFile(dir.filePath(QStringLiteral("src/main.c")), "int main(){}\n");
    TestSupport::WriteFile(dir.filePath(QStringLiteral("src/sub/min.c")), "int min(){}\n");
    // src/sub/loop points back to src, so a scan that followed it would go on through
    // src/sub/loop/sub/loop and never run out of folders.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("src/sub/loop"))));
    // Written by hand, so this test needs no ctags. Two tags give a search pattern plus a line
    // field, the third a bare line number, so both address forms are read. The marker comes first.
    TestSupport::WriteFile(dir.filePath(QStringLiteral("tags")),
                           QByteArray(kProjectTagsMarker) + "main\tsrc/main.c\t/^int main(){}$/;\"\tfunction\tline:1\n"
                                                            "min\tsrc/sub/min.c\t/^int min(){}$/;\"\tfunction\tline:1\n"
                                                            "name\tsrc/main.c\t3;\"\tvariable\n");
    ProjectInfo info;
    info.name = QStringLiteral("p");
    info.path = dir.path();
    const ProjectRef project = std::make_shared<const ProjectInfo>(info);

    CProjectDocker docker;
    CProjectDockContainer& panel = docker.Container();
    panel.LoadProject(project);
    // Compares shared pointers, so the panel must hold this very object and not an equal copy.
    EXPECT_EQ(CurrentProject(), project);
    EXPECT_EQ(ProjectTagsManager().Tags().Size(), 3U);
    EXPECT_EQ(ProjectFileList()->size(), 3); // the two sources and the tags file; the loop is not followed
    // The explorer shows the project folder as its only root and lists it with the project's filter.
    CFileExplorerTreeView& tree = panel.Explorer().Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), dir.path());
    // The project names no languages, so it has no patterns of its own and the filter falls back
    // to *.*.
    EXPECT_EQ(panel.Explorer().FilterCombo().currentText(), QStringLiteral("Project Filter(*.*)"));
    // The list and the tree load separately, so both must be idle before their contents are read.
    ASSERT_TRUE(UiWait::Until([&] { return !panel.Explorer().List().IsLoading() && !tree.IsLoading(); }));
    QStringList listed;
    for (int row = 0; row < panel.Explorer().List().Model().Count(); ++row)
        listed << QFileInfo(panel.Explorer().List().Model().PathAt(row)).fileName();
    EXPECT_TRUE(listed.contains(QStringLiteral("src")) && listed.contains(QStringLiteral("tags"))) << listed.join(u' ').toStdString();
    // A folder below the project's root is found and selected (as Locate File does).
    const QString sub = QDir(dir.filePath(QStringLiteral("src/sub"))).absolutePath() + u'/';
    ASSERT_EQ(tree.SelectPath(sub), 1);
    EXPECT_TRUE(UiWait::Until([&] { return CFileExplorerTreeView::GetItemPath(tree.currentItem()) == sub; }));

    CProjectTagsDlg& symbols = panel.Symbols();
    // The filter matches letters in order with gaps allowed: "mn" fits "main" and "min", but
    // "name" has no n after its m, so two rows remain.
    symbols.FilterBox()->setText(QStringLiteral("mn"));
    EXPECT_EQ(symbols.Model().rowCount(), 2);
    // The first row is current without a click, so Enter has a tag to open.
    EXPECT_EQ(symbols.List()->currentIndex().row(), 0);
    // Enter opens the selected tag at its line, line 1 as any other, and clears the filter.
    emit symbols.FilterBox()->returnPressed();
    ASSERT_EQ(frame.opened.size(), 1U);
    EXPECT_EQ(frame.opened.back().second, 1);
    EXPECT_TRUE(symbols.FilterBox()->text().isEmpty());

    // A second project whose load is cancelled at once: the first stays loaded with its lists.
    QTemporaryDir other;
    // 200000 tags keep the load busy long enough for the progress dialog to appear and be
    // cancelled.
    QByteArray many(kProjectTagsMarker);
    for (int i = 0; i < 200000; ++i)
        many += "t" + QByteArray::number(i) + "\tx.c\t" + QByteArray::number(i + 1) + ";\"\tvariable\n";
    TestSupport::WriteFile(other.filePath(QStringLiteral("tags")), many);
    // A copy that differs from the first project just in its path, so the name cannot tell the two
    // apart.
    ProjectInfo second = info;
    second.path = other.path();
    // Has to be set up before LoadProject, which returns after the load has ended; the cancel
    // happens while it runs.
    UiWait::When([] { return CProgressDlg::GetCurrent() != nullptr; }, [] { CProgressDlg::GetCurrent()->OnCancel(); });
    panel.LoadProject(std::make_shared<const ProjectInfo>(second));
    // The cancelled load must not have replaced any part of the state: project, tags and file list
    // still belong to the first.
    EXPECT_EQ(CurrentProject(), project);
    EXPECT_EQ(ProjectTagsManager().Tags().Size(), 3U);
    EXPECT_EQ(ProjectFileList()->size(), 3);
    SetCurrentProject(nullptr);
}

// Lists the direct children in tree order, so comparing with it checks the sorting as well as the
// names.
QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int index = 0; index < item->childCount(); ++index)
        texts << item->child(index)->text(0);
    return texts;
}

TEST(ProjectPanel, TheExplorersTreeShowsANewFolderAndItsFavouritesGoToTheFileExplorers)
{
    OpenRecorder frame;
    ServiceScope<IMainFrame> scope{frame};
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("src"));
    ProjectInfo info;
    info.name = QStringLiteral("p");
    info.path = dir.path();
    CProjectDocker docker;
    CProjectDockContainer& panel = docker.Container();
    panel.LoadProject(std::make_shared<const ProjectInfo>(info));
    CFileExplorerTreeView& tree = panel.Explorer().Tree();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    // Waits for the first listing, so that "made" can appear later only because of the menu
    // command.
    ASSERT_TRUE(UiWait::Until([&] { return !tree.IsLoading() && ChildTexts(root) == QStringList{"src"}; }));

    // Replaces the name prompt with one that answers "made" at once, since a real dialog would
    // wait for a user. Returning true accepts the text, and the previous prompt is kept for
    // putting back.
    const CShellContextMenu::Prompt previous = CShellContextMenu::SetPrompt([](const QString&, const QString&, QString& text) {
        text = QStringLiteral("made");
        return true;
    });
    CShellContextMenu menu(&panel.Explorer());
    menu.SetObjects({WithSlash(dir.path())});
    menu.Run(CShellContextMenu::IdNewFolder);
    // The tree picks up the new folder some time after the command, and sorts it before "src".
    EXPECT_TRUE(UiWait::Until([&] { return ChildTexts(root) == QStringList({"made", "src"}); }))
        << ChildTexts(root).join(u' ').toStdString();

    // A copy and not a reference, because the command below changes the list and the copy is used
    // to restore it.
    const std::vector<FavoriteItem> kept = Settings->fileExplorer.favorites;
    menu.Run(CShellContextMenu::IdAddToFavorites);
    // Put back before the ASSERT, which would leave the function on failure with the replaced
    // prompt still in place.
    CShellContextMenu::SetPrompt(previous);
    ASSERT_EQ(Settings->fileExplorer.favorites.size(), kept.size() + 1);
    EXPECT_EQ(Settings->fileExplorer.favorites.back().path, WithSlash(dir.path()));
    EXPECT_TRUE(Settings->projectExplorer.favorites.empty());
    Settings->fileExplorer.favorites = kept;
    SetCurrentProject(nullptr);
}

// Holds back what is posted to the Project panel instead of delivering it, so the test can hand it
// over later. Notifications to other panels are dropped, and arg, the ticket, ends up in the
// notification's second field.
class NotifyRecorder : public NullMainFrame {
public:
    std::vector<PanelNotification> posted; // to the Project panel
    void NotifyPanel(int panelId, int code, CDocument*, sptr_t arg) override
    {
        if (panelId == PanelProject)
            posted.push_back({code, 0, arg});
    }
};

// After a tag run the load is posted to the panel (asked first for a new project); the panel loads the
// project the ticket names, and a ticket is good once.
TEST(ProjectPanel, TagRunPostsTheLoadAndThePanelLoadsTheProjectOnce)
{
    NotifyRecorder frame;
    ServiceScope<IMainFrame> scope{frame};
    QTemporaryDir dir;
    TestSupport::WriteFile(dir.filePath(QStringLiteral("main.c")), "int main(void) { return 0; }\n");
    ProjectInfo info;
    info.name = QStringLiteral("posted");
    info.path = dir.path();
    const ProjectRef project = std::make_shared<const ProjectInfo>(info);
    struct Case {
        bool askToLoad;
        bool reload;
        int answer;
        bool posted;
    };
    // When asked, the answer decides; otherwise reload does. The last two rows carry answers that
    // contradict the expected result, so an answer used without a question would show.
    const Case cases[] = {
        {true, false, Platform::IdNo, false},
        {true, false, Platform::IdYes, true},
        {false, true, Platform::IdNo, true},
        {false, false, Platform::IdYes, false},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all rows, so each row looks at the growth of the list and not
        // at its length.
        const std::size_t before = frame.posted.size();
        TestSupport::MessageCapture messages(c.answer);
        GenerateTags(project, c.askToLoad, c.reload, nullptr);
        // From the second row on, the folder already holds the tags file of the first run, so this
        // also shows that running over it again asks nothing more.
        EXPECT_EQ(messages.Messages().size(), c.askToLoad ? 1U : 0U);
        EXPECT_EQ(frame.posted.size() - before, c.posted ? 1U : 0U) << c.askToLoad << c.reload;
    }
    EXPECT_TRUE(TestSupport::ReadFile(dir.filePath(QStringLiteral("tags"))).contains("main\t"));
    // Two of the four rows post a load. Both name the same project, yet their tickets must differ.
    ASSERT_EQ(frame.posted.size(), 2U);
    EXPECT_EQ(frame.posted[0].code, NotifyLoadProject);
    EXPECT_NE(frame.posted[0].second, frame.posted[1].second);

    CProjectDocker docker;
    // Delivers the first notification by hand, as the main frame would. This uses up its ticket,
    // so taking it again below gives null, while the second ticket still yields the project.
    docker.OnPanelNotify(frame.posted[0]);
    EXPECT_EQ(CurrentProject(), project);
    EXPECT_EQ(ProjectTagsManager().Tags().Size(), 1U);
    EXPECT_EQ(TakePostedProject(frame.posted[0].second), nullptr);
    EXPECT_EQ(TakePostedProject(frame.posted[1].second), project);
    // Cleared first, so that the null check after the next notification means that a ticket
    // without a project loaded nothing.
    SetCurrentProject(nullptr);
    docker.OnPanelNotify({NotifyLoadProject, 0, 12345});
    EXPECT_EQ(CurrentProject(), nullptr);
}

// New Project keeps the dialog open with a message for an empty or taken name or folder; Manage Projects
// renames in the banner input box, removes after Yes and keeps a valid selection.
TEST(ProjectDialogs, NewProjectRefusesClashesAndManageRenamesAndRemovesAfterYes)
{
    std::vector<ProjectInfo> projects(2);
    projects[0].name = QStringLiteral("one");
    projects[0].path = QStringLiteral("/w/one");
    projects[1].name = QStringLiteral("two");
    projects[1].path = QStringLiteral("/w/two");
    struct Case {
        const char* name;
        const char* folder;
        const char* message; // empty: accepted
    };
    // Each clash is tested by itself: "two" comes with a free folder, and "/w/one" with a free
    // name, so the message shows which check refused the input.
    const Case cases[] = {
        {"", "/w/new", "Project name or path cannot be empty!"},
        {"new", "", "Project name or path cannot be empty!"},
        {"two", "/w/new", "The project name has been existed!"},
        {"new", "/w/one", "The project of this directory has been existed with name \"one\" !"},
        {"new", "/w/new", ""},
    };
    for (const Case& c : cases) {
        // A new dialog for each row, so text or state from a refused attempt cannot carry over.
        // DispatchCommand with IDOK takes the place of a click on OK.
        CProjectCreateDialog dialog(projects);
        dialog.Create();
        dialog.NameBox()->setText(QString::fromUtf8(c.name));
        dialog.FolderBox()->setText(QString::fromUtf8(c.folder));
        TestSupport::MessageCapture messages(Platform::IdOk);
        dialog.DispatchCommand(Win32xx::IDOK);
        const bool accepted = *c.message == 0;
        // The window is gone after an accepted entry and still open after a refused one.
        EXPECT_EQ(dialog.IsWindow(), !accepted) << c.name << " " << c.folder;
        // ASSERT and not EXPECT, because the first message is read by index right after it.
        ASSERT_EQ(messages.Messages().size(), accepted ? 0U : 1U) << c.name << " " << c.folder;
        if (!accepted) {
            EXPECT_EQ(messages.Messages()[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(dialog.Result().name, QStringLiteral("new"));
        }
    }

    // Works on the caller's vector itself: the rename and the removals below are visible in
    // projects. It still has two entries here, as the accepted create dialog only offered its
    // Result.
    CProjectManageDialog manage(projects);
    manage.Create();
    // Rename asks in the program's banner input box, starting from the current name.
    QString asked;
    // Set up before the click, because the input box is modal and the click does not return until
    // it closes. The waiting code then reads the offered name, replaces it and confirms.
    UiWait::When([] { return qobject_cast<CInputDialog*>(QApplication::activeModalWidget()) != nullptr; }, [&asked] {
        auto* input = qobject_cast<CInputDialog*>(QApplication::activeModalWidget());
        asked = input->GetEdit()->text();
        input->GetEdit()->setText(QStringLiteral("first"));
        input->DispatchCommand(Win32xx::IDOK);
    });
    qobject_cast<QAbstractButton*>(manage.GetDlgItem(CProjectManageDialog::kRenameId))->click();
    // No row was chosen, so this also shows that the first project is selected when the dialog
    // opens.
    EXPECT_EQ(asked, QStringLiteral("one"));
    EXPECT_EQ(projects[0].name, QStringLiteral("first"));
    {
        // The block ends this capture before the one that answers Yes is created.
        TestSupport::MessageCapture no(Platform::IdNo);
        manage.Remove();
    }
    EXPECT_EQ(projects.size(), 2U);
    TestSupport::MessageCapture yes(Platform::IdYes);
    // The second call follows without choosing a row, so the first removal must have moved the
    // selection to the project that is left.
    manage.Remove();
    manage.Remove();
    EXPECT_TRUE(projects.empty());
    manage.Remove(); // nothing left: nothing asked
    EXPECT_EQ(yes.Messages().size(), 2U);
}

} // namespace
