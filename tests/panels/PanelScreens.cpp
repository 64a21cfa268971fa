// Screens of the text clip, output, code library, code snippets, comments and project panels and of Search
// Everything in a window beside a text view; disabled, so test runs never show them. Run under a display:
// tests_panels --gtest_also_run_disabled_tests --gtest_filter='DISABLED_PanelScreens.*' (/tmp/panel-*.png).
#include "panels/CodeLibrary/CodeLibDocker.h"
#include "panels/CodeLibrary/CodeLibLinks.h"
#include "panels/CodeLibrary/QueryListDocker.h"
#include "panels/Comments/CommentsDocker.h"
#include "panels/ExternalTools/ExternalToolRun.h"
#include "panels/ExternalTools/ToolRuns.h"
#include "panels/Output/OutputDocker.h"
#include "panels/Output/OutputSink.h"
#include "panels/Project/ProjectDialogs.h"
#include "panels/Project/ProjectDocker.h"
#include "panels/Project/ProjectTags.h"
#include "panels/SearchEverything/SearchEverythingDialog.h"
#include "panels/Tags/TagsManager.h"
#include "panels/TextClip/TextClipDocker.h"

#include "core/language/LexerMap.h"
#include "core/services/NullServices.h"
#include "core/services/Registries.h"
#include "core/services/ServiceScope.h"
#include "core/util/Log.h"
#include "editing/typing/TypingAids.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewOnDocument.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

class ScreenFrame : public NullMainFrame {
public:
    CTextEditView* GetActiveTextView() override { return view; }
    // Opens a file by showing its text in the one view, its line selected.
    bool OpenFile(const QString& path, const CmdLinePos& pos) override
    {
        view->SetText(QString::fromUtf8(TestSupport::ReadFile(path)));
        // Line numbers arrive counted from 1 and the view counts from 0: 5 becomes 4, while 0 or a
        // negative number ends at the first line.
        const sptr_t line = std::max(pos.line, 1) - 1;
        view->Calls().GotoLine(line);
        view->Calls().SetSel(view->PositionFromLine(line), view->Calls().LineEndPosition(line));
        return true;
    }
    // Null until SetUp assigns it; OpenFile uses it unchecked.
    CTextEditView* view = nullptr;
};

// GoogleTest skips a suite whose name starts with DISABLED_, so the prefix is what keeps these
// tests out of normal runs. Each test docks its panels in the window, which then owns them, and
// saves a picture for a person to look at.
class DISABLED_PanelScreens : public ViewOnDocument {
protected:
    DISABLED_PanelScreens() : ViewOnDocument(QStringLiteral("/home/user/project/main.cpp")) {}
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        frame.view = &view;
        window.resize(1100, 650);
        window.setCentralWidget(&view);
        view.SetText(QStringLiteral("#include <vector>\n\nint main()\n{\n    std::vector<int> numbers{1, 2, 3};\n    \n}\n"));
        view.GotoPos(view.PositionFromLine(5) + 4);
    }
    // setCentralWidget made the view a child of the window, which would delete it on destruction,
    // so it is taken out again first.
    void TearDown() override { window.takeCentralWidget(); } // the fixture owns the view
    void Shoot(const char* name)
    {
        window.show();
        // The wait runs the event loop, so layout, painting and queued panel updates are done
        // before the grab.
        QTest::qWait(300);
        window.grab().save(QStringLiteral("/tmp/panel-%1.png").arg(QString::fromUtf8(name)));
    }

    ScreenFrame frame;
    ServiceScope<IMainFrame> frameScope{frame};
    // Declared last and so destroyed first: the docks it owns go while the frame service is still
    // registered.
    QMainWindow window;
};

TEST_F(DISABLED_PanelScreens, TextClipInsertedIntoACppFile)
{
    TestSupport::TempAppFolder app;
    QDir(app.Path()).mkpath(QStringLiteral("Clips"));
    // In a raw string, \n stays a backslash and an n, so the clip file holds those two characters
    // and not a line break. The folder has to exist before the write.
    TestSupport::WriteFile(app.FilePath(QStringLiteral("Clips/cpp.xml")),
                           R"x(<Clips><Clip shortcut="for" text="for (auto&amp; $0 : $1) {\n    $SEL$\n}"/><Clip shortcut="if" text="if ($0) {\n    $SEL$\n}"/><Clip shortcut="main" text="int main(int argc, char** argv)\n{\n    $0\n}"/></Clips>)x");
    // Adds an entry to the global lexer map. The reference is used until the clips are loaded, and
    // the entry is erased at the end so that later tests do not see it.
    LexerInfo& lexer = LexerMap[QStringLiteral("ScreenCpp")];
    lexer.name = QStringLiteral("ScreenCpp");
    TiXmlElement link("TextClip");
    link.SetAttribute("clipFile", "cpp.xml");
    lexer.textClips.Load(&link);
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope(aids);
    auto* clips = new CTextClipDocker;
    window.addDockWidget(Qt::LeftDockWidgetArea, clips);
    window.resizeDocks({clips}, {380}, Qt::Horizontal);
    clips->ChooseGroup(QStringLiteral("ScreenCpp"));
    clips->Filter()->setText(QStringLiteral("for"));
    // Emitting the signal runs the handlers of the Return key without needing keyboard focus; the
    // matching clip goes in at the caret set in SetUp.
    emit clips->Filter()->returnPressed();
    Shoot("textclip");
    LexerMap.erase(QStringLiteral("ScreenCpp"));
}

