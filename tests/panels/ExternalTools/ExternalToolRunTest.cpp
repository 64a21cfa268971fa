// External tools: placeholder expansion into arguments, a start that fails, and the icon.
#include "core/services/LoadedProject.h"
#include "core/util/Log.h"
#include "panels/ExternalTools/ExternalToolIcon.h"
#include "panels/ExternalTools/ExternalToolRun.h"
#include "panels/Project/ProjectTags.h"
#include "platform/FileNameBytes.h"
#include "platform/ProcessStarter.h"

#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ExternalToolRun, PlaceholdersFillEachArgumentOnceAndKeepPathsWhole)
{
    ToolContext context;
    context.valid = true;
    // Spaces, quotes and two dots in one path: the arguments must not split at the space, and only
    // the last dot starts the extension, so %n is "a.b" and %e is ".txt".
    context.path = QStringLiteral("/home/u/my \"dir\"/a.b.txt");
    context.word = QStringLiteral("word");
    context.column = 4;
    context.line = 9;
    ToolContext odd = context;
    // If a filled-in value were scanned again, the "%l" in this file name would turn into the line
    // number 9.
    odd.path = QStringLiteral("/tmp/%l.txt");
    ToolContext none;
    struct Case {
        const char* parameter;
        // The case keeps a reference, so the contexts are declared before the table and must
        // outlive it.
        const ToolContext& context;
        QStringList arguments;
    };
    // %d ends with a slash, which is why "%d%n.o" needs none of its own. Unknown placeholders and
    // lone percent signs pass through unchanged. No project folder is set in these contexts, so %p
    // is empty: alone it vanishes, while "-p%p" leaves "-p".
    const Case cases[] = {
        {"%f", context, {QStringLiteral("/home/u/my \"dir\"/a.b.txt")}},
        {"-n %n -e %e", context, {"-n", "a.b", "-e", ".txt"}},
        {"%d%n.o", context, {QStringLiteral("/home/u/my \"dir\"/a.b.o")}},
        {"+%l:%c %w", context, {"+9:4", "word"}},
        {"%x 100% %%", context, {"%x", "100%", "%%"}},
        // A word only of placeholders that give nothing is dropped, quoted or not.
        {"\"%p\" %p \"two words\"", context, {"two words"}},
        {"%p -p%p", context, {"-p"}},
        {"%f", odd, {"/tmp/%l.txt"}},  // a value is not expanded again
        {"--fixed %f", none, {}},       // no document: nothing at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolArguments(QString::fromUtf8(c.parameter), c.context), c.arguments) << c.parameter;
    }
    // This call returns one string and does no splitting, so the space and the quotes of the path
    // stay in it as they are.
    EXPECT_EQ(ExpandToolPlaceholders(QStringLiteral("%d"), context), QStringLiteral("/home/u/my \"dir\"/"));
    EXPECT_EQ(ExpandToolPlaceholders(QStringLiteral("/fixed"), none), QString());
}

TEST(ExternalToolRun, ProjectFolderIsTheLoadedProjectsOrEmptyAndLogged)
{
    QStringList logged;
    // The sink writes to a local list by reference, so it has to be removed before the test
    // returns.
    SetLogLineSink([&logged](int, const QString& line) { logged << line; });
    auto project = std::make_shared<ProjectInfo>();
    project->path = QStringLiteral("/home/u/my project");
    struct Case {
        ProjectRef project;
        QStringList arguments;
        bool logged;
    };
    // Without a project the lone %p is dropped, but "-C" stays, and "%p/sub" keeps its fixed part
    // as "/sub".
    const Case cases[] = {
        {project, {"-C", "/home/u/my project", "/home/u/my project/sub"}, false},
        {nullptr, {"-C", "/sub"}, true},
    };
    for (const Case& c : cases) {
        // Clearing the list makes each case count only its own lines. Two are expected without a
        // project, for a parameter that uses %p twice.
        logged.clear();
        SetCurrentProject(c.project);
        ToolContext context;
        context.valid = true;
        context.projectFolder = LoadedProject::Folder();
        EXPECT_EQ(ToolArguments(QStringLiteral("-C %p %p/sub"), context), c.arguments);
        EXPECT_EQ(logged.filter(QStringLiteral("no project is loaded")).size(), c.logged ? 2 : 0) << logged.join(u'|').toStdString();
    }
    SetLogLineSink({});
    SetCurrentProject(nullptr);
}

TEST(ExternalToolRun, AProgramThatCannotStartIsReported)
{
    ExternalTool tool;
    tool.cmdLine = QStringLiteral("/no/such/program");
    tool.parameter = QStringLiteral("%l");
    ToolContext context;
    context.valid = true;
    context.line = 3;
    // The replacement starter always returns false, so the failure does not depend on the system
    // and no process is started. The previous starter is kept and put back, since the setting
    // outlives this test.
    const ProcessStarter previous = SetProcessStarter([](const QString&, const QStringList&, const QString&) { return false; });
    TestSupport::MessageCapture messages;
    EXPECT_FALSE(StartExternalTool(tool, context));
    SetProcessStarter(previous);
    // The message shows the parameter after expansion: "%l" has become 3.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Failed to create process: /no/such/program 3")});
}

} // namespace

// A tool's icon in a folder whose name is not UTF-8 is read by the name's bytes, not looked for under
// another name.
TEST(ExternalToolIcon, AnIconInAFolderNamedByStrayBytesIsShown)
{
    TestSupport::TempAppFolder folder;
    // The bytes FF and FE never occur in UTF-8. The name must survive the way into a QString and
    // back, or mkdir and the icon loader would use different folders.
    const QString odd = folder.Path() + u'/' + FileNameFromBytes("i\xFF\xFE\xE9");
    ASSERT_EQ(::mkdir(FileNameToBytes(odd).constData(), 0700), 0);
    // The unequal sides, 20 by 12, make the picture recognizable by its size alone.
    QImage picture(20, 12, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    ExternalTool tool;
    tool.icon = odd + QStringLiteral("/t.png");
    std::FILE* file = std::fopen(FileNameToBytes(tool.icon).constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.constData(), 1, static_cast<size_t>(png.size()), file);
    std::fclose(file);
    const QIcon icon = ExternalToolIcon(tool);
    // value(0) gives an invalid size when the icon is empty, so a missing icon fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(20, 12));
    ::unlink(FileNameToBytes(tool.icon).constData());
    ::rmdir(FileNameToBytes(odd).constData());
}
