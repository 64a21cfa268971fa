// The find engine on a real view: matches, Find Next with wrap-around and selection scope, replace,
// mark, select, list, slicing under progress, long lines and a worker thread.
#include "controls/ProgressDlg.h"
#include "core/textview/TextEditView.h"
#include "core/search/FindOptions.h"
#include "editing/find/FindProgress.h"
#include "editing/find/TextFinder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

struct Fixture {
    explicit Fixture(const std::string& text)
    {
        view.Create();
        view.SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
        options.wholeWord = false;
        options.wrapAround = false;
    }
    std::string Text() { return view.GetTextRangeA(0, view.SendEditor(Sci::SCI_GETLENGTH)).toStdString(); }
    std::pair<sptr_t, sptr_t> Selection()
    {
        return {view.SendEditor(Sci::SCI_GETSELECTIONSTART), view.SendEditor(Sci::SCI_GETSELECTIONEND)};
    }

    CTextEditView view;
    FindOptions options;
};

std::string Repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

struct RecordingProgress : FindProgress {
    void SetRange(int, int) override {}
    void SetPos(int value) override { positions.push_back(value); }
    bool IsCancelled() const override { return cancelAfter >= 0 && static_cast<int>(positions.size()) > cancelAfter; }
    std::vector<int> positions;
    int cancelAfter = -1;
};

struct RecordingResults : FindResultSink {
    void AddMatch(int line, const QString& text, bool omitted) override
    {
        lines.push_back(line);
        texts.push_back(text.toStdString());
        omittedFlags.push_back(omitted);
    }
    std::vector<int> lines;
    std::vector<std::string> texts;
    std::vector<bool> omittedFlags;
};

TEST(TextFinder, CountsMatchesForEachKindOfPattern)
{
    struct Case {
        std::string text;
        QString pattern;
        bool matchCase;
        bool wholeWord;
        bool regex;
        int count;
    };
    const Case cases[] = {
        {"foo bar foo", "foo", true, false, false, 2},
        {"Foo foo FOO", "foo", false, false, false, 3},
        {"Foo foo FOO", "foo", true, false, false, 1},
        {"foobar foo xfoo", "foo", true, true, false, 1},
        {"a\tb a b", "a\\tb", true, false, false, 1},          // a plain text's escapes
        {"a\\tb", "a\\\\tb", true, false, false, 1},            // a doubled backslash is one
        {"fo foo xfoo foox", "\\<fo+\\>", true, false, true, 2}, // word boundaries of the regex menu
        {"a1 b22 c333", "[0-9]+", true, false, true, 3},
        {"x\nax\nx", "^x", true, false, true, 2},
        {"a\tb", "a\\tb", true, false, true, 1},
        {"bbb", "a*", true, false, true, 0},                   // an empty match ends the count
        {"word", "", true, false, false, 0},
    };
    for (const Case& c : cases) {
        Fixture f(c.text);
        f.options.findText = c.pattern;
        f.options.matchCase = c.matchCase;
        f.options.wholeWord = c.wholeWord;
        f.options.regex = c.regex;
        CTextFinder finder(&f.options, &f.view);
        EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount), c.count)
            << c.text << " / " << c.pattern.toStdString() << (c.regex ? " regex" : "");
    }
}

