// Matches in blocks of bytes, and the search over a folder tree with its hazards.
#include "core/search/FindOptions.h"
#include "editing/find/ByteMatcher.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FolderSearch.h"
#include "platform/FileNameBytes.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the text as UTF-8 and sets only the matching rules; tests that search a folder add the
// folder, the filter and the subfolder flag themselves.
FindOptions Options(const char* text, bool matchCase, bool wholeWord, bool regex)
{
    FindOptions options;
    options.findText = QString::fromUtf8(text);
    options.matchCase = matchCase;
    options.wholeWord = wholeWord;
    options.regex = regex;
    return options;
}

// Collects the matches as pairs of byte offsets, the end being one past the last byte. A pattern
// that does not compile fails the test and is named in the message.
std::vector<std::pair<std::size_t, std::size_t>> Matches(const FindOptions& options, const std::string& text)
{
    ByteMatcher matcher;
    EXPECT_TRUE(matcher.Compile(options)) << options.findText.toStdString();
    std::vector<std::pair<std::size_t, std::size_t>> found;
    matcher.ForEach(text.data(), text.size(), [&](std::size_t start, std::size_t end) {
        found.emplace_back(start, end);
        // Returning true keeps the scan going to the next match.
        return true;
    });
    return found;
}

TEST(ByteMatcher, Matches)
{
    using M = std::vector<std::pair<std::size_t, std::size_t>>;
    // Expected offsets count bytes, not characters: in "café é" each é takes two bytes, so the
    // matches are 3 to 5 and 6 to 8.
    struct Case { const char* find; bool matchCase, wholeWord, regex; std::string text; M expected; };
    // The whole-word case treats the underscore as part of a word, so "ab_" does not match but
    // "ab." at 11 and "(ab)" at 16 do. In the last case $ matches before CR LF, giving 0 to 4, as
    // well as at the end of the text, giving 8 to 12.
    const Case cases[] = {
        {"ab", true, false, false, "ab Ab aB ab", M{{0, 2}, {9, 11}}},
        {"ab", false, false, false, "ab Ab aB ab", M{{0, 2}, {3, 5}, {6, 8}, {9, 11}}},
        {"AB", false, false, false, "xaby", M{{1, 3}}},
        {"ab", true, true, false, "ab xab ab_ ab. (ab)", M{{0, 2}, {11, 13}, {16, 18}}},
        {"a\\tb", true, false, false, "a\tb a\\tb", M{{0, 3}}},          // plain text reads \t
        {"aa", true, false, false, "aaaa", M{{0, 2}, {2, 4}}},             // no overlap
        {"é", true, false, false, "café é", M{{3, 5}, {6, 8}}},
        {"[0-9]+", true, false, true, "a12 b3\nc456", M{{1, 3}, {5, 6}, {8, 11}}},
        {"^c", true, false, true, "abc\ncd\nc", M{{4, 5}, {7, 8}}},
        {"\\<in\\>", true, false, true, "in inner in", M{{0, 2}, {9, 11}}},
        {"X*", true, false, true, "abc", M{}},                              // an empty match ends the scan
        {"tail$", true, false, true, "tail\r\nx tail", M{{0, 4}, {8, 12}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matches(Options(c.find, c.matchCase, c.wholeWord, c.regex), c.text), c.expected) << c.find;
}

TEST(ByteMatcher, ListLinesEndLinesAtCrLfAndCr)
{
    // Lines end as in the editor; each listed line holds its own line end and nothing after it.
    struct Case { const char* name; std::string text; std::vector<std::pair<int, QByteArray>> expected; };
    const Case cases[] = {
        {"LF", "a\nx 1\nb\nx 2\n", {{1, "x 1\n"}, {3, "x 2\n"}}},
        {"CR LF", "a\r\nx 1\r\nb\r\nx 2", {{1, "x 1\r\n"}, {3, "x 2"}}},
        {"CR", "a\rx 1\rb\rx 2\r", {{1, "x 1\r"}, {3, "x 2\r"}}},
        {"mixed", "a\r\nx 1\rb\n\rx 2", {{1, "x 1\r"}, {4, "x 2"}}},
    };
    // Compiled once and used for each text, so the line count has to start again at 0 with each
    // call.
    ByteMatcher matcher;
    ASSERT_TRUE(matcher.Compile(Options("x", true, false, false)));
    for (const Case& c : cases) {
        FileMatches file;
        matcher.ListLines(c.text.data(), c.text.size(), file);
        std::vector<std::pair<int, QByteArray>> lines;
        for (const MatchedLine& line : file.lines)
            lines.emplace_back(line.line, line.text);
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST(ByteMatcher, LongPatternAndErrors)
{
    // A pattern longer than 1,024 characters is searched whole.
    const std::string word(2000, 'q');
    // The text is 1500 letters, a space, then the full 2000. A pattern cut to 1,024 characters
    // would match at 0; the whole one fits only from 1501 to 3501.
    const std::string text = word.substr(0, 1500) + " " + word + "!";
    EXPECT_EQ(Matches(Options(word.c_str(), true, false, false), text), (std::vector<std::pair<std::size_t, std::size_t>>{{1501, 3501}}));
    ByteMatcher matcher;
    // An empty search text is refused like a malformed expression, so a caller has to check the
    // result before it scans.
    EXPECT_FALSE(matcher.Compile(Options("", true, false, false)));
    EXPECT_FALSE(matcher.Compile(Options("(ab", true, false, true)));
    EXPECT_FALSE(matcher.Error().isEmpty());
}

TEST(ByteMatcher, ListLinesOncePerLine)
{
    ByteMatcher matcher;
    ASSERT_TRUE(matcher.Compile(Options("x", true, false, false)));
    const std::string text = "x x x\nnone\r\nax\n\nlast x";
    FileMatches file;
    // The return value counts matches, not lines: 3 + 1 + 1 is 5, although only three lines are
    // listed.
    EXPECT_EQ(matcher.ListLines(text.data(), text.size(), file), 5u);
    EXPECT_EQ(file.matchCount, 5);
    ASSERT_EQ(file.lines.size(), 3u);
    EXPECT_EQ(file.lines[0].line, 0);
    EXPECT_EQ(file.lines[0].text, "x x x\n");
    EXPECT_EQ(file.lines[1].line, 2);
    EXPECT_EQ(file.lines[1].text, "ax\n");
    EXPECT_EQ(file.lines[2].line, 4);
    EXPECT_EQ(file.lines[2].text, "last x");
}

// Keeps whatever a search reports, so that the tests can compare it afterwards. It is declared
// ahead of the search that reports to it, because it has to outlive the run.
class RecordingSink : public FileResultSink {
public:
    void AddFile(FileMatches&& file) override { files.push_back(std::move(file)); }
    // Keyed by path, so a file reported twice would leave one entry here; comparing the size with
    // FilesSkipped brings that to light.
    void AddSkipped(SkippedFile&& file) override { skipped[file.path] = file.reason; }
    void Flush() override { ++flushes; }
    // Relative path -> 1-based numbers of the matched lines.
    std::map<QString, std::vector<int>> Lines(const QString& root) const
    {
        std::map<QString, std::vector<int>> lines;
        for (const FileMatches& file : files) {
            // The entry is made even when the file has no lines, so a file reported without a
            // match still shows up in the comparison.
            auto& numbers = lines[QDir(root).relativeFilePath(file.path)];
            for (const MatchedLine& line : file.lines)
                numbers.push_back(line.line + 1);
        }
        return lines;
    }
    std::vector<FileMatches> files;
    std::map<QString, QString> skipped; // path -> reason
    int flushes = 0;
};

// Builds a folder of ordinary files mixed with entries that could stall, loop or fail a search,
// then gives up root's file rights. Tests get their search from Search() and adjust what they
// expect by m_permissionsApply.
class FolderTree : public ::testing::Test {
protected:
    // The whole tree is made first and the file system user changed last, because the files are
    // created with the rights of the user running the tests.
    void SetUp() override
    {
        // Contents with NUL bytes are given with their length, since a plain C string would end at
        // the first NUL. The big file has 200 + 8 = 208 bytes, above the limit of 100 that
        // Search() sets.
        const std::pair<const char*, QByteArray> files[] = {
            {"a.txt", "needle\nno\nNeedle needle\n"},
            {"b.cpp", "int needle;\n"},
            {"Makefile", "x:\n\tneedle\n"},
            {"sub/c.TXT", "one\ntwo needle"},
            {".hidden/d.txt", "needle\n"},
            {"bin.dat", QByteArray("needle\0\0\0", 9)},
            {"big.txt", QByteArray(200, 'x') + " needle\n"},
            {"latin1.txt", "caf\xe9 needle\n"},
            {"utf16.txt", QByteArray("\xFF\xFEn\0e\0e\0d\0l\0e\0", 14)},
        };
        for (const auto& [name, bytes] : files)
            TestSupport::WriteFile(m_dir.filePath(QString::fromUtf8(name)), bytes);
        // This link leads from sub back to the root. A search that followed it would find the same
        // files again as sub/loop/a.txt and so on.
        QFile::link(m_dir.path(), m_dir.filePath("sub/loop"));
        ::mkfifo(QFile::encodeName(m_dir.filePath("sub/pipe.txt")).constData(), 0600);
        // The target is never created, so the link leads nowhere.
        QFile::link(m_dir.filePath("gone.txt"), m_dir.filePath("dangling.txt"));
        TestSupport::WriteFile(m_dir.filePath("locked.txt"), "needle");
        // An empty set of permissions takes away even the owner's right to read.
        QFile::setPermissions(m_dir.filePath("locked.txt"), QFileDevice::Permissions());
        // A folder that cannot be listed, a socket, two links that lead to each other, and a file that
        // goes while the search runs.
        TestSupport::WriteFile(m_dir.filePath("shut/e.txt"), "needle\n");
        ::chmod(QFile::encodeName(m_dir.filePath("shut")).constData(), 0);
        // Binding the socket creates its entry in the folder, and that entry stays after the
        // descriptor is closed.
        const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(m_dir.filePath("socket.txt"));
        // The copy leaves out the last byte of sun_path, which is still zero from the
        // initialization, so the path is always terminated.
        std::strncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path) - 1);
        ::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::close(socketFd);
        // The targets are relative and resolve from the folder of the link, so each of the two
        // names leads to the other.
        QFile::link(QStringLiteral("loop2.txt"), m_dir.filePath("loop1.txt"));
        QFile::link(QStringLiteral("loop1.txt"), m_dir.filePath("loop2.txt"));
        TestSupport::WriteFile(m_dir.filePath("vanishing.txt"), "gone soon\n");
        // Searched as a user without the right to override permissions, also when the tests run as root;
        // that user may delete the file that goes.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
        // Root passes permission checks, so locked.txt and shut would be readable. setfsuid
        // changes only the user that file access is checked against.
        if (::geteuid() == 0)
            ::setfsuid(65534);
        // An invalid id changes nothing and returns the current one, which makes this a query. If
        // it is still 0, the change did not take hold and the tests expect the locked file and
        // folder to be searched.
        m_permissionsApply = ::setfsuid(static_cast<uid_t>(-1)) != 0;
    }
    // The user comes back first, since the right to change the folder's mode depends on it. The
    // folder then gets its rights back so that the temporary directory can be removed after this.
    void TearDown() override
    {
        ::setfsuid(::geteuid());
        ::chmod(QFile::encodeName(m_dir.filePath("shut")).constData(), 0700);
    }

    FolderSearch Search(RecordingSink& sink, const char* filter, bool subFolders, const char* text = "needle")
    {
        FindOptions options = Options(text, true, true, false);
        options.folder = m_dir.path();
        options.fileFilter = QString::fromUtf8(filter);
        options.includeSubFolders = subFolders;
        FolderSearch search(options, sink);
        // The low limit lets a file of 208 bytes stand for one that is too large; a test can set
        // another before Run.
        search.SetMaxFileSize(100);
        return search;
    }

    QTemporaryDir m_dir;
    bool m_permissionsApply = true;  // a file or folder without read permission cannot be read
};

TEST_F(FolderTree, PatternsSubFoldersAndHazards)
{
    using L = std::map<QString, std::vector<int>>;
    struct Case { const char* filter; bool subFolders; L expected; };
    // The file in .hidden is missing here and also from the skipped files below: hidden folders
    // are passed over without a report.
    const L everything{{"Makefile", {2}}, {"a.txt", {1, 3}}, {"b.cpp", {1}}, {"latin1.txt", {1}},
                       {"sub/c.TXT", {2}}, {"utf16.txt", {1}}, {"locked.txt", {1}}};
    // Filters ignore case, so "*.TXT" finds a.txt and "*.txt" finds sub/c.TXT. Both "*.*" and an
    // empty filter take in Makefile, which has no dot.
    const Case cases[] = {
        {"*.*", true, everything},
        {"", true, everything},
        {"*.txt", true, {{"a.txt", {1, 3}}, {"latin1.txt", {1}}, {"sub/c.TXT", {2}}, {"utf16.txt", {1}}, {"locked.txt", {1}}}},
        {"*.TXT;*.cpp", false, {{"a.txt", {1, 3}}, {"b.cpp", {1}}, {"latin1.txt", {1}}, {"utf16.txt", {1}}, {"locked.txt", {1}}}},
        {"Make*", true, {{"Makefile", {2}}}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        FolderSearch search = Search(sink, c.filter, c.subFolders);
        search.Run();
        // The table is written for a readable locked.txt and a closed shut folder, and is
        // corrected here. Where permissions do not apply, shut/e.txt is added only if subfolders
        // are searched and the filter fits its name.
        L expected = c.expected;
        if (m_permissionsApply)
            expected.erase("locked.txt");
        else if (c.subFolders && std::string(c.filter) != "Make*")
            expected.emplace("shut/e.txt", std::vector<int>{1});
        EXPECT_EQ(sink.Lines(m_dir.path()), expected) << c.filter;
        // One run flushes the sink once, however many files it reports.
        EXPECT_EQ(sink.flushes, 1);
    }
    RecordingSink sink;
    FolderSearch search = Search(sink, "*.*", true);
    // The file that goes is gone by the time it is read.
    search.SetOpenDocumentText([this](const QString& path, QByteArray&) {
        // The search asks for the open text of a file after listing it and before reading it,
        // which makes this the moment to delete one in between.
        if (path == m_dir.filePath("vanishing.txt"))
            QFile::remove(path);
        // False means there is no open text for the path, so the search reads the disk.
        return false;
    });
    // Six files give 7 hits because a.txt has two. If permissions do not apply, locked.txt and
    // shut/e.txt add one each, giving 9 hits in 8 files.
    EXPECT_EQ(search.Run(), m_permissionsApply ? 7 : 9);
    EXPECT_EQ(search.FilesWithMatches(), m_permissionsApply ? 6 : 8);
    // The binary and the large file; the FIFO, the socket, the dangling link and the links that lead to each
    // other cannot be read as files; nothing waits on them. The folder that cannot be listed and the file that
    // went are listed with the system's reason.
    std::map<QString, QString> skipped{{"bin.dat", "binary"}, {"big.txt", "too large"},
                                       {"sub/pipe.txt", "unreadable: not a regular file"},
                                       {"socket.txt", "unreadable: not a regular file"},
                                       {"loop1.txt", "unreadable: not a regular file"},
                                       {"loop2.txt", "unreadable: not a regular file"},
                                       {"dangling.txt", "unreadable: not a regular file"},
                                       {"vanishing.txt", "unreadable: No such file or directory"}};
    if (m_permissionsApply) {
        skipped.emplace("locked.txt", "unreadable: Permission denied");
        skipped.emplace("shut", "unreadable: folder cannot be listed: Permission denied");
    }
    EXPECT_EQ(search.FilesSkipped(), static_cast<int>(skipped.size()));
    // The temporary folder has a new name in each run, so paths are compared relative to it.
    std::map<QString, QString> reported;
    for (const auto& [path, reason] : sink.skipped)
        reported[QDir(m_dir.path()).relativeFilePath(path)] = reason;
    EXPECT_EQ(reported, skipped);
    // Converted text: the Latin-1 line reads as UTF-8.
    for (const FileMatches& file : sink.files) {
        // A doubled slash would make the path differ from the one under which an open document is
        // known.
        EXPECT_FALSE(file.path.contains("//")) << file.path.toStdString();
        if (file.path.endsWith("latin1.txt")) {
            EXPECT_EQ(file.lines[0].text, "café needle\n");
        }
    }
}

// The same text in the Unicode forms a document opens: each is found, its line read as UTF-8.
TEST(FolderSearch, FilesAreReadInTheCharacterSetOpeningThemDetects)
{
    const QString text = QStringLiteral("first line\nthe needle \u00e9t\u00e9 \u20ac here\nlast line\n");
    // Writes a byte order mark only when asked. The result of encode is worked out lazily and
    // refers to the encoder, so it is turned into bytes before the encoder goes.
    const auto encoded = [&text](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    // The last file has no mark, so its character set can only be told from its bytes.
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8.txt", encoded(QStringConverter::Utf8, true)},
        {"utf16le.txt", encoded(QStringConverter::Utf16LE, true)},
        {"utf32le.txt", encoded(QStringConverter::Utf32LE, true)},
        {"utf32be.txt", encoded(QStringConverter::Utf32BE, true)},
        {"utf16le-unmarked.txt", encoded(QStringConverter::Utf16LE, false)},
    };
    QTemporaryDir dir;
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QString::fromUtf8(name)), bytes));
    // The pattern has letters outside ASCII, so it matches only where the file was converted to
    // UTF-8 before the search.
    FindOptions options = Options("needle \xc3\xa9t\xc3\xa9", true, true, false);
    options.folder = dir.path();
    RecordingSink sink;
    FolderSearch search(options, sink);
    EXPECT_EQ(search.Run(), 5);
    EXPECT_TRUE(sink.skipped.empty());
    std::map<QString, std::vector<int>> expected;
    for (const auto& [name, bytes] : files)
        expected[QString::fromUtf8(name)] = {2};
    EXPECT_EQ(sink.Lines(dir.path()), expected);
    for (const FileMatches& file : sink.files)
        EXPECT_EQ(file.lines.at(0).text, "the needle \xc3\xa9t\xc3\xa9 \xe2\x82\xac here\n") << file.path.toStdString();
}

