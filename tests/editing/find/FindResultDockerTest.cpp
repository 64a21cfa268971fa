// The Find Result panel driven by notification sequences: headers, lines, margins, merging, folding,
// captions and opening a hit.
#include "core/ids/NotificationCodes.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FindResultDocker.h"
#include "platform/FileNameBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// A main window whose active text view is the test's.
class ActiveViewFrame : public NullMainFrame {
public:
    CTextEditView* GetActiveTextView() override { return view; }
    // Null until the fixture's constructor points it at the source view, from which the panel
    // takes line texts that a notification leaves out.
    CTextEditView* view = nullptr;
};

// Builds one file's matches from pairs of 0-based line number and line text. A negative count
// stands for one match per listed line; a caller passes its own count when a line holds several,
// as 4 for two lines where the second has three hits.
FileMatches File(const char* path, std::vector<std::pair<int, const char*>> lines, int count = -1)
{
    FileMatches file;
    file.path = QString::fromUtf8(path);
    for (const auto& [line, text] : lines)
        file.lines.push_back({line, QByteArray(text)});
    file.matchCount = count < 0 ? static_cast<int>(lines.size()) : count;
    return file;
}

// The options are returned by value and often passed on as a temporary, so the panel must have
// taken what it needs by the time its notification returns.
FindOptions Search(const char* text, int indicator = 11)
{
    FindOptions options;
    options.findText = QString::fromUtf8(text);
    // Set outright, so that the tests do not rest on the default of the options.
    options.wholeWord = false;
    options.hitIndicator = indicator;
    return options;
}

// Drives a real docker through its notifications alone, in the order a search sends them: clear,
// options, matches, end. The tests then read the result back from the panel's text, margins,
// markers and caption.
class ResultPanel : public ::testing::Test {
protected:
    ResultPanel() : m_scope(m_frame), docker("Find Result", "Find Result", 130)
    {
        docker.resize(600, 400);
        m_source.Create();
        m_frame.view = &m_source;
    }

    // The meaning of the two arguments depends on the code: a flag, a count or the address of an
    // object packed into an integer.
    void Notify(int code, sptr_t first = 0, sptr_t second = 0) { docker.OnPanelNotify({code, first, second}); }
    // Packs an address into a notification argument. Ownership does not pass, so the object has to
    // live until Notify returns.
    template <typename T>
    static sptr_t Word(const T* pointer) { return reinterpret_cast<sptr_t>(pointer); }

    // Replays a folder search whose matches arrive in a single batch, each file with its path and
    // line texts already filled in.
    void FolderSearch(const FindOptions& options, std::vector<FileMatches> files)
    {
        // The first argument 0 drops earlier results; the second argument 1 marks a folder search,
        // whose caption names the number of files.
        Notify(NotifyClearResults, 0, 1);
        Notify(NotifySearchFinished, Word(&options));
        FindResultBatch batch;
        batch.files = std::move(files);
        Notify(NotifyAddMatch, Word(&batch));
        Notify(NotifySearchEnded);
    }
    // One document's List All: deferred lines, then its header.
    void ListAll(const FindOptions& options, bool keep, std::vector<int> lines, int count)
    {
        Notify(NotifySetResultCodePage, 65001);
        // With 1 the earlier results stay and the new lines are merged into them; with 0 the panel
        // starts empty.
        Notify(NotifyClearResults, keep ? 1 : 0);
        Notify(NotifySearchFinished, Word(&options));
        FindResultBatch batch;
        FileMatches file;
        // Only line numbers are sent. The texts the tests expect, such as "one two", have to come
        // from the active source view.
        for (int line : lines)
            file.lines.push_back({line, {}});
        batch.files.push_back(file);
        // The argument 1 marks the batch as deferred: it has neither path nor texts yet, and the
        // header notification that follows brings the path and the match count.
        Notify(NotifyAddMatch, Word(&batch), 1);
        const QString path = "/doc.txt";
        Notify(NotifyAddResultText, Word(&path), count);
        Notify(NotifySearchEnded);
    }