TEST_F(DISABLED_PanelScreens, ToolOutputInTheOutputPanel)
{
    // The test program's extensions route the log and the tools' output to the panel, as the program's do.
    auto* output = new COutputDocker;
    window.addDockWidget(Qt::BottomDockWidgetArea, output);
    window.resizeDocks({output}, {260}, Qt::Vertical);
    LogW(3, "Running tool: wc");
    LogW(1, "An earlier failure, in red");
    ExternalTool tool;
    tool.cmdLine = QStringLiteral("/bin/sh");
    // The é of "café" is the two UTF-8 bytes 303 and 251 in octal. The pause between them sends
    // them in separate writes, so the picture shows whether a character split across two reads
    // comes out whole. 342 202 254 is the euro sign.
    tool.parameter = QStringLiteral("-c \"echo 'Lines, words, bytes of %n%e:'; wc %f; printf 'caf\\303'; sleep 0.2; printf '\\251 \\342\\202\\254 done\\n'\"");
    tool.showOutput = 1;
    ToolContext context;
    context.valid = true;
    context.path = QStringLiteral(QUILLDEX_SOURCE_DIR "/panels/Output/OutputView.cpp");
    StartExternalTool(tool, context);
    // StartExternalTool returns while the tool still runs, so the picture waits until no run is
    // left, for ten seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([] { return ToolRuns::Instance().RunningCount() == 0; }, 10000));
    Shoot("output");
}

TEST_F(DISABLED_PanelScreens, CodeLibraryFindsASnippetAsItIsTypedAndOpensIt)
{
    QTemporaryDir dir;
    // The database file lives in the temporary folder; declared after it, the database is
    // destroyed before the folder is removed.
    CCodeSnippetDB db(dir.filePath(QStringLiteral("lib.db")));
    const qint64 cpp = db.InsertFolder(0, QStringLiteral("C++"), 7);
    const qint64 algorithms = db.InsertFolder(cpp, QStringLiteral("Algorithms"), 7);
    const qint64 tag = db.InsertTag(0, QStringLiteral("stl"));
    // Tags are stored as text, each id in brackets with a semicolon: a tag with id 1 gives "[1];".
    const qint64 sorted = db.InsertSnippet(algorithms, QStringLiteral("sort a vector"), 7, QStringLiteral("[%1];").arg(tag));
    db.InsertSnippet(algorithms, QStringLiteral("binary search"), 7, QStringLiteral("[%1];").arg(tag));
    db.InsertSnippet(cpp, QStringLiteral("read a file"), 7, QString());
    // InsertSnippet is given no body, so the code is written by a separate update; the values bind
    // in order, text to ?1 and id to ?2.
    db.Exec("update code_snippets set snippet = ?1 where id = ?2",
            {QByteArray("std::sort(numbers.begin(), numbers.end());\n"), sorted});
    CCodeSnippetDB::SetCurrent(&db);
    CodeLibLinks::SetOpenSnippet([this](const CodeSnippetRow& row) { view.SetText(row.snippet); });
    auto* snippets = new CQueryListDocker;
    auto* library = new CCodeLibDocker;
    auto* comments = new CCommentsDocker;
    comments->View().SetText(QStringLiteral("TODO: sort in place,\nthen search the sorted range."));
    window.addDockWidget(Qt::LeftDockWidgetArea, library);
    window.addDockWidget(Qt::BottomDockWidgetArea, snippets);
    window.addDockWidget(Qt::RightDockWidgetArea, comments);
    window.resizeDocks({library, comments}, {320, 260}, Qt::Horizontal);
    window.resizeDocks({snippets}, {200}, Qt::Vertical);
    window.show();
    QTest::keyClicks(library->SearchBox(), QStringLiteral("sort"));
    // Row 0 is opened next, so the search has to be finished; "sort a vector" is the only snippet
    // with "sort" in its name.
    ASSERT_TRUE(QTest::qWaitFor([library] { return !library->IsSearching(); }, 10000));
    snippets->List().OpenSnippet(0);
    Shoot("codelibrary");
    // The callback and the current database are global, while the database is local to this test
    // and the docks live on until the window goes. Both are cleared before the database is
    // destroyed.
    CodeLibLinks::SetOpenSnippet(nullptr);
    CCodeSnippetDB::SetCurrent(nullptr);
}

