// The typed Scintilla calls: spans and values they return on a small document, through a view and a plain handle.
#include "core/textview/ScintillaCalls.h"
#include "core/textview/TextEditView.h"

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

} // namespace