    CFindResultView& View() { return docker.GetView(); }
    // Returns the whole text with its line ends, so the checks also settle which rows end in LF,
    // CR or CR LF.
    std::string Text() { return View().GetTextRangeA(0, View().GetLength()).toStdString(); }
    std::string Margin(sptr_t line)
    {
        // Zeroed because Scintilla copies the margin's bytes without a closing NUL. The longest
        // text read here, "Skipped:", fits easily.
        char buffer[32] = {};
        View().SendEditor(Sci::SCI_MARGINGETTEXT, static_cast<uptr_t>(line), buffer);
        return buffer;
    }
    // The lines the panel keeps for a file, as the locator strip gets them.
    std::vector<int> LinesOf(const char* path)
    {
        const auto lines = docker.MatchedLinesOf(QString::fromUtf8(path));
        // A path the panel does not hold gives null, which is read as an empty list; the tests use
        // this to see that a file was dropped.
        return lines != nullptr ? *lines : std::vector<int>{};
    }
    // Tells whether folding hides the line, not whether it is scrolled into view.
    bool Visible(sptr_t line) { return View().SendEditor(Sci::SCI_GETLINEVISIBLE, static_cast<uptr_t>(line)) != 0; }

    // The order of these members matters: the scope is built on the frame before the source view
    // and the docker exist, and destruction runs the other way round, so both are gone before the
    // frame is.
    ActiveViewFrame m_frame;
    ServiceScope<IMainFrame> m_scope;
    CTextEditView m_source;
    CFindResultDocker docker;
};

TEST_F(ResultPanel, FolderSearchTwoFiles)
{
    const FindOptions options = Search("needle");
    FolderSearch(options, {File("/t/a.txt", {{0, "a needle\n"}, {4, "needle needle needle"}}, 4), File("/t/b.txt", {{9, "x needle\r\n"}})});
    // Headers end in CR LF, a row keeps the line end it came with, and the row that came without
    // one gains CR LF.
    EXPECT_EQ(Text(), "/t/a.txt\r\na needle\nneedle needle needle\r\n/t/b.txt\r\nx needle\r\n");
    const std::vector<std::string> margins{"File:", "1", "5", "File:", "10"};
    for (std::size_t line = 0; line < margins.size(); ++line)
        EXPECT_EQ(Margin(static_cast<sptr_t>(line)), margins[line]) << line;
    EXPECT_TRUE(View().HasMarker(0, TextViewIds::MarkerFindHeader));
    EXPECT_TRUE(View().HasMarker(3, TextViewIds::MarkerFindExpanded));
    EXPECT_FALSE(View().HasMarker(1, TextViewIds::MarkerFindHeader));
    EXPECT_EQ(docker.Caption(), "Search Result: 5 matches in 2 files");
    EXPECT_EQ(docker.GetResultFiles(), QStringList({"/t/a.txt", "/t/b.txt"}));
    EXPECT_EQ(LinesOf("/t/a.txt"), (std::vector<int>{0, 4}));
    EXPECT_EQ(LinesOf("/t/b.txt"), (std::vector<int>{9}));

    // A folder search with one matching file still shows its file count; skipped files are named.
    Notify(NotifyClearResults, 0, 1);
    // No options are sent for this second search; neither the caption nor the text depends on
    // them.
    FindResultBatch batch;
    batch.files.push_back(File("/t/c.txt", {{0, "needle"}}));
    Notify(NotifyAddMatch, Word(&batch));
    // The argument is the number of skipped files. The batch names none of them, so the number
    // reaches the caption but the text gets no rows for them.
    Notify(NotifySearchEnded, 3);
    EXPECT_EQ(docker.Caption(), "Search Result: 1 matches in 1 files (3 skipped: binary, too large or unreadable)");
    EXPECT_EQ(Text(), "/t/c.txt\r\nneedle\r\n");
    EXPECT_EQ(LinesOf("/t/a.txt"), std::vector<int>{});
    EXPECT_EQ(LinesOf("/t/c.txt"), std::vector<int>{0});

    // Clear All from the view's menu empties the text alone: the files go with it.
    View().Calls().SetReadOnly(false);
    // Scintilla ignores this call while the document is read-only, so the flag has to be lifted
    // first.
    View().Calls().ClearAll();
    EXPECT_EQ(docker.GetResultFiles(), QStringList());
    EXPECT_EQ(LinesOf("/t/c.txt"), std::vector<int>{});
}

