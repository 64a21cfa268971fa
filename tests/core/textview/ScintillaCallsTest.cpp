// The typed Scintilla calls: spans and values they return on a small document, through a view and a plain handle.
#include "core/textview/ScintillaCalls.h"
#include "core/textview/TextEditView.h"
#include "tests/support/ProgramSources.h"

#include <QRegularExpression>

#include <functional>
#include <gtest/gtest.h>

namespace {

// "one\ntwo é\n": line 1 runs from 4 to 10, "é" is the two bytes 8 and 9, line 2 starts at 11.
constexpr char kText[] = "one\ntwo \xC3\xA9\n";

struct SpanCase {
    const char* name;
    std::function<Span(const ScintillaCalls&)> run;
    Span span;
    QByteArray bytes; // what StringOfRange gives for the span
};

void RunCases(const ScintillaCalls& calls)
{
    const SpanCase cases[] = {
        {"backward selection", [](const ScintillaCalls& c) { c.SetSel(6, 4); return c.Selection(); }, {4, 6}, "tw"},
        {"target", [](const ScintillaCalls& c) { c.SetTargetRange({8, 10}); return c.TargetRange(); }, {8, 10},
         "\xC3\xA9"},
        {"line start and end", [](const ScintillaCalls& c) { return Span{c.PositionFromLine(1), c.LineEndPosition(1)}; },
         {4, 10}, "two \xC3\xA9"},
        {"lines of positions", [](const ScintillaCalls& c) { return Span{c.LineFromPosition(3), c.LineFromPosition(11)}; },
         {0, 2}, "on"},
        {"around a two-byte character", [](const ScintillaCalls& c) { return Span{c.PositionBefore(10), c.PositionAfter(8)}; },
         {8, 10}, "\xC3\xA9"},
        {"word", [](const ScintillaCalls& c) { return Span{c.WordStartPosition(5, true), c.WordEndPosition(5, true)}; },
         {4, 7}, "two"},
        {"whole document", [](const ScintillaCalls& c) { return Span{0, c.Length()}; }, {0, 11}, kText},
        {"reversed range", [](const ScintillaCalls&) { return Span{6, 4}; }, {6, 4}, ""},
        {"first selection", [](const ScintillaCalls& c) { c.SetSel(6, 4); return Span{c.SelectionNStart(0), c.SelectionNEnd(0)}; },
         {4, 6}, "tw"},
        {"search in target",
         [](const ScintillaCalls& c) {
             c.SetTargetRange({0, 11});
             c.SetSearchFlags(0);
             const sptr_t found = c.SearchInTarget(3, "two");
             return Span{found, c.TargetEnd()};
         },
         {4, 7}, "two"},
        {"line with its end", [](const ScintillaCalls& c) { return Span{c.PositionFromLine(1), c.PositionFromLine(1) + c.LineLength(1)}; },
         {4, 11}, "two \xC3\xA9\n"},
        {"indicator run",
         [](const ScintillaCalls& c) {
             c.SetIndicatorCurrent(12);
             c.IndicatorFillRange(4, 3);
             return Span{c.IndicatorStart(12, 5), c.IndicatorEnd(12, 5)};
         },
         {4, 7}, "two"},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Span span = c.run(calls);
        EXPECT_EQ(span, c.span);
        EXPECT_EQ(calls.StringOfRange(span), c.bytes);
    }
    EXPECT_EQ(calls.LineCount(), 3);
    EXPECT_EQ(calls.CharacterAt(4), 't');
    EXPECT_EQ(calls.IndicatorAllOnFor(5), 1 << 12);
    EXPECT_EQ(calls.IndicatorAllOnFor(8), 0);
    calls.SetProperty("fold", "1");
    EXPECT_EQ(calls.Property("fold"), "1");
    EXPECT_EQ(calls.Property("no.such.property"), "");
    const int one = calls.TextWidth(QsciScintillaBase::STYLE_DEFAULT, "8");
    EXPECT_GT(one, 0);
    EXPECT_GT(calls.TextWidth(QsciScintillaBase::STYLE_DEFAULT, "888"), 2 * one);
}

TEST(ScintillaCalls, SpansAndValuesThroughAView)
{
    CTextEditView view;
    view.Create();
    view.Calls().SetText(kText);
    RunCases(view.Calls());
}

TEST(ScintillaCalls, SpansAndValuesOnAPlainHandle)
{
    QsciScintillaBase plain;
    const ScintillaCalls calls(plain);
    calls.SetCodePage(QsciScintillaBase::SC_CP_UTF8);
    calls.SetText(kText);
    RunCases(calls);
}

// "p\0q" and a NUL at the end: every call that puts text into the document takes all of it.
const QByteArray kWithNuls("p\0q = 1;\0", 9);

struct TextInCase {
    const char* name;
    std::function<void(const ScintillaCalls&)> put;
    QByteArray document;
};

void PutTextWithNuls(const ScintillaCalls& calls, bool plain)
{
    const TextInCase cases[] = {
        {"set", [](const ScintillaCalls& c) { c.SetText(kWithNuls); }, kWithNuls},
        {"insert", [](const ScintillaCalls& c) { c.InsertText(1, kWithNuls); }, "a" + kWithNuls + "b"},
        {"add at the caret", [](const ScintillaCalls& c) { c.GotoPos(1); c.AddText(kWithNuls); }, "a" + kWithNuls + "b"},
        {"append", [](const ScintillaCalls& c) { c.AppendText(kWithNuls); }, "ab" + kWithNuls},
        {"replace the selection", [](const ScintillaCalls& c) { c.SetSel(0, 2); c.ReplaceSel(kWithNuls); }, kWithNuls},
        {"replace a rectangle",
         [](const ScintillaCalls& c) {
             c.Call(QsciScintillaBase::SCI_SETSELECTIONMODE, QsciScintillaBase::SC_SEL_RECTANGLE);
             c.SetSel(0, 1);
             c.ReplaceSel(kWithNuls);
         },
         kWithNuls + "b"},
        {"replace the target", [](const ScintillaCalls& c) { c.SetTargetRange({1, 2}); c.ReplaceTarget(kWithNuls); },
         "a" + kWithNuls},
    };
    for (const TextInCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (plain ? " (plain)" : ""));
        calls.SetText("ab");
        calls.Call(QsciScintillaBase::SCI_SETSELECTIONMODE, QsciScintillaBase::SC_SEL_STREAM);
        c.put(calls);
        EXPECT_EQ(calls.StringOfRange({0, calls.Length()}), c.document);
    }
    calls.SetText(kWithNuls);
    calls.SetSel(0, calls.Length());
    EXPECT_EQ(calls.SelText(), kWithNuls);
}

