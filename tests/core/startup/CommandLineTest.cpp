// Command-line parsing: options, files, relative paths and the untitled-document flag.
#include "core/startup/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Runs argument lists through ParseCommandLine and compares the files, position and untitled flag
// that come out. Relative paths are resolved against the folder passed in, so the results do not
// depend on where the test runs.
TEST(CommandLine, ArgumentTable)
{
    struct Case {
        QStringList args;
        QStringList files;
        int line;
        int column;
        bool untitled;
    };
    const QString cwd = QStringLiteral("/home/u/work");
    // A position not given stays -1, while "-l" without digits gives 0 and a number too large
    // stops at 2147483647. In these rows the untitled flag is set just when no file is left; an
    // empty argument is skipped and does not count as one.
    const Case cases[] = {
        {{"-l25", "-c3", "a.txt"}, {"/home/u/work/a.txt"}, 25, 3, false},
        {{"-c3"}, {}, -1, 3, true},
        {{"-l"}, {}, 0, -1, true},
        {{"-c-2", "-l+12"}, {}, 12, -2, true},
        {{"-l99999999999"}, {}, 2147483647, -1, true},
        // Anything else that begins with "-" is a file, never dropped.
        {{"-dash.txt", "-lines.txt", "-l12abc", "--help", "-L5"},
         {"/home/u/work/-dash.txt", "/home/u/work/-lines.txt", "/home/u/work/-l12abc", "/home/u/work/--help",
          "/home/u/work/-L5"}, -1, -1, false},
        {{"-"}, {"/home/u/work/-"}, -1, -1, false},
        // "--" ends the options.
        {{"-l3", "--", "-l4", "--", "-c5"},
         {"/home/u/work/-l4", "/home/u/work/--", "/home/u/work/-c5"}, 3, -1, false},
        {{"--"}, {}, -1, -1, true},
        {{"../a.txt", "./b/./c.txt"}, {"/home/u/a.txt", "/home/u/work/b/c.txt"}, -1, -1, false},
        {{"a;b.txt", "dir\\name.txt", "/abs/x y.txt"},
         {"/home/u/work/a;b.txt", "/home/u/work/dir\\name.txt", "/abs/x y.txt"}, -1, -1, false},
        {{"", "Ω.txt"}, {"/home/u/work/Ω.txt"}, -1, -1, false},
    };
    for (const Case& c : cases) {
        // The program name goes in front because the parser takes the first argument for it.
        const CommandLine parsed = ParseCommandLine(QStringList{QStringLiteral("quilldex")} + c.args, cwd);
        const std::string label = c.args.join(u' ').toStdString();
        EXPECT_EQ(parsed.files, c.files) << label;
        EXPECT_EQ(parsed.pos.line, c.line) << label;
        EXPECT_EQ(parsed.pos.column, c.column) << label;
        EXPECT_EQ(parsed.openUntitled, c.untitled) << label;
    }
}

TEST(CommandLine, ProgramNameIsNotAFile)
{
    // With the name skipped, nothing is left to open, hence the untitled document.
    const CommandLine parsed = ParseCommandLine({QStringLiteral("/usr/bin/quilldex")}, QStringLiteral("/"));
    EXPECT_TRUE(parsed.files.isEmpty());
    EXPECT_TRUE(parsed.openUntitled);
}

} // namespace
