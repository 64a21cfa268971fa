// Every search asked of a text view with Scintilla's regular-expression engines runs the program's bounded
// matcher: hostile patterns on long lines end at once, and ordinary ones find what Scintilla would.
#include "core/textview/TextEditView.h"
#include "core/textview/ScintillaFindRequest.h"
#include "tests/support/ViewOnDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Sci = QsciScintillaBase;
using SearchDoor = ViewOnDocument;

constexpr uptr_t kOwnEngine = Sci::SCFIND_REGEXP;
constexpr uptr_t kLibraryEngine = Sci::SCFIND_REGEXP | Sci::SCFIND_CXX11REGEX;

// Every message that searches, asked from the start of the text (or its end, backward); the found start,
// with the found span where the message gives one.
sptr_t Search(CTextEditView& view, unsigned message, uptr_t flags, const std::string& pattern, bool backward,
              Span& found)
{
    const ScintillaCalls calls = view.Calls();
    const sptr_t length = calls.Length();
    found = {-1, -1};
    switch (message) {
    case Sci::SCI_SEARCHNEXT:
    case Sci::SCI_SEARCHPREV: {
        calls.SetSel(backward ? length : 0, backward ? length : 0);
        view.SendEditor(Sci::SCI_SEARCHANCHOR);
        const sptr_t at = view.SendEditor(message, flags, pattern.c_str());
        if (at >= 0)
            found = {calls.SelectionStart(), calls.SelectionEnd()};
        return at;
    }
    case Sci::SCI_SEARCHINTARGET: {
        calls.SetSearchFlags(static_cast<int>(flags));
        calls.SetTargetStart(backward ? length : 0);
        calls.SetTargetEnd(backward ? 0 : length);
        const sptr_t at = view.SendEditor(message, pattern.size(), pattern.c_str());
        if (at >= 0)
            found = calls.TargetRange();
        return at;
    }
    default: {
        ScintillaFindRequest request{backward ? static_cast<long>(length) : 0, backward ? 0 : static_cast<long>(length),
                            pattern.c_str(), -1, -1};
        const sptr_t at = view.SendEditor(message, flags, &request);
        if (at >= 0)
            found = {request.foundMin, request.foundMax};
        return at;
    }
    }
}

struct Road {
    unsigned message;
    bool backward;
};

constexpr Road kRoads[] = {
    {Sci::SCI_SEARCHNEXT, false},
    {Sci::SCI_SEARCHPREV, true},
    {Sci::SCI_SEARCHINTARGET, false},
    {Sci::SCI_SEARCHINTARGET, true},
    {Sci::SCI_FINDTEXT, false},
    {Sci::SCI_FINDTEXT, true},
};

TEST_F(SearchDoor, HostilePatternsOnLongLinesEndWithoutAMatch)
{
    const struct {
        std::string text;
        std::string pattern;
    } cases[] = {
        {std::string(60000, 'a'), "(a|b)*c"},           // a stack overflow in the C++ library's engine
        {std::string(3000, 'a'), "a*a*a*a*a*a*a*a*b"},  // minutes in Scintilla's own engine
        {std::string(60000, 'a'), "\\(a\\|b\\)*c"},
    };
    for (const auto& c : cases) {
        view.Calls().SetText(QByteArray::fromStdString(c.text));
        for (const Road& road : kRoads) {
            for (const uptr_t flags : {kOwnEngine, kLibraryEngine}) {
                SCOPED_TRACE(testing::Message() << c.pattern << " message " << road.message << " flags " << flags
                                                << (road.backward ? " backward" : ""));
                Span found;
                EXPECT_EQ(Search(view, road.message, flags, c.pattern, road.backward, found), -1);
            }
        }
    }
    EXPECT_EQ(view.Calls().Length(), 60000);
}