TEST(ScintillaCalls, TextWithNulsGoesInWhole)
{
    CTextEditView view;
    view.Create();
    PutTextWithNuls(view.Calls(), false);
    QsciScintillaBase plain;
    const ScintillaCalls calls(plain);
    calls.SetCodePage(QsciScintillaBase::SC_CP_UTF8);
    PutTextWithNuls(calls, true);
}

// A send of a message that puts text into the document, outside the typed calls: the messages that read a C
// string (cut at the first NUL) and those given a length alike, so that every road has one door.
const QRegularExpression kRawTextSend(
    QStringLiteral(R"(\b(?:SendEditor|SendEditorTo|SendScintilla|SendMessage|Call|Ptr)\s*\(\s*(?:[^,();]+,\s*)?)"
                   R"((?:[\w:]*::)?SCI_(?:REPLACESEL|SETTEXT|INSERTTEXT|ADDTEXT|APPENDTEXT|ADDSTYLEDTEXT|)"
                   R"(REPLACETARGET|REPLACETARGETRE|CHANGEINSERTION)\b)"));

// A road that takes text from a mime object past the view's one reading of it (CTextEditView::fromMimeData, whose
// text then goes in through the typed calls): QScintilla's own drop, which writes what it read up to a NUL, and
// its own reading of a mime object.
const QRegularExpression kRawMimeRoad(QStringLiteral(R"(\bQsciScintillaBase::(?:dropEvent|fromMimeData)\s*\()"));
// The one file where the view reads a mime object, which asks QScintilla's reading for what it does not hold.
const QString kMimeDoor = QStringLiteral("core/textview/TextEditViewPaste.cpp");

TEST(ScintillaCalls, TheScanFindsARawTextSend)
{
    const struct {
        const char* code;
        bool found;
    } cases[] = {
        {"view.SendEditor(Sci::SCI_REPLACESEL, 0, text.constData());", true},
        {"SendScintilla(SCI_SETTEXT, 0UL, bytes.constData());", true},
        {"CTextEditView::SendEditorTo(view, QsciScintillaBase::SCI_INSERTTEXT, 0,\n    text);", true},
        {"calls.Call(Sci::SCI_REPLACETARGET, static_cast<uptr_t>(-1), p);", true},
        {"m_view->SendEditor(SCI_APPENDTEXT, n, p);", true},
        {"calls.ReplaceSel(text.toUtf8());", false},
        {"if (message == SCI_REPLACESEL && lParam != 0)", false},
        {"// SendEditor(SCI_SETTEXT, 0, p) once did this", false},
        {"SendEditor(SCI_SETTEXTMODE, 0, 1);", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kRawTextSend.match(WithoutComments(QString::fromLatin1(c.code))).hasMatch(), c.found) << c.code;
}

TEST(ScintillaCalls, TheScanFindsAMimeRoadPastTheDoor)
{
    const struct {
        const char* code;
        bool found;
    } cases[] = {
        {"QsciScintillaBase::dropEvent(event);", true},
        {"const QByteArray text = QsciScintillaBase::fromMimeData (source, rectangular);", true},
        {"void CTextEditView::dropEvent(QDropEvent* event)", false},
        {"const QByteArray text = fromMimeData(source, rectangular);", false},
        {"QsciScintillaBase::dragMoveEvent(event);", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kRawMimeRoad.match(WithoutComments(QString::fromLatin1(c.code))).hasMatch(), c.found) << c.code;
}

// Every road of the program that puts text into a document or an editor goes through ScintillaCalls, which
// hands Scintilla the bytes with their length; text from a mime object (a paste, a middle click, a drop) is
// read by the view's one reading of it before it goes there.
TEST(ScintillaCalls, NoTextGoesInOutsideTheTypedCalls)
{
    QStringList offenders;
    int scanned = 0;
    for (const ProgramSource& source : ProgramSources({QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        const QString& relative = source.relative;
        if (relative.startsWith(QLatin1String("core/textview/ScintillaCalls.")))
            continue;
        ++scanned;
        const QString code = WithoutComments(source.text);
        QRegularExpressionMatchIterator found = kRawTextSend.globalMatch(code);
        while (found.hasNext())
            offenders << relative + QStringLiteral(": ") + found.next().captured(0).simplified();
        QRegularExpressionMatchIterator mime = kRawMimeRoad.globalMatch(code);
        while (mime.hasNext()) {
            const QString road = mime.next().captured(0);
            if (relative != kMimeDoor || road.contains(QLatin1String("dropEvent")))
                offenders << relative + QStringLiteral(": ") + road.simplified();
        }
    }
    EXPECT_GT(scanned, 500);
    EXPECT_TRUE(offenders.isEmpty()) << qPrintable(offenders.join(u'\n'));
}

} // namespace