TEST_F(ResultPanel, SingleDocumentListAndMerge)
{
    m_source.SendEditor(Sci::SCI_SETTEXT, 0, "zero\none two\ntwo\nthree two\nfour");
    const FindOptions first = Search("two");
    ListAll(first, false, {3, 1, 1, 2}, 4);
    EXPECT_EQ(Text(), "/doc.txt\r\none two\ntwo\nthree two\n");
    EXPECT_EQ(Margin(0), "File:");
    EXPECT_EQ(Margin(1), "2");
    EXPECT_EQ(Margin(3), "4");
    EXPECT_EQ(docker.Caption(), "Search Result: 4 matches");
    EXPECT_EQ(LinesOf("/doc.txt"), (std::vector<int>{1, 2, 3}));

    // Merged into the same document: one header, the union in line order, each search its indicator.
    const FindOptions second = Search("four", 12);
    ListAll(second, true, {4}, 1);
    // "four" is the last line of the source and has no line end, so its row gains CR LF; the other
    // rows keep their LF.
    EXPECT_EQ(Text(), "/doc.txt\r\none two\ntwo\nthree two\nfour\r\n");
    EXPECT_EQ(LinesOf("/doc.txt"), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(docker.Searches().size(), 2u);
    View().RefreshIndicators();
    // In "one two" the hit starts 4 bytes into the row and has the first search's indicator 11;
    // row 4 starts with its hit and has the second search's 12.
    EXPECT_TRUE(View().HasIndicatorAt(View().PositionFromLine(1) + 4, 11));
    EXPECT_TRUE(View().HasIndicatorAt(View().PositionFromLine(4), 12));
    EXPECT_FALSE(View().HasIndicatorAt(0, 11)); // header lines are not coloured

    // A count of 0 with one search writes no header.
    ListAll(Search("absent"), false, {}, 0);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(LinesOf("/doc.txt"), std::vector<int>{});
    EXPECT_EQ(docker.Caption(), "Search Result: 0 matches");
}

TEST_F(ResultPanel, OpenHitWithLineBreakInPath)
{
    std::vector<std::tuple<QString, int, int, int>> opened;
    // Records path, line, anchor and caret of a hit in place of opening the file.
    View().SetOpenHit([&](const QString& path, int line, int anchor, int caret) { opened.emplace_back(path, line, anchor, caret); });
    FolderSearch(Search("needle"), {File("/t/odd\nname.txt", {{119, "  a needle here\n"}}), File("/t/b.txt", {{0, "needle"}})});
    // The header shows the line break in the path as a backslash and an n. A real break would
    // split the header and shift each row below it by one.
    EXPECT_EQ(Text(), "/t/odd\\nname.txt\r\n  a needle here\n/t/b.txt\r\nneedle\r\n");
    View().RefreshIndicators();
    EXPECT_FALSE(View().OpenHitAt(View().PositionFromLine(1) + 1)); // outside the hit
    // In "  a needle here" the hit covers offsets 4 to 10, so offset 1 misses it and offset 6 lies
    // inside.
    EXPECT_TRUE(View().OpenHitAt(View().PositionFromLine(1) + 6));
    EXPECT_TRUE(View().OpenHitAt(View().PositionFromLine(3) + 2));
    ASSERT_EQ(opened.size(), 2u);
    // The callback gets the real path with its line break, not the form shown in the header, and
    // the line still counted from 0.
    EXPECT_EQ(opened[0], std::make_tuple(QString("/t/odd\nname.txt"), 119, 4, 10));
    EXPECT_EQ(opened[1], std::make_tuple(QString("/t/b.txt"), 0, 0, 6));
}

TEST_F(ResultPanel, ByteNamesAndSkippedFilesAfterTheResults)
{
    std::vector<std::tuple<QString, int, int, int>> opened;
    View().SetOpenHit([&](const QString& path, int line, int anchor, int caret) { opened.emplace_back(path, line, anchor, caret); });
    // The single byte E9 is not valid UTF-8, so the path has to be made from raw bytes.
    const QString latin1 = FileNameFromBytes("/t/caf\xE9.txt");
    const FindOptions options = Search("needle");
    Notify(NotifyClearResults, 0, 1);
    Notify(NotifySearchFinished, Word(&options));
    FindResultBatch batch;
    batch.files.push_back(File("", {{2, "x needle\r"}}));
    // File() decodes its path as UTF-8 and would lose the byte E9, so the path is set afterwards.
    batch.files.back().path = latin1;
    batch.files.push_back(File("/t/b.txt", {{0, "needle"}}));
    // Each skipped file is a path and a reason. The first path contains the searched word, so a
    // panel that coloured these rows would show a hit there.
    batch.skipped = {{"/t/needle.bin", "binary"}, {FileNameFromBytes("/t/\xFF.txt"), "too large"}};
    Notify(NotifyAddMatch, Word(&batch));
    Notify(NotifySearchEnded, 2);
    // Every row one line; the skipped files come last under a header of their own.
    EXPECT_EQ(Text(), "/t/caf\\xE9.txt\r\nx needle\r/t/b.txt\r\nneedle\r\n"
                      "2 files not searched:\r\n/t/needle.bin (binary)\r\n/t/\\xFF.txt (too large)\r\n");
    // Rows of skipped files have an empty margin since they stand for no line; only their header
    // is labelled.
    const std::vector<std::string> margins{"File:", "3", "File:", "1", "Skipped:", "", ""};
    for (std::size_t line = 0; line < margins.size(); ++line)
        EXPECT_EQ(Margin(static_cast<sptr_t>(line)), margins[line]) << line;
    EXPECT_EQ(docker.GetResultFiles(), QStringList({latin1, "/t/b.txt"}));

    View().RefreshIndicators();
    // "x needle" has its hit at offsets 2 to 8, so offset 3 lies inside it. The opened path must
    // equal the one made from raw bytes, although the header shows the byte as an escape.
    EXPECT_TRUE(View().OpenHitAt(View().PositionFromLine(1) + 3));
    EXPECT_TRUE(View().OpenHitAt(View().PositionFromLine(3) + 1));
    EXPECT_FALSE(View().HasIndicatorAt(View().PositionFromLine(5) + 4, 11)); // paths of skipped files are no hits
    EXPECT_FALSE(View().OpenHitAt(View().PositionFromLine(5) + 4));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_tuple(latin1, 2, 2, 8));
    EXPECT_EQ(opened[1], std::make_tuple(QString("/t/b.txt"), 0, 0, 6));
    // Folding the last file leaves the skipped files shown.
    View().ToggleFold(2);
    // Row 2 is the header of b.txt and row 3 its only hit. Row 5 belongs to the skipped files' own
    // header in row 4.
    EXPECT_FALSE(Visible(3));
    EXPECT_TRUE(Visible(5));
}