TEST(FolderSearch, LineEndsAndANameThatIsNotUtf8)
{
    QTemporaryDir dir;
    // The same four lines with CR, CR LF and LF. The second text stops without a line end, so its
    // last listed line must have none either.
    const QByteArray needles[] = {"a\rneedle\rb\rneedle c\r", "a\r\nneedle\r\nb\r\nneedle c", "a\nneedle\nb\nneedle c\n"};
    TestSupport::WriteFile(dir.filePath("cr.txt"), needles[0]);
    TestSupport::WriteFile(dir.filePath("crlf.txt"), needles[1]);
    TestSupport::WriteFile(dir.filePath("lf.txt"), needles[2]);
    // A Latin-1 name, made with its raw bytes.
    const QByteArray rawName = QFile::encodeName(dir.path()) + "/caf\xE9.txt";
    // Opened through the system call, which takes the bytes of the name as they are.
    const int fd = ::open(rawName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, needles[0].constData(), static_cast<std::size_t>(needles[0].size())), needles[0].size());
    ::close(fd);

    FindOptions options = Options("needle", true, true, false);
    options.folder = dir.path();
    RecordingSink sink;
    FolderSearch search(options, sink);
    // Four files with two hits each, the one with the Latin-1 name included.
    EXPECT_EQ(search.Run(), 8);
    EXPECT_TRUE(sink.skipped.empty());
    std::map<QByteArray, std::vector<std::pair<int, QByteArray>>> found; // by the name's bytes
    for (const FileMatches& file : sink.files) {
        // Turning the path back into bytes shows that the search carried the name through
        // unchanged; a replaced byte would give a key other than rawName.
        auto& lines = found[FileNameToBytes(file.path)];
        for (const MatchedLine& line : file.lines)
            lines.emplace_back(line.line, line.text);
    }
    using Lines = std::vector<std::pair<int, QByteArray>>;
    const QByteArray root = QFile::encodeName(dir.path()) + "/";
    const Lines cr{{1, "needle\r"}, {3, "needle c\r"}};
    EXPECT_EQ(found, (std::map<QByteArray, Lines>{{root + "cr.txt", cr}, {root + "crlf.txt", {{1, "needle\r\n"}, {3, "needle c"}}},
                                                  {root + "lf.txt", {{1, "needle\n"}, {3, "needle c\n"}}}, {rawName, cr}}));
    ::unlink(rawName.constData()); // QTemporaryDir cannot see the name to remove it
}

