// Finding the tag pair around the caret in a window of the document's bytes, and marking it.
#include "editing/tools/TagMatcher.h"

#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"

#include <algorithm>
#include <cstring>

namespace {

using Sci = QsciScintillaBase;

// Finds the tag pair that belongs to the caret and marks it with an indicator. Update cuts a
// window of bytes around the caret and hands it to the static FindPair, which turns the caret into
// a window index, lets TagScan search, and shifts the result back to document positions. TagScan
// works on text alone and knows nothing of the view. The last marked pair and its view are
// remembered, so a caret move within the same pair redraws nothing.
constexpr int kMaxSteps = 30;
constexpr int kMaxNameChars = 259;

bool IsNameChar(char c)
{
    // Bytes from 0x80 up count as name characters, which keeps UTF-8 names whole; the cast is
    // needed where char is signed.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The tag search over one window of text; positions are indexes into it.
class TagScan {
public:
    explicit TagScan(std::string_view text) : m_text(text) {}

    long long Size() const { return static_cast<long long>(m_text.size()); }
    // Outside the window this yields '\0', which matches no tag character, so callers can look one
    // character ahead or behind without a range check.
    char At(long long i) const { return i >= 0 && i < Size() ? m_text[static_cast<size_t>(i)] : '\0'; }

    // The search ends just before the given index, so passing the last hit back in steps to the
    // previous one.
    long long FindBack(char c, long long before) const
    {
        const long long span = std::min(before, Size());
        if (span <= 0)
            return -1;
        const void* hit = ::memrchr(m_text.data(), c, static_cast<size_t>(span));
        return hit != nullptr ? static_cast<const char*>(hit) - m_text.data() : -1;
    }
    long long Find(std::string_view what, long long from) const
    {
        // A negative start gives -1, so the result of a failed search can be passed straight in.
        if (from < 0 || from > Size())
            return -1;
        const size_t found = m_text.find(what, static_cast<size_t>(from));
        return found == std::string_view::npos ? -1 : static_cast<long long>(found);
    }
    std::string_view NameAt(long long start) const
    {
        long long end = start;
        while (end < Size() && end - start < kMaxNameChars && IsNameChar(At(end)))
            ++end;
        return m_text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    }
    // "<name" (or "</name" with slash) at the position, followed by a character that ends a name.
    bool IsTagOf(long long lt, std::string_view name, bool closing) const
    {
        long long at = lt + 1;
        if (closing) {
            if (At(at) != '/')
                return false;
            ++at;
        }
        if (at + static_cast<long long>(name.size()) > Size() || m_text.substr(static_cast<size_t>(at), name.size()) != name)
            return false;
        // Checking the character after the name stops "<b" from matching "<body". At the end of
        // the window it is '\0', and the tag is not accepted.
        const char after = At(at + static_cast<long long>(name.size()));
        return IsSpace(after) || after == '>' || (!closing && after == '/');
    }
    // An opening tag written as "<name ... />".
    bool IsSelfClosing(long long lt) const
    {
        const long long gt = Find(">", lt);
        return gt > 0 && At(gt - 1) == '/';
    }

    // Expects closeStart on a "</" and walks backwards, counting closing tags of the same name
    // that still need their opening. In "<a><a></a></a>" with closeStart 10, the tag at 6 raises
    // depth to 1, the one at 3 lowers it to 0, and the one at 0 is the partner.
    bool FindOpening(TagMatch& m) const
    {
        const std::string_view name = NameAt(m.closeStart + 2);
        if (name.empty())
            return false;
        int depth = 0;
        for (long long lt = FindBack('<', m.closeStart); lt >= 0; lt = FindBack('<', lt)) {
            if (IsTagOf(lt, name, true)) {
                ++depth;
            } else if (IsTagOf(lt, name, false) && !IsSelfClosing(lt)) {
                if (depth-- == 0) {
                    m.name = QByteArray(name.data(), static_cast<qsizetype>(name.size()));
                    m.openStart = lt;
                    m.openNameEnd = lt + 1 + static_cast<long long>(name.size());
                    m.openEnd = Find(">", m.openNameEnd);
                    return true;
                }
            }
        }
        return false;
    }
    // The mirror of FindOpening: it walks forwards from openStart, and nested openings of the same
    // name raise the depth. Self-closing tags are left out because no closing tag follows for
    // them.
    bool FindClosing(TagMatch& m) const
    {
        const std::string_view name = NameAt(m.openStart + 1);
        if (name.empty())
            return false;
        // The name is copied, since the view points into text that may change while the match is
        // kept.
        m.name = QByteArray(name.data(), static_cast<qsizetype>(name.size()));
        m.openNameEnd = m.openStart + 1 + static_cast<long long>(name.size());
        int depth = 0;
        for (long long lt = Find("<", m.openNameEnd); lt >= 0; lt = Find("<", lt + 1)) {
            if (IsTagOf(lt, name, false) && !IsSelfClosing(lt)) {
                ++depth;
            } else if (IsTagOf(lt, name, true) && depth-- == 0) {
                m.closeStart = lt;
                m.closeEnd = Find(">", lt);
                return m.closeEnd >= 0;
            }
        }
        return false;
    }
    bool FindPair(long long caret, TagMatch& m) const
    {
        const long long gt = FindBack('>', caret);
        const long long lt = FindBack('<', caret);
        if (lt < 0)
            return false;
        // A "<" nearer to the caret than any ">" means the caret is inside a tag. In "<b>x</b>"
        // that holds for carets 1 and 2, while at 3 the ">" at 2 is nearer.
        if (gt < 0 || lt > gt) {
            const long long end = Find(">", caret);
            if (end < 0)
                return false;
            if (At(lt + 1) == '/') {
                m.closeStart = lt;
                m.closeEnd = end;
                return FindOpening(m);
            }
            m.openStart = lt;
            m.openEnd = end;
            if (At(end - 1) == '/') {
                const std::string_view name = NameAt(lt + 1);
                if (name.empty())
                    return false;
                m.name = QByteArray(name.data(), static_cast<qsizetype>(name.size()));
                m.openNameEnd = lt + 1 + static_cast<long long>(name.size());
                // A self-closing tag is its own partner: its "/>" serves as the closing part.
                m.closeStart = end - 1;
                m.closeEnd = end;
                return true;
            }
            return FindClosing(m);
        }
        // The nearest tag before the caret is an opening one, so the caret stands in that
        // element's content.
        if (At(lt + 1) != '/' && At(gt - 1) != '/') {
            m.openStart = lt;
            m.openEnd = gt;
            return FindClosing(m);
        }
        // After a closing or self-closing tag: the element that encloses the caret.
        long long from = caret;
        // Tries the closing tags after the caret in turn until one has its opening before the
        // caret. In "<a><b/><c></c></a>" with the caret at 7, "</c>" is passed over because "<c>"
        // starts at 7, and "</a>" fits. The step limit bounds the cost, as each try searches
        // backwards again.
        for (int step = 0; step < kMaxSteps; ++step) {
            TagMatch candidate;
            candidate.closeStart = Find("</", from);
            candidate.closeEnd = Find(">", candidate.closeStart);
            if (candidate.closeStart < 0 || candidate.closeEnd < 0 || !FindOpening(candidate))
                return false;
            if (candidate.openEnd >= 0 && candidate.openEnd < caret) {
                m = candidate;
                return true;
            }
            from = candidate.closeEnd;
        }
        return false;
    }

private:
    std::string_view m_text;
};

TagMatch Shifted(TagMatch m, long long base)
{
    // Unknown positions stay -1, so later tests for a missing part still work.
    for (long long* p : {&m.openStart, &m.openNameEnd, &m.openEnd, &m.closeStart, &m.closeEnd})
        if (*p >= 0)
            *p += base;
    return m;
}

} // namespace

bool CTagMatcher::FindPair(std::string_view text, long long base, long long caret, TagMatch& match)
{
    TagMatch found;
    // The search fills a local result, so the caller's match is untouched on failure.
    if (!TagScan(text).FindPair(caret - base, found))
        return false;
    match = Shifted(found, base);
    return true;
}

void CTagMatcher::Update(CTextEditView* view)
{
    if (view == nullptr || view->GetDocument() == nullptr)
        return;
    const sptr_t lexer = view->Calls().Lexer();
    if (lexer != Sci::SCLEX_XML && lexer != Sci::SCLEX_HTML)
        return;
    const sptr_t caret = view->GetCaret();
    if (!view->Calls().LineVisible(view->LineFromPosition(caret)))
        return;
    const sptr_t length = view->GetLength();
    const sptr_t start = std::max<sptr_t>(0, caret - kWindowBytes);
    const sptr_t end = std::min<sptr_t>(length, caret + kWindowBytes);
    const char* bytes = view->Calls().RangePointer(start, end - start);
    TagMatch match;
    const bool found =
        bytes != nullptr && FindPair(std::string_view(bytes, static_cast<size_t>(end - start)), start, caret, match);
    if (!found) {
        if (!m_last.name.isEmpty() || m_lastView != view)
            view->ClearIndicator(TextViewIds::IndicatorMatchingTag, 2);
        // An empty name stands for "nothing marked". A found pair has a name, so it cannot equal
        // this state.
        m_last.name.clear();
        m_lastView = view;
        return;
    }
    // The same pair still marked: nothing to redraw (a new text drops the marks with it).
    if (match == m_last && m_lastView == view &&
        view->Calls().IndicatorValueAt(TextViewIds::IndicatorMatchingTag, match.openStart) != 0)
        return;
    view->ClearIndicator(TextViewIds::IndicatorMatchingTag, 2);
    m_last = match;
    m_lastView = view;
    // The fills below go to the current indicator, so it has to be chosen first.
    view->Calls().SetIndicatorCurrent(TextViewIds::IndicatorMatchingTag);
    // closeEnd is the last character itself, hence the + 1.
    if (match.closeStart >= 0 && match.closeEnd >= 0)
        view->Calls().IndicatorFillRange(match.closeStart, match.closeEnd - match.closeStart + 1);
    // openNameEnd is already past the name, so the + 1 takes in one more character: all of
    // "<div>", but only "<div " when attributes follow.
    view->Calls().IndicatorFillRange(match.openStart, match.openNameEnd - match.openStart + 1);
    const bool guides = Settings->textView.showIndentGuid;
    const sptr_t openLine = view->LineFromPosition(match.openStart);
    if (guides && match.closeStart >= 0 && openLine != view->LineFromPosition(match.closeStart)) {
        view->Calls().BraceHighlight(match.openStart, match.closeEnd);
        const sptr_t openColumn = view->Calls().Column(match.openStart);
        const sptr_t closeColumn = view->Calls().Column(match.closeStart);
        // The guide is lit at the smaller column of the two tags, in case they are indented
        // differently.
        view->Calls().SetHighlightGuide(std::min(openColumn, closeColumn));
    }
}