TEST_F(ResultPanel, FoldAndManyLines)
{
    // Matches on even lines only, so that line numbers and row numbers drift apart and a mix-up of
    // the two shows in the margin.
    std::vector<std::pair<int, const char*>> many;
    for (int i = 0; i < 12000; ++i)
        many.emplace_back(i * 2, "needle\n");
    FolderSearch(Search("needle"), {File("/t/a.txt", many), File("/t/b.txt", {{0, "needle"}})});
    // The 12000 hits and their header, the header and hit of b.txt, and the empty line after the
    // last line end.
    EXPECT_EQ(View().GetLineCount(), 12000 + 1 + 2 + 1);
    EXPECT_EQ(Margin(12000), "23999");
    EXPECT_EQ(docker.Caption(), "Search Result: 12001 matches in 2 files");

    View().ToggleFold(0);
    // The fold has to reach from the first to the last of the 12000 rows and stop before row
    // 12001, the header of the next file.
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(12000));
    EXPECT_TRUE(Visible(12001));
    EXPECT_TRUE(View().HasMarker(0, TextViewIds::MarkerFindCollapsed));
    View().ToggleFold(0);
    EXPECT_TRUE(Visible(1));
    View().FoldAll();
    // Row 12002 is the only hit of the second file, so this shows that the fold went beyond the
    // first header.
    EXPECT_FALSE(Visible(12002));
    View().ExpandAll();
    EXPECT_TRUE(Visible(12002) && Visible(5));
}

} // namespace
