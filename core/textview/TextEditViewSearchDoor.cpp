// The searches asked of a text view's Scintilla. Its regular-expression engines backtrack without a bound
// (a stack overflow or a stall of minutes on a long line), so a search with them never reaches it: every
// such request, from any road, runs the program's own bounded matcher and answers as Scintilla would.
#include "core/textview/TextEditView.h"

#include "core/search/BasicRegexSyntax.h"
#include "core/search/RegexWorkLimit.h"
#include "core/textview/ScintillaFindRequest.h"
#include "core/util/Log.h"

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

bool UsesScintillaMatcher(sptr_t flags) { return (flags & Sci::SCFIND_REGEXP) != 0; }

// The C++ library's syntax that the program's matcher would read as plain characters (alternation, an optional
// item, counted repetition, the "(?" forms): such a pattern would silently find something else, so it is refused.
bool HasLibraryOnlySyntax(const QByteArray& pattern)
{
    bool inSet = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (inSet) {
            inSet = c != ']' || pattern[i - 1] == '[' || (i >= 2 && pattern[i - 1] == '^' && pattern[i - 2] == '[');
            continue;
        }
        if (c == '[')
            inSet = true;
        else if (c == '|' || c == '?' || c == '{')
            return true;
    }
    return false;
}

// The work one search asked through the door may take: a message is answered in one go, without progress or
// Cancel, so a search that would hold the window longer (a pattern with many repetitions over a line of
// megabytes) gives up within about half a second and answers "not found" with a log line.
constexpr std::int64_t kSearchWorkLimit = std::int64_t{1} << 24;

} // namespace

bool CTextEditView::IsSearchMessage(unsigned message)
{
    return message == SCI_SEARCHANCHOR || message == SCI_SEARCHNEXT || message == SCI_SEARCHPREV
        || message == SCI_SEARCHINTARGET || message == SCI_FINDTEXT || message == SCI_REPLACETARGETRE;
}

sptr_t CTextEditView::OwnRegexSearch(const QByteArray& pattern, sptr_t flags, sptr_t from, sptr_t to)
{
    RegexMatcher::Match match;
    RegexMatcher::Text text;
    const bool matchCase = (flags & SCFIND_MATCHCASE) != 0;
    const RegexWorkLimit limit(kSearchWorkLimit);
    // Without the POSIX flag (or the C++ library's, whose syntax groups the same way) Scintilla reads its basic
    // syntax, where "\(" makes a group and "(" is itself.
    const bool posix = (flags & (SCFIND_POSIX | SCFIND_CXX11REGEX)) != 0;
    if ((flags & SCFIND_CXX11REGEX) != 0 && HasLibraryOnlySyntax(pattern)) {
        LogW(2, "A regular-expression search was refused: the program's matcher does not read \"%s\" as the C++ "
                "library would", pattern.left(200).constData());
        return -1;
    }
    if (!RegexSearch(posix ? pattern : BasicRegexSyntax::ToPosix(pattern), matchCase, from, to, match, text)) {
        LogW(2, "A regular-expression search was refused: the program's matcher does not take \"%s\"",
             pattern.left(200).constData());
        return -1;
    }
    if (match.start < 0)
        return -1;
    // The groups are kept for a later replacement by a pattern (SCI_REPLACETARGETRE).
    std::ptrdiff_t first = match.start;
    std::ptrdiff_t last = match.end;
    for (std::size_t g = 0; g + 1 < match.groups.size(); g += 2) {
        if (match.groups[g] >= 0 && match.groups[g + 1] >= match.groups[g]) {
            first = std::min(first, match.groups[g]);
            last = std::max(last, match.groups[g + 1]);
        }
    }
    m_lastRegexMatch.match = match;
    m_lastRegexMatch.first = first;
    m_lastRegexMatch.bytes = Calls().StringOfRange({first, last});
    return match.start;
}

sptr_t CTextEditView::SendSearch(unsigned message, uptr_t wParam, sptr_t lParam)
{
    const ScintillaCalls calls = Calls();
    const auto flags = static_cast<sptr_t>(wParam);
    switch (message) {
    case SCI_SEARCHANCHOR:
        m_searchAnchor = calls.SelectionStart();
        break;
    case SCI_SEARCHNEXT:
    case SCI_SEARCHPREV: {
        if (!UsesScintillaMatcher(flags))
            break;
        if (lParam == 0)
            return -1;
        const Span target = calls.TargetRange();
        const sptr_t anchor = std::clamp<sptr_t>(m_searchAnchor, 0, calls.Length());
        const sptr_t found = OwnRegexSearch(reinterpret_cast<const char*>(lParam), flags, anchor,
                                            message == SCI_SEARCHNEXT ? calls.Length() : 0);
        const sptr_t end = calls.TargetEnd();
        calls.SetTargetStart(target.start);
        calls.SetTargetEnd(target.end);
        // As Scintilla's own search: the caret at the match's start, the anchor at its end.
        if (found >= 0)
            calls.SetSel(end, found);
        return found;
    }
    case SCI_SEARCHINTARGET: {
        if (!UsesScintillaMatcher(calls.SearchFlags()))
            break;
        if (lParam == 0 || static_cast<sptr_t>(wParam) < 0)
            return -1;
        const QByteArray pattern(reinterpret_cast<const char*>(lParam), static_cast<qsizetype>(wParam));
        return OwnRegexSearch(pattern, calls.SearchFlags(), calls.TargetStart(), calls.TargetEnd());
    }
    case SCI_FINDTEXT: {
        if (!UsesScintillaMatcher(flags))
            break;
        if (lParam == 0)
            return -1;
        auto* request = reinterpret_cast<ScintillaFindRequest*>(lParam);
        if (request->text == nullptr)
            return -1;
        const Span target = calls.TargetRange();
        const sptr_t found = OwnRegexSearch(request->text, flags, request->cpMin, request->cpMax);
        if (found >= 0) {
            request->foundMin = static_cast<long>(found);
            request->foundMax = calls.TargetEnd();
        }
        calls.SetTargetStart(target.start);
        calls.SetTargetEnd(target.end);
        return found;
    }
    case SCI_REPLACETARGETRE: {
        // The groups come from the program's last match; Scintilla's engine never held one.
        if (lParam == 0)
            return -1;
        const auto* text = reinterpret_cast<const char*>(lParam);
        const QByteArray replacement = static_cast<sptr_t>(wParam) < 0
            ? QByteArray(text)
            : QByteArray(text, static_cast<qsizetype>(wParam));
        RegexMatcher::Text held;
        held.data = m_lastRegexMatch.bytes.constData();
        held.first = m_lastRegexMatch.first;
        held.length = m_lastRegexMatch.first + m_lastRegexMatch.bytes.size();
        const QByteArray substituted = RegexMatcher::Substitute(replacement, held, m_lastRegexMatch.match);
        return Calls().ReplaceTarget(substituted);
    }
    default: break;
    }
    // A plain search: Scintilla's own, without the flag that would pick its C++ library engine; a search
    // without a text finds nothing (Scintilla would read through the null pointer).
    if (message == SCI_SEARCHNEXT || message == SCI_SEARCHPREV || message == SCI_FINDTEXT) {
        if (lParam == 0)
            return -1;
        wParam &= ~static_cast<uptr_t>(SCFIND_CXX11REGEX);
    }
    return SendScintilla(message, wParam, lParam);
}
