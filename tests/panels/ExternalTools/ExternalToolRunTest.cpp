// External tools: placeholder expansion into arguments, and a start that fails.
#include "panels/ExternalTools/ExternalToolRun.h"
#include "platform/ProcessStarter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ExternalToolRun, PlaceholdersFillEachArgumentOnceAndKeepPathsWhole)
{
    ToolContext context;
    context.valid = true;
    context.path = QStringLiteral("/home/u/my \"dir\"/a.b.txt");
    context.word = QStringLiteral("word");
    context.column = 4;
    context.line = 9;
    ToolContext odd = context;
    odd.path = QStringLiteral("/tmp/%l.txt");
    ToolContext none;
    struct Case {
        const char* parameter;
        const ToolContext& context;
        QStringList arguments;
    };
    const Case cases[] = {
        {"%f", context, {QStringLiteral("/home/u/my \"dir\"/a.b.txt")}},
        {"-n %n -e %e", context, {"-n", "a.b", "-e", ".txt"}},
        {"%d%n.o", context, {QStringLiteral("/home/u/my \"dir\"/a.b.o")}},
        {"+%l:%c %w", context, {"+9:4", "word"}},
        {"%x 100% %%", context, {"%x", "100%", "%%"}},
        {"\"%p\" \"two words\"", context, {"", "two words"}},
        {"%f", odd, {"/tmp/%l.txt"}},  // a value is not expanded again
        {"--fixed %f", none, {}},       // no document: nothing at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolArguments(QString::fromUtf8(c.parameter), c.context), c.arguments) << c.parameter;
    }
    EXPECT_EQ(ExpandToolPlaceholders(QStringLiteral("%d"), context), QStringLiteral("/home/u/my \"dir\"/"));
    EXPECT_EQ(ExpandToolPlaceholders(QStringLiteral("/fixed"), none), QString());
}

TEST(ExternalToolRun, AProgramThatCannotStartIsReported)
{
    ExternalTool tool;
    tool.cmdLine = QStringLiteral("/no/such/program");
    tool.parameter = QStringLiteral("%l");
    ToolContext context;
    context.valid = true;
    context.line = 3;
    const ProcessStarter previous = SetProcessStarter([](const QString&, const QStringList&, const QString&) { return false; });
    TestSupport::MessageCapture messages;
    EXPECT_FALSE(StartExternalTool(tool, context));
    SetProcessStarter(previous);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Failed to create process: /no/such/program 3")});
}

} // namespace