TEST(TextFinder, FindNextDirectionsWrapAndScope)
{
    // Matches of "ab" start at 0, 5 and 10; the caret sits at 7, after the second.
    struct Case {
        bool forward;
        bool wrap;
        std::vector<sptr_t> found; // successive Find Next results
    };
    const Case cases[] = {
        {true, false, {10, -1}},
        {false, false, {5, 0, -1}},
        {true, true, {10, 0}},
        {false, true, {5, 0, 10}},
    };
    for (const Case& c : cases) {
        Fixture f("ab , ab , ab");
        f.options.findText = "ab";
        f.options.forward = c.forward;
        f.options.wrapAround = c.wrap;
        f.view.SetSel(7, 7);
        CTextFinder finder(&f.options, &f.view);
        std::vector<sptr_t> found;
        for (std::size_t i = 0; i < c.found.size(); ++i)
            found.push_back(finder.FindNext(true, false));
        EXPECT_EQ(found, c.found) << "forward " << c.forward << " wrap " << c.wrap;
        if (found.back() >= 0) {
            EXPECT_EQ(f.Selection(), std::make_pair(found.back(), found.back() + 2));
        }
    }
    // Wrap-around belongs to the current-file scope only.
    Fixture f("ab , ab");
    f.options.findText = "ab";
    f.options.wrapAround = true;
    f.options.scope = FindOptions::ScopeOpenFiles;
    f.view.SetSel(6, 6);
    CTextFinder finder(&f.options, &f.view);
    EXPECT_EQ(finder.FindNext(true, false), -1);
}

TEST(TextFinder, FindNextInSelectionMovesThroughEveryMatch)
{
    for (bool forward : {true, false}) {
        Fixture f("x x x x x x");
        f.options.findText = "x";
        f.options.scope = FindOptions::ScopeSelection;
        f.options.forward = forward;
        f.view.SetSel(2, 9); // "x x x x" from the second to the fifth
        CTextFinder finder(&f.options, &f.view);
        std::vector<sptr_t> found;
        for (sptr_t at = finder.FindNext(true, false); at >= 0 && found.size() < 10; at = finder.FindNext(true, false))
            found.push_back(at);
        const std::vector<sptr_t> expected = forward ? std::vector<sptr_t>{2, 4, 6, 8} : std::vector<sptr_t>{8, 6, 4, 2};
        EXPECT_EQ(found, expected) << "forward " << forward;
    }
}

TEST(TextFinder, ReplaceAllWithBackReferencesIsOneUndoStep)
{
    struct Case {
        std::string text;
        QString find;
        QString replace;
        bool regex;
        int count;
        std::string result;
    };
    const Case cases[] = {
        {"a=b c=d", "([a-z])=([a-z])", "\\2=\\1", true, 2, "b=a d=c"},
        {"key: one\nkey: two", "^key: (.*)$", "[\\1]", true, 2, "[one]\n[two]"},
        {"a a a", "a", "aaa", false, 3, "aaa aaa aaa"},       // longer: every match once
        {"aaa bbb aaa", "aaa", "", false, 2, " bbb "},
        {"x1y", "1", "\\t", false, 1, "x\ty"},
    };
    for (const Case& c : cases) {
        Fixture f(c.text);
        f.view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        f.options.findText = c.find;
        f.options.replaceText = c.replace;
        f.options.regex = c.regex;
        CTextFinder finder(&f.options, &f.view);
        EXPECT_EQ(finder.FindAll(false, CTextFinder::OpReplace), c.count) << c.text;
        EXPECT_EQ(f.Text(), c.result);
        f.view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(f.Text(), c.text);
    }
}

TEST(TextFinder, MarkSelectAndListAll)
{
    Fixture f("one two one\nnone\nthree one\n");
    f.options.findText = "one";
    f.options.wholeWord = true;
    CTextFinder finder(&f.options, &f.view);

    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpMark, 24), 2); // each line once
    EXPECT_TRUE(f.view.HasMarker(0, 24));
    EXPECT_FALSE(f.view.HasMarker(1, 24));
    EXPECT_TRUE(f.view.HasMarker(2, 24));

    f.view.SetSel(5, 5);
    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpSelect), 3);
    ASSERT_EQ(f.view.SendEditor(Sci::SCI_GETSELECTIONS), 3); // the old caret is not one of them
    const sptr_t starts[] = {0, 8, 23};
    for (uptr_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.view.SendEditor(Sci::SCI_GETSELECTIONNSTART, i), starts[i]);
        EXPECT_EQ(f.view.SendEditor(Sci::SCI_GETSELECTIONNEND, i), starts[i] + 3);
    }

    RecordingResults results;
    finder.SetResultSink(&results);
    EXPECT_EQ(finder.FindAll(true, CTextFinder::OpList), 3);
    EXPECT_EQ(results.lines, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(results.texts[2], "three one\n");
    EXPECT_FALSE(results.omittedFlags[0]);
}