TEST_F(SearchDoor, RegularExpressionsFindWhatScintillaFinds)
{
    view.Calls().SetText("one two2 three33 two4");
    const struct {
        const char* pattern;
        bool backward;
        Span expected;
    } cases[] = {
        {"t[a-z]*[0-9]+", false, {4, 8}},
        {"t[a-z]*[0-9]+", true, {17, 21}},
        {"[0-9][0-9]", false, {14, 16}},
        {"^one", false, {0, 3}},
        {"four", false, {-1, -1}},
    };
    for (const auto& c : cases) {
        for (const Road& road : kRoads) {
            if (road.backward != c.backward)
                continue;
            for (const uptr_t flags : {kOwnEngine, kLibraryEngine}) {
                SCOPED_TRACE(testing::Message() << c.pattern << " message " << road.message << " flags " << flags);
                Span found;
                EXPECT_EQ(Search(view, road.message, flags, c.pattern, road.backward, found), c.expected.start);
                EXPECT_EQ(found.start, c.expected.start);
                EXPECT_EQ(found.end, c.expected.end);
            }
        }
    }
}

// The C++ library's alternation, optional item and counted repetition would be plain characters to the
// program's matcher: such a search is refused, never answered with what another reading finds.
TEST_F(SearchDoor, LibrarySyntaxTheMatcherReadsOtherwiseIsRefused)
{
    view.Calls().SetText("zz cat a|b?{");
    const struct {
        const char* pattern;
        sptr_t forward;
        sptr_t backward;
    } cases[] = {
        {"(a|b)*c", -1, -1}, {"ca?t", -1, -1}, {"a{1}t", -1, -1}, {"(?:c)at", -1, -1},
        // The same characters escaped or in a set are themselves.
        {"[|]b", 8, 8}, {"\\?", 10, 10}, {"[?{]", 10, 11},
    };
    for (const auto& c : cases) {
        for (const Road& road : kRoads) {
            SCOPED_TRACE(testing::Message() << c.pattern << " message " << road.message);
            Span found;
            const sptr_t at = Search(view, road.message, kLibraryEngine, c.pattern, road.backward, found);
            EXPECT_EQ(at, road.backward ? c.backward : c.forward);
        }
    }
}

// A search step leaves the caret at the match's start and the anchor at its end, whichever engine it asks for.
TEST_F(SearchDoor, ASearchStepLeavesTheCaretAtTheMatchStart)
{
    view.Calls().SetText("one two three");
    for (const uptr_t flags : {uptr_t{0}, kOwnEngine, kLibraryEngine}) {
        for (const Road& road : kRoads) {
            if (road.message != Sci::SCI_SEARCHNEXT && road.message != Sci::SCI_SEARCHPREV)
                continue;
            SCOPED_TRACE(testing::Message() << "flags " << flags << " message " << road.message);
            Span found;
            ASSERT_EQ(Search(view, road.message, flags, "two", road.backward, found), 4);
            EXPECT_EQ(view.Calls().CurrentPos(), 4);
            EXPECT_EQ(view.Calls().Anchor(), 7);
        }
    }
}

TEST_F(SearchDoor, TheSyntaxOfGroupsFollowsThePosixFlag)
{
    // Without the POSIX flag "\\(" groups and "(" is itself, as in Scintilla's basic syntax; with it (or the C++
    // library's flag) the other way round. A bracket class is the same in both.
    view.Calls().SetText("a(b)c b [x]");
    const struct {
        const char* pattern;
        uptr_t flags;
        Span expected;
    } cases[] = {
        {"(b)", kOwnEngine, {1, 4}},
        {"(b)", kOwnEngine | Sci::SCFIND_POSIX, {2, 3}},
        {"(b)", kLibraryEngine, {2, 3}},
        {"\\(b\\))c", kOwnEngine, {2, 5}},
        {"\\(b\\))c", kOwnEngine | Sci::SCFIND_POSIX, {-1, -1}},
        {"\\(b\\)", kOwnEngine | Sci::SCFIND_POSIX, {1, 4}},
        {"[(]b[)]", kOwnEngine, {1, 4}},
        {"[(]b[)]", kOwnEngine | Sci::SCFIND_POSIX, {1, 4}},
        {"\\[x]", kOwnEngine, {8, 11}},
        {"[]x[]+", kOwnEngine, {8, 11}},
        {"c \\(b\\) ", kOwnEngine, {4, 8}},
    };
    for (const auto& c : cases) {
        for (const Road& road : kRoads) {
            if (road.backward)
                continue;
            SCOPED_TRACE(testing::Message() << c.pattern << " message " << road.message << " flags " << c.flags);
            Span found;
            EXPECT_EQ(Search(view, road.message, c.flags, c.pattern, false, found), c.expected.start);
            EXPECT_EQ(found.end, c.expected.end);
        }
    }
}

