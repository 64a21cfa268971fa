// The tags reader over good and bad lines, and a fuzz of broken ones; offsets re-read exactly.
#include "panels/Tags/TagsReader.h"

#include "tests/support/TestSupport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the tags reader step by step: one line into an entry, a pattern into plain text, a whole
// file into entries with offsets, and chunked bytes into lines. Expected results stand in tables
// beside the input, while the fuzz writes a temporary file that ForEach walks and ReadAt then
// re-reads at each offset handed out. An offset must therefore be the exact start of its line,
// even after lines that were skipped.
TEST(TagsReader, ParsesGoodLinesAndRefusesBadOnes)
{
    // The number of a line: field lands in entry.line and not in fields, so firstField is "class"
    // for the second row and empty for the first. Where the address is a bare number, 42 or 7
    // becomes the line and the pattern stays empty.
    struct Case {
        QByteArray line;
        bool parsed;
        QByteArray name, file, kind, pattern;
        int line_;
        QByteArray firstField;
    };
    const Case cases[] = {
        {"main\ta.c\t/^int main()$/;\"\tfunction\tline:5", true, "main", "a.c", "function", "/^int main()$/", 5, ""},
        {"m\ta.cpp\t/^void n::C::m() {}$/;\"\tfunction\tline:4\tclass:n::C\ttyperef:typename:void", true, "m",
         "a.cpp", "function", "/^void n::C::m() {}$/", 4, "class"},
        // A pattern holding a tab, an escaped slash and ";\"" inside.
        {"p\tb.c\t/^a\t\\/x;\"y$/;\"\tvariable\tline:2", true, "p", "b.c", "variable", "/^a\t\\/x;\"y$/", 2, ""},
        {"n\tc.c\t42;\"\tmacro", true, "n", "c.c", "macro", "", 42, ""},
        {"bare\tc.c\t7", true, "bare", "c.c", "", "", 7, ""},
        {"nokind\tc.c\t/^x$/;\"\tline:3", true, "nokind", "c.c", "", "/^x$/", 3, ""},
        {"!_TAG_FILE_FORMAT\t2\t/extended format/", false, "", "", "", "", 0, ""},
        {"ctags-universal: Warning: cannot open input file", false, "", "", "", "", 0, ""},
        {"", false, "", "", "", "", 0, ""},
        {"\ta.c\t1", false, "", "", "", "", 0, ""},
        {"name\t\t1", false, "", "", "", "", 0, ""},
        {"name\ta.c\t/^unterminated", false, "", "", "", "", 0, ""},
        {"name\ta.c\t/^x$/junk", false, "", "", "", "", 0, ""},
        {"name\ta.c\t99999999999999999999", false, "", "", "", "", 0, ""},
        {"name\ta.c\t", false, "", "", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        TagsEntry entry;
        ASSERT_EQ(TagsReader::ParseLine(c.line, entry), c.parsed) << c.line.constData();
        // For a refused line just the return value counts; the empty columns of its row are not
        // compared.
        if (!c.parsed)
            continue;
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.file, c.file);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.pattern, c.pattern);
        EXPECT_EQ(entry.line, c.line_);
        // front() on an empty list is undefined, so an entry without extra fields is compared as
        // an empty name.
        EXPECT_EQ(entry.fields.empty() ? QByteArray() : entry.fields.front().first, c.firstField);
    }
}

TEST(TagsReader, PatternTextStripsDelimitersOnlyWherePresent)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"/^int main()$/", "int main()"},
        {"/^int a_very_long, int/", "int a_very_long, int"}, // cut by ctags: no "$"
        {"/^a \\/ b \\\\ c$/", "a / b \\ c"},
        {"/x/", "x"},
    };
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(TagsReader::PatternText(pattern), text) << pattern.constData();
}