TEST(TextFinder, MarkAllFillsTheHitIndicatorOnShownLines)
{
    Fixture f("alpha beta\nbeta alpha beta\n");
    f.view.resize(400, 300);
    f.options.findText = "beta";
    CTextFinder finder(&f.options, &f.view);
    EXPECT_EQ(finder.MarkAll(12, false), 3);
    for (sptr_t at : {6, 11, 22})
        EXPECT_EQ(f.view.SendEditor(Sci::SCI_INDICATORVALUEAT, 12, at), 12) << at;
    EXPECT_EQ(f.view.SendEditor(Sci::SCI_INDICATORVALUEAT, 12, 0), 0);
}

TEST(TextFinder, LongRangesSliceUnderProgressAndStopWhenCancelled)
{
    std::string text;
    for (int line = 0; line < 40; ++line)
        text += line % 10 == 9 ? "hit\n" : "line\n";
    Fixture f(text);
    f.options.findText = "hit";
    CTextFinder finder(&f.options, &f.view);
    finder.SetLineLimits(5, 3);

    RecordingProgress progress;
    finder.SetProgress(&progress);
    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount), 4);
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.back(), 100);

    RecordingProgress cancelling;
    cancelling.cancelAfter = 1;
    finder.SetProgress(&cancelling);
    EXPECT_LT(finder.FindAll(false, CTextFinder::OpCount), 4);

    // Find Next beyond its first window searches the rest under the running progress.
    finder.SetProgress(&progress);
    f.view.SetSel(0, 0);
    EXPECT_EQ(finder.FindNext(true, true), f.view.PositionFromLine(9));
    f.view.SetSel(f.view.PositionFromLine(10), f.view.PositionFromLine(10));
    EXPECT_EQ(finder.FindNext(true, true), f.view.PositionFromLine(19));
}

TEST(TextFinder, FindNextBeyondItsWindowRunsUnderAProgressDialog)
{
    std::string text;
    for (int line = 0; line < 40; ++line)
        text += line == 30 ? "hit\n" : "line\n";
    Fixture f(text);
    f.options.findText = "hit";
    CTextFinder finder(&f.options, &f.view);
    finder.SetLineLimits(5, 3);
    f.view.SetSel(0, 0);
    EXPECT_EQ(finder.FindNext(true, true), f.view.PositionFromLine(30));
    EXPECT_EQ(f.Selection(), std::make_pair(f.view.PositionFromLine(30), f.view.PositionFromLine(30) + 3));
}

// The caller frees the finder as soon as Find Next returns, so a cancelled search must not return
// while its worker still uses the finder.
TEST(TextFinder, ACancelledFindNextReturnsOnlyAfterItsWorker)
{
    Fixture f(Repeated("x\n", 300000));
    f.options.findText = "hit";
    auto finder = std::make_unique<CTextFinder>(&f.options, &f.view);
    finder->SetLineLimits(1, 1); // one blocking call to the view per line: the search outlasts the show delay
    f.view.SetSel(0, 0);
    UiWait::When([] { return CProgressDlg::GetCurrent() != nullptr && CProgressDlg::GetCurrent()->WasShown(); },
                 [] { qobject_cast<QPushButton*>(CProgressDlg::GetCurrent()->GetDlgItem(Win32xx::IDCANCEL))->click(); });
    EXPECT_EQ(finder->FindNext(true, true), -1);
    finder.reset();
    EXPECT_TRUE(WaitForProgressWorkers(0)) << "a worker outlived the call";
    EXPECT_TRUE(WaitForProgressWorkers(20000));
}