// A small C++ project with its tags, loaded into a Project panel docked at the left; main.cpp in the view.
CProjectDocker* LoadShapesProject(QMainWindow& window, const QTemporaryDir& project, IMainFrame& frame)
{
    QDir(project.path()).mkpath(QStringLiteral("src/geometry"));
    TestSupport::WriteFile(project.filePath(QStringLiteral("src/main.cpp")),
                           "#include \"geometry/shapes.h\"\n\nint main()\n{\n    Circle circle(2.0);\n"
                           "    return static_cast<int>(circle.Area());\n}\n");
    TestSupport::WriteFile(project.filePath(QStringLiteral("src/geometry/shapes.h")),
                           "// Shapes with an area.\n#pragma once\n\nclass Shape {\npublic:\n    virtual ~Shape() = default;\n"
                           "    virtual double Area() const = 0;\n};\n\nclass Circle : public Shape {\npublic:\n"
                           "    explicit Circle(double radius);\n    double Area() const override;\n\nprivate:\n"
                           "    double m_radius;\n};\n");
    TestSupport::WriteFile(project.filePath(QStringLiteral("src/geometry/shapes.cpp")),
                           "#include \"geometry/shapes.h\"\n\nCircle::Circle(double radius) : m_radius(radius) {}\n\n"
                           "double Circle::Area() const\n{\n    return 3.14159 * m_radius * m_radius;\n}\n");
    TestSupport::WriteFile(project.filePath(QStringLiteral("README.md")), "# Shapes\n");
    ProjectInfo info;
    info.name = QStringLiteral("shapes");
    info.path = project.path();
    // The tags are written before the panel loads the project, to the path that ProjectTagsPath
    // derives from the same project info.
    CTagsManager run(false);
    run.sourcePath = info.path;
    run.tagsFilePath = ProjectTagsPath(info);
    run.extraOptions = ProjectCtagsOptions({});
    run.RunCtags();
    auto* docker = new CProjectDocker;
    window.addDockWidget(Qt::LeftDockWidgetArea, docker);
    window.resizeDocks({docker}, {380}, Qt::Horizontal);
    docker->Container().LoadProject(std::make_shared<const ProjectInfo>(info));
    frame.OpenFile(project.filePath(QStringLiteral("src/main.cpp")), CmdLinePos{5, -1});
    // The window owns the docker since addDockWidget, so callers must not delete it.
    return docker;
}

TEST_F(DISABLED_PanelScreens, ProjectExplorerAndSymbols)
{
    QTemporaryDir project;
    CProjectDocker* docker = LoadShapesProject(window, project, frame);
    Shoot("project-explorer");
    docker->Container().ShowSymbolsView();
    docker->Container().Symbols().FilterBox()->setText(QStringLiteral("ar"));
    Shoot("project-symbols");
    // The current project is global and would outlast this test, whose project folder is deleted
    // at its end.
    SetCurrentProject(nullptr);
}

TEST_F(DISABLED_PanelScreens, SearchEverythingListsFilesAndSymbolsOfTheProject)
{
    QTemporaryDir project;
    LoadShapesProject(window, project, frame);
    window.show();
    CSearchEverythingDialog dialog(&window);
    dialog.show();
    QTest::keyClicks(dialog.FilterBox(), QStringLiteral("ci"));
    QTest::qWait(600);
    // The dialog is a window of its own, which Shoot would miss because it grabs only the main
    // window.
    dialog.grab().save(QStringLiteral("/tmp/panel-search-everything.png"));
    SetCurrentProject(nullptr);
}

TEST_F(DISABLED_PanelScreens, GoToDefinitionOpensAnotherFileOfTheProject)
{
    QTemporaryDir project;
    LoadShapesProject(window, project, frame);
    ProjectTagsManager().GoToDefinition(QStringLiteral("Area"));
    Shoot("go-to-definition");
    SetCurrentProject(nullptr);
}

TEST_F(DISABLED_PanelScreens, NewProjectDialogWithItsBanner)
{
    const std::vector<ProjectInfo> none;
    CProjectCreateDialog dialog(none);
    dialog.Create();
    dialog.SetFolder(QStringLiteral("/home/user/shapes"));
    dialog.resize(520, 420);
    dialog.show();
    QTest::qWait(400);
    dialog.grab().save(QStringLiteral("/tmp/panel-new-project.png"));
}

} // namespace