TEST_F(SearchDoor, ReplacementByPatternTakesTheGroupsOfTheLastMatch)
{
    view.Calls().SetText("key=value;");
    Span found;
    ASSERT_EQ(Search(view, Sci::SCI_SEARCHINTARGET, kOwnEngine | Sci::SCFIND_POSIX, "([a-z]+)=([a-z]+)", false, found), 0);
    const std::string replacement = "\\2=\\1";
    EXPECT_EQ(view.SendEditor(Sci::SCI_REPLACETARGETRE, replacement.size(), replacement.c_str()), 9);
    EXPECT_EQ(QByteArray(view.Calls().CharacterPointer()), QByteArray("value=key;"));
}

TEST_F(SearchDoor, APlainSearchStaysScintillasOwnAndTakesTheLibraryFlagAsPlain)
{
    view.Calls().SetText("a(b)c (b)");
    Span found;
    EXPECT_EQ(Search(view, Sci::SCI_SEARCHNEXT, Sci::SCFIND_MATCHCASE, "(b)", false, found), 1);
    EXPECT_EQ(Search(view, Sci::SCI_SEARCHNEXT, Sci::SCFIND_CXX11REGEX, "(b)", false, found), 1);
    EXPECT_EQ(found.end, 4);
}

// A search message without its text (a hand-written step, a script's mistake) finds nothing, with any flags.
TEST_F(SearchDoor, ASearchWithoutItsTextFindsNothing)
{
    view.Calls().SetText("some text");
    for (const unsigned message : {Sci::SCI_SEARCHNEXT, Sci::SCI_SEARCHPREV, Sci::SCI_FINDTEXT}) {
        for (const uptr_t flags : {uptr_t{0}, kOwnEngine, kLibraryEngine}) {
            SCOPED_TRACE(testing::Message() << "message " << message << " flags " << flags);
            EXPECT_EQ(view.SendEditor(message, flags, sptr_t{0}), -1);
        }
    }
    view.Calls().SetSearchFlags(static_cast<int>(kOwnEngine));
    EXPECT_EQ(view.SendEditor(Sci::SCI_SEARCHINTARGET, 4, sptr_t{0}), -1);
    EXPECT_EQ(view.Calls().Length(), 9);
}

// The program's own searches (the find engine's target search, the marks' range search) fall back to Scintilla's
// for a plain text only: a pattern the matcher refuses is refused there too. Scintilla reads \0 as a "0", and
// backtracks for minutes over the stars before it.
TEST_F(SearchDoor, TheProgramsOwnSearchesNeverHandARefusedPatternToScintilla)
{
    const struct {
        std::string text;
        const char* pattern;
    } cases[] = {
        {"xa0", "a\\0"},
        {std::string(3000, 'a'), "a*a*a*a*a*a*a*a*\\0"},
    };
    for (const auto& c : cases) {
        view.Calls().SetText(QByteArray::fromStdString(c.text));
        const auto length = static_cast<sptr_t>(c.text.size());
        SCOPED_TRACE(c.pattern);
        view.Calls().SetSearchFlags(Sci::SCFIND_REGEXP | Sci::SCFIND_POSIX);
        EXPECT_EQ(view.SearchInTarget(QString::fromLatin1(c.pattern), 0, length), -1);
        MarkOptions marks;
        marks.regExp = true;
        EXPECT_EQ(view.SearchRange(QString::fromLatin1(c.pattern), marks, 0, length), -1);
    }
}

} // namespace