TEST(TextFinder, RegexOverALongLine)
{
    // 256 KiB: quadratic time or a stack frame per character (std::regex) would stall or crash here.
    std::string line;
    while (line.size() < 256 * 1024)
        line += "aaaa bbbb ";
    line += "zz";
    Fixture f(line);
    f.options.regex = true;
    CTextFinder finder(&f.options, &f.view);
    f.options.findText = "a.*z";
    EXPECT_EQ(finder.FindNext(true, true), 0);
    EXPECT_EQ(f.Selection().second, static_cast<sptr_t>(line.size()));
    f.options.findText = "\\<z+$";
    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount), 1);
    f.options.findText = "[ab ]*z";
    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount), 2);
}

// An expression the matcher does not take (a repeated group, \0) is said to be invalid once per
// search, as a folder search says it; nothing is found or replaced, and no other matcher is asked to run it.
TEST(TextFinder, AnExpressionTheMatcherDoesNotTakeIsSaidToBeInvalid)
{
    const std::string text = "abc aac\nxx a0\n";
    for (const char* pattern : {"(a|b)*c", "a\\0", "x(ab)+"}) {
        SCOPED_TRACE(pattern);
        Fixture f(text);
        f.options.regex = true;
        f.options.findText = QString::fromLatin1(pattern);
        f.options.replaceText = "R";
        TestSupport::MessageCapture messages;
        CTextFinder finder(&f.options, &f.view);
        EXPECT_EQ(finder.FindNext(true, false), -1);
        EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount), 0);
        EXPECT_EQ(finder.FindAll(false, CTextFinder::OpReplace), 0);
        EXPECT_EQ(f.Text(), text);
        ASSERT_EQ(messages.Texts().size(), 3u);
        for (const QString& message : messages.Texts())
            EXPECT_TRUE(message.startsWith("The regular expression is not valid: ")) << message.toStdString();
    }
}

// A back-reference search that would take too long on a line stops there and says so, once per search.
TEST(TextFinder, CostlyBackReferenceSearchesStopWithAMessage)
{
    // The line holds the x every match needs, so the costly search runs on it.
    Fixture f(std::string(64 * 1024 - 1, 'a') + "x\nthe the end\n");
    f.options.regex = true;
    f.options.wrapAround = true;
    f.options.findText = "(a*)\\1x";
    TestSupport::MessageCapture messages;
    CTextFinder finder(&f.options, &f.view);
    EXPECT_EQ(finder.FindNext(true, false), -1);
    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount), 0);
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts()[0].contains("too many steps")) << messages.Texts()[0].toStdString();
    // Below the long line, back-references work as usual.
    f.options.findText = "\\<(\\w+) \\1\\>";
    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount, 0, f.view.PositionFromLine(1), f.view.PositionFromLine(2)), 1);
    EXPECT_EQ(messages.Texts().size(), 2u);
    // Without a line that holds a y, the same costly expression finds nothing at once and says nothing.
    f.options.findText = "(a*)\\1y";
    EXPECT_EQ(finder.FindNext(true, true), -1);
    EXPECT_EQ(finder.FindAll(false, CTextFinder::OpCount), 0);
    EXPECT_EQ(messages.Texts().size(), 2u);
}

TEST(TextFinder, ReplaceAllFromAWorkerThread)
{
    Fixture f(Repeated("old text\n", 200));
    f.options.findText = "old";
    f.options.replaceText = "new";
    std::atomic<int> count{-1};
    std::thread worker([&]() {
        CTextFinder finder(&f.options, &f.view);
        count = finder.FindAll(false, CTextFinder::OpReplace);
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        if (count >= 0)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    worker.join();
    EXPECT_EQ(count, 200);
    EXPECT_EQ(f.Text().find("old"), std::string::npos);
}

} // namespace