TEST_F(FolderTree, OpenDocumentsAndLimits)
{
    RecordingSink sink;
    FolderSearch search = Search(sink, "*.txt", false);
    // a.txt is open with unsaved edits; latin1.txt is open in hex mode and read from disk.
    search.SetOpenDocumentText([this](const QString& path, QByteArray& text) {
        if (path != m_dir.filePath("a.txt"))
            return false;
        text = "edited\nneedle here\n";
        return true;
    });
    search.SetMaxFileSize(0); // no limit: the big file is searched
    search.Run();
    const auto lines = sink.Lines(m_dir.path());
    EXPECT_EQ(lines.at("a.txt"), std::vector<int>{2});
    EXPECT_EQ(lines.at("big.txt"), std::vector<int>{1});
    // The callback returned false for this file, and it must still be found by way of the disk.
    EXPECT_EQ(lines.count("latin1.txt"), 1u);

    RecordingSink cancelledSink;
    FolderSearch cancelled = Search(cancelledSink, "*.*", true);
    // Already set when Run starts, so nothing may be reported. The search gets the address of the
    // flag, which has to stay alive until Run returns.
    const std::atomic<bool> cancel{true};
    cancelled.SetCancel(&cancel);
    EXPECT_EQ(cancelled.Run(), 0);
    EXPECT_TRUE(cancelledSink.files.empty());

    RecordingSink badSink;
    // An empty search text does not compile. Run may still be called then, and Valid tells that no
    // search was possible.
    FolderSearch bad = Search(badSink, "*.*", true, "");
    bad.Run();
    EXPECT_FALSE(bad.Valid());
}

} // namespace