TEST(TagsReader, BrokenAndHugeLinesAreSkippedAndOffsetsReadBackTheSameEntry)
{
    const QByteArray good = "main\ta.c\t/^int main()$/;\"\tfunction\tline:5\n";
    QByteArray text = "!_TAG_FILE_FORMAT\t2\t//\n";
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(27);
    // Every prefix of a good line, random bytes (not UTF-8 either), and a line longer than the reader keeps.
    for (qsizetype cut = 0; cut < good.size() - 1; ++cut)
        text += good.left(cut) + '\n';
    for (int i = 0; i < 200; ++i) {
        QByteArray noise(static_cast<qsizetype>(random.bounded(1, 80)), '\0');
        for (char& byte : noise)
            byte = static_cast<char>(random.bounded(256));
        // A newline inside the noise would split it into two lines.
        text += noise.replace('\n', ' ') + '\n';
    }
    // Apart from its length this line is well formed, so its absence below shows the size limit at
    // work.
    text += "huge\ta.c\t/^" + QByteArray(TagsReader::kMaxLineBytes + 10, 'x') + "$/;\"\tfunction\n";
    text += good + "\xff\xfe\tb.c\t/^x$/;\"\tvariable\tline:1\r\n" + good.chopped(1); // last line without line end
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tags"));
    ASSERT_TRUE(TestSupport::WriteFile(path, text));

    std::vector<std::pair<TagsEntry, qint64>> read;
    ASSERT_TRUE(TagsReader::ForEach(path, [&read](const TagsEntry& entry, qint64 offset) {
        read.emplace_back(entry, offset);
        return true;
    }));
    int mains = 0;
    for (const auto& [entry, offset] : read) {
        EXPECT_NE(entry.name, QByteArray("huge"));
        TagsEntry again;
        ASSERT_TRUE(TagsReader::ReadAt(path, offset, again));
        EXPECT_EQ(again.name, entry.name);
        EXPECT_EQ(again.line, entry.line);
        mains += entry.name == "main" && entry.line == 5 ? 1 : 0;
    }
    EXPECT_EQ(mains, 2);
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const auto& r) { return r.first.name == "\xff\xfe"; }));
    TagsEntry none;
    EXPECT_FALSE(TagsReader::ReadAt(path, -1, none));
    EXPECT_FALSE(TagsReader::ForEach(dir.filePath(QStringLiteral("missing")), [](const TagsEntry&, qint64) { return true; }));
}

// However the bytes are cut into chunks, the same lines come out with the same offsets.
TEST(TagsReader, LinesAndOffsetsDoNotDependOnHowTheDataIsCut)
{
    const QByteArray huge(TagsReader::kMaxLineBytes + 10, 'x');
    const QByteArray texts[] = {
        "a\tb\t1\nc\td\t2\n",
        "crlf\r\nlast without end",
        "\n\nempty lines\n",
        "before\n" + huge + "\nafter\n",
        "",
    };
    for (const QByteArray& text : texts) {
        // Feeds the text in chunks of the given size and collects the lines. Offsets count from 7,
        // the start handed to the splitter, and Finish delivers a last line that has no line end.
        const auto cut = [&text](qsizetype size) {
            QList<std::pair<QByteArray, qint64>> lines;
            TagsReader::LineSplitter splitter(
                [&lines](const QByteArray& line, qint64 offset) {
                    lines.append({QByteArray(line.constData(), line.size()), offset}); // a deep copy
                    return true;
                },
                7);
            for (qsizetype at = 0; at < text.size(); at += size)
                splitter.Feed(text.mid(at, size));
            splitter.Finish();
            return lines;
        };
        const auto whole = cut(std::max<qsizetype>(text.size(), 1));
        const bool big = text.size() > 1000;
        const std::vector<qsizetype> sizes = big ? std::vector<qsizetype>{7, 4093, 65536, (1 << 20) + 3}
                                                 : std::vector<qsizetype>{1, 2, 3, 7};
        for (qsizetype size : sizes)
            EXPECT_EQ(cut(size), whole) << text.left(20).constData() << " in chunks of " << size;
        if (text.startsWith("before")) {
            ASSERT_EQ(whole.size(), 2);
            // 7 to start with, 7 for "before" and its line end, then the over-long line and its
            // line end: that line is dropped but its bytes still count.
            EXPECT_EQ(whole[1], (std::pair<QByteArray, qint64>{"after", 7 + 7 + huge.size() + 1}));
        }
        if (text.startsWith("crlf")) {
            // Both bytes of the CR LF count in the offset though neither is in the line: 7 + 4 + 2
            // = 13.
            EXPECT_EQ(whole, (QList<std::pair<QByteArray, qint64>>{{"crlf", 7}, {"last without end", 13}}));
        }
    }
}

} // namespace
