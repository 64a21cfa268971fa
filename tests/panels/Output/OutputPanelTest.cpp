// The Output panel: level colours over whole lines, re-styling, clearing, and batched appends from a worker.
#include "panels/Output/OutputDocker.h"
#include "panels/Output/OutputSink.h"

#include "core/ids/NotificationCodes.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The styles of the bytes of [start, end): one style when they all share it, else -1.
int StyleOver(COutputView& view, sptr_t start, sptr_t end)
{
    const int style = view.Calls().StyleAt(start);
    for (sptr_t pos = start + 1; pos < end; ++pos) {
        if (view.Calls().StyleAt(pos) != style)
            return -1;
    }
    return style;
}

TEST(OutputPanel, EachLevelColoursItsWholeLineAndKeepsItThroughRestyling)
{
    COutputDocker docker;
    COutputView& view = docker.View();
    struct Case {
        int level;
        QString text;
    };
    const Case cases[] = {
        {0, QStringLiteral("[10:00:00] [1] trace\n")},
        {1, QStringLiteral("[10:00:01] [1] failed: Ünïcödé → 日本\n")},
        {2, QStringLiteral("[10:00:02] [1] aborted\n")},
        {3, QStringLiteral("[10:00:03] [1] notice\n")},
        {4, QStringLiteral("bare output ")},
        {4, QStringLiteral("joined on one line\n")},
    };
    std::vector<std::pair<sptr_t, sptr_t>> spans;
    for (const Case& c : cases) {
        const sptr_t start = view.Calls().Length();
        const std::u16string text = c.text.toStdU16String();
        docker.OnPanelNotify({NotifyAppendLog, c.level, reinterpret_cast<sptr_t>(text.c_str())});
        spans.emplace_back(start, view.Calls().Length());
    }
    docker.OnPanelNotify({NotifyApplyViewSettings, 0, 0});
    for (std::size_t i = 0; i < spans.size(); ++i)
        EXPECT_EQ(StyleOver(view, spans[i].first, spans[i].second), 40 + cases[i].level) << i;
    EXPECT_EQ(view.GetLineCount(), 6); // the two bare pieces share a line
    EXPECT_EQ(view.Calls().CurrentPos(), 0); // appending leaves the caret

    view.ClearAll();
    EXPECT_EQ(view.Calls().Length(), 0);
    docker.AppendText(1, QStringLiteral("again\n"));
    EXPECT_EQ(view.GetText(), QStringLiteral("again\n"));
    EXPECT_TRUE(view.Calls().ReadOnly());
}

TEST(OutputPanel, PastItsLineLimitTheViewDropsTheOldestLinesAndKeepsTheStylesOfTheRest)
{
    COutputDocker docker;
    COutputView& view = docker.View();
    // 130,000 lines in pieces of ten, styles 41 and 43 by turns; the empty line after the last counts too.
    // Appended 10,000 lines at a time: up to 125,000 lines nothing is cut, the append past it cuts back
    // to the newest 100,000.
    std::vector<COutputView::Piece> pieces;
    for (int line = 0; line < 130000; line += 10) {
        QByteArray text;
        for (int i = line; i < line + 10; ++i)
            text += "line " + QByteArray::number(i) + '\n';
        pieces.push_back({text, line / 10 % 2 == 0 ? 41 : 43});
        if (pieces.size() == 1000) {
            view.AppendPieces(pieces);
            pieces.clear();
            if (line + 10 == 120000) {
                ASSERT_EQ(view.Calls().LineCount(), 120001);
            }
        }
    }
    ASSERT_EQ(view.Calls().LineCount(), 100000);
    struct Case {
        sptr_t line;
        QString text;
        int style;
    };
    for (const Case& c : {Case{0, "line 30001", 41}, Case{8, "line 30009", 41}, Case{9, "line 30010", 43}, Case{99998, "line 129999", 43}}) {
        EXPECT_EQ(view.GetLineText(c.line), c.text);
        const sptr_t start = view.Calls().PositionFromLine(c.line);
        EXPECT_EQ(StyleOver(view, start, start + c.text.size() + 1), c.style) << c.line;
    }
    EXPECT_EQ(view.GetLineText(99999), QString());
    EXPECT_TRUE(view.Calls().ReadOnly());

    view.DropOldestLines(3);  // "line 129998\n", "line 129999\n" and the empty last line
    EXPECT_EQ(view.GetText(), QStringLiteral("line 129998\nline 129999\n"));
    EXPECT_EQ(StyleOver(view, 0, view.Calls().Length()), 43);
}

TEST(OutputPanel, AFloodMovesIntoARoomierDocumentWithItsTextStylesAndCaret)
{
    COutputDocker docker;
    COutputView& view = docker.View();
    // 1.5 MB in pieces of 15 KB, styles 41 and 44 by turns: the append past the first mebibyte asks for room.
    QByteArray expected;
    std::vector<COutputView::Piece> pieces;
    for (int piece = 0; piece < 100; ++piece) {
        QByteArray text;
        for (int i = 0; i < 150; ++i)
            text += QByteArray("piece ") + QByteArray::number(piece) + " line " + QByteArray::number(i).rightJustified(80, '.') + '\n';
        pieces.push_back({text, piece % 2 == 0 ? 41 : 44});
        expected += text;
    }
    const sptr_t before = view.Calls().DocPointer();
    view.AppendPieces(pieces);
    ASSERT_GT(view.Calls().Length(), 1 << 20);
    view.Calls().SetSel(10, 20);
    view.Calls().SetFirstVisibleLine(5000); // the reader scrolled away from the selection
    EXPECT_FALSE(view.AcceptsMore()); // the sink holds further text until the room is there
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.AcceptsMore(); }, 20000));
    EXPECT_NE(view.Calls().DocPointer(), before);
    EXPECT_EQ(view.GetText(), QString::fromUtf8(expected));
    sptr_t start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i % 33 == 0 || i + 1 == pieces.size()) {
            EXPECT_EQ(StyleOver(view, start, start + pieces[i].utf8.size()), pieces[i].style) << i;
        }
        start += pieces[i].utf8.size();
    }
    EXPECT_EQ(view.Calls().Anchor(), 10);
    EXPECT_EQ(view.Calls().CurrentPos(), 20);
    EXPECT_EQ(view.Calls().FirstVisibleLine(), 5000);
    EXPECT_TRUE(view.Calls().ReadOnly());
    view.AppendStyled(QStringLiteral("after\n"), 43); // the new document takes appends as the old one did
    EXPECT_TRUE(view.GetText().endsWith(QStringLiteral("after\n")));
}

TEST(OutputPanel, WorkerTextArrivesInOrderInBatchesAndIsDroppedWithoutThePanel)
{
    auto docker = std::make_unique<COutputDocker>();
    OutputSink& sink = OutputSink::Instance();
    QString expected;
    for (int i = 0; i < 2000; ++i)
        expected += QStringLiteral("line %1\n").arg(i);
    std::unique_ptr<QThread> writer(QThread::create([&sink] {
        for (int i = 0; i < 2000; ++i)
            sink.WriteLine(QStringLiteral("line %1\n").arg(i), 44);
    }));
    writer->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer->isFinished(); }, 20000));
    sink.Flush();
    // The panel takes what is left from its event loop.
    (void)QTest::qWaitFor([&] { return docker->View().GetText() == expected; }, 20000);
    EXPECT_EQ(docker->View().GetText(), expected);
    docker.reset();
    sink.WriteLine(QStringLiteral("nobody shows this\n"), 43); // no panel: dropped, no crash
    sink.Flush();
}

} // namespace
