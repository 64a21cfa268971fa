// Text view operations: text access, words, lines, selection, target search, line editing, markers, braces.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "core/settings/SettingsTextView.h"
#include "core/util/StringHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsBracket(char c)
{
    return c != '\0' && std::strchr("[](){}", c) != nullptr;
}

} // namespace

// ---- text access -------------------------------------------------------------------------------------

QByteArray CTextEditView::GetTextRangeA(sptr_t start, sptr_t end)
{
    const sptr_t length = SendEditor(SCI_GETLENGTH);
    start = std::clamp<sptr_t>(start, 0, length);
    end = std::clamp<sptr_t>(end, 0, length);
    return Calls().StringOfRange({start, end});
}

QString CTextEditView::GetTextRange(sptr_t start, sptr_t end, int maxChars)
{
    if (start == end)
        return {};
    QString text = QString::fromUtf8(GetTextRangeA(std::min(start, end), std::max(start, end)));
    if (maxChars >= 0 && text.size() > maxChars)
        text.truncate(maxChars);
    return text;
}

void CTextEditView::InsertText(sptr_t position, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    SendEditor(SCI_INSERTTEXT, static_cast<uptr_t>(position), bytes.constData());
}

sptr_t CTextEditView::AddText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    SendEditor(SCI_ADDTEXT, static_cast<uptr_t>(bytes.size()), bytes.constData());
    return bytes.size();
}

sptr_t CTextEditView::AppendTextA(const QByteArray& text)
{
    SendEditor(SCI_APPENDTEXT, static_cast<uptr_t>(text.size()), text.constData());
    return text.size();
}

sptr_t CTextEditView::AppendText(const QString& text)
{
    return AppendTextA(text.toUtf8());
}

QByteArray CTextEditView::GetLineA(sptr_t line, bool withEol)
{
    if (line < 0 || line >= SendEditor(SCI_GETLINECOUNT))
        return {};
    const sptr_t start = PositionFromLine(line);
    const sptr_t end = withEol ? start + SendEditor(SCI_LINELENGTH, static_cast<uptr_t>(line)) : LineEndPosition(line);
    return GetTextRangeA(start, end);
}

QString CTextEditView::GetLineText(sptr_t line, bool withEol)
{
    return QString::fromUtf8(GetLineA(line, withEol));
}

QString CTextEditView::GetEolString()
{
    switch (SendEditor(SCI_GETEOLMODE)) {
    case SC_EOL_CRLF: return QStringLiteral("\r\n");
    case SC_EOL_CR: return QStringLiteral("\r");
    case SC_EOL_LF: return QStringLiteral("\n");
    default: return {};
    }
}

void CTextEditView::SetText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    SendEditor(SCI_SETTEXT, 0, bytes.constData());
}

QString CTextEditView::GetText()
{
    return GetTextRange(0, SendEditor(SCI_GETLENGTH));
}

// ---- positions, words, lines and selection -----------------------------------------------------------

void CTextEditView::GetSelection(sptr_t& start, sptr_t& end)
{
    const Span selection = Calls().Selection();
    start = selection.start;
    end = selection.end;
}

void CTextEditView::SaveSelection()
{
    GetSelection(m_savedSelStart, m_savedSelEnd);
}

void CTextEditView::RestoreSelection()
{
    if (m_savedSelStart == m_savedSelEnd)
        return;
    SendEditor(SCI_SETANCHOR, static_cast<uptr_t>(m_savedSelStart));
    SendEditor(SCI_SETCURRENTPOS, static_cast<uptr_t>(m_savedSelEnd));
}

void CTextEditView::GetWordRange(sptr_t position, sptr_t& start, sptr_t& end)
{
    start = SendEditor(SCI_WORDSTARTPOSITION, static_cast<uptr_t>(position), 1);
    end = SendEditor(SCI_WORDENDPOSITION, static_cast<uptr_t>(position), 1);
}

QString CTextEditView::GetWordAt(sptr_t position, int maxChars)
{
    sptr_t start = 0;
    sptr_t end = 0;
    GetWordRange(position, start, end);
    return GetTextRange(start, end, maxChars);
}

QString CTextEditView::GetWordAtCaret(int maxChars)
{
    return GetWordAt(GetCaret(), maxChars);
}

QString CTextEditView::GetSelOrWordText(bool wordWhenEmpty, int maxChars)
{
    if (maxChars == 0)
        return {};
    sptr_t start = 0;
    sptr_t end = 0;
    GetSelection(start, end);
    if (start == end && wordWhenEmpty)
        GetWordRange(GetCaret(), start, end);
    return GetTextRange(start, end, maxChars);
}

bool CTextEditView::SelectWordAt(sptr_t position)
{
    sptr_t start = 0;
    sptr_t end = 0;
    GetWordRange(position, start, end);
    if (start == end)
        return false;
    SetSel(start, end);
    return true;
}

bool CTextEditView::SelectWordAtCaret()
{
    return SelectWordAt(GetCaret());
}

sptr_t CTextEditView::GetCurrentLine()
{
    return LineFromPosition(GetCaret());
}

sptr_t CTextEditView::GetCaretColumn()
{
    return SendEditor(SCI_GETCOLUMN, static_cast<uptr_t>(GetCaret()));
}

sptr_t CTextEditView::LineLength(sptr_t line)
{
    return SendEditor(SCI_LINELENGTH, static_cast<uptr_t>(line));
}

sptr_t CTextEditView::LineLengthNoEol(sptr_t line)
{
    return LineEndPosition(line) - PositionFromLine(line);
}

int CTextEditView::GetSelectedLineCount()
{
    if (SendEditor(SCI_GETSELECTIONEMPTY) != 0)
        return 0;
    const sptr_t start = SendEditor(SCI_GETSELECTIONNSTART, 0);
    const sptr_t end = SendEditor(SCI_GETSELECTIONNEND, 0);
    const sptr_t first = LineFromPosition(start);
    const sptr_t last = LineFromPosition(end);
    if (first == last)
        return 1;
    const sptr_t caret = GetCaret();
    const bool caretAtLastLineStart = caret == end && PositionFromLine(last) == caret;
    return static_cast<int>(last - first + (caretAtLastLineStart ? 0 : 1));
}

void CTextEditView::GetVisibleRange(sptr_t& start, sptr_t& end)
{
    const sptr_t firstDisplay = SendEditor(SCI_GETFIRSTVISIBLELINE);
    const sptr_t first = SendEditor(SCI_DOCLINEFROMVISIBLE, static_cast<uptr_t>(firstDisplay));
    const sptr_t lineCount = SendEditor(SCI_GETLINECOUNT);
    sptr_t last = SendEditor(SCI_DOCLINEFROMVISIBLE,
                             static_cast<uptr_t>(firstDisplay + SendEditor(SCI_LINESONSCREEN)));
    last = std::min(last, lineCount - 1);
    start = PositionFromLine(first);
    end = PositionFromLine(last) + LineLength(last);
}

sptr_t CTextEditView::LinesOnScreenOrActive()
{
    sptr_t n = SendEditor(SCI_LINESONSCREEN);
    if (n == 0) {
        CTextEditView* active = Services::Frame().GetActiveTextView();
        if (active != nullptr && active != this)
            n = active->SendEditor(SCI_LINESONSCREEN);
    }
    return n;
}

void CTextEditView::EnsureLineVisibleCentered(sptr_t line)
{
    const sptr_t v = SendEditor(SCI_VISIBLEFROMDOCLINE, static_cast<uptr_t>(line));
    const sptr_t f = SendEditor(SCI_GETFIRSTVISIBLELINE);
    const sptr_t n = LinesOnScreenOrActive();
    SendEditor(SCI_ENSUREVISIBLE, static_cast<uptr_t>(line));
    LogA(0, "iCurntVisibleLine = %ld, iFirstVisibleLine = %ld, iVisibleLineCount = %ld, iLastVisibleLine = %ld",
         v, f, n, f + n);
    sptr_t scroll = 0;
    if (v < f)
        scroll = v - f - n / 2;
    else if (f + n < v)
        scroll = v - f - n + n / 2;
    if (scroll != 0)
        SendEditor(SCI_LINESCROLL, 0, scroll);
}

void CTextEditView::ShowLineWithContext(sptr_t line)
{
    SendEditor(SCI_ENSUREVISIBLE, static_cast<uptr_t>(line));
    const sptr_t v = SendEditor(SCI_VISIBLEFROMDOCLINE, static_cast<uptr_t>(line));
    const sptr_t f = SendEditor(SCI_GETFIRSTVISIBLELINE);
    const sptr_t n = LinesOnScreenOrActive();
    // The last quarter of the screen shows too little of what follows a function's first line.
    const sptr_t context = n / 4;
    if (v < f || v >= f + n - context)
        SendEditor(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(std::max<sptr_t>(0, v - n / 2)));
}

void CTextEditView::GoToLineWithContext(sptr_t line)
{
    ShowLineWithContext(line);
    SendEditor(SCI_GOTOLINE, static_cast<uptr_t>(line));
}

// ---- target search and replace -----------------------------------------------------------------------

sptr_t CTextEditView::SearchInTarget(const QString& text, sptr_t start, sptr_t end)
{
    SendEditor(SCI_SETTARGETSTART, static_cast<uptr_t>(start));
    SendEditor(SCI_SETTARGETEND, static_cast<uptr_t>(end));
    QString pattern = text;
    if ((SendEditor(SCI_GETSEARCHFLAGS) & SCFIND_REGEXP) == 0)
        UnescapeString(pattern);
    const QByteArray bytes = pattern.toUtf8();
    return SendEditor(SCI_SEARCHINTARGET, static_cast<uptr_t>(bytes.size()), bytes.constData());
}

sptr_t CTextEditView::ReplaceTarget(const QString& text, sptr_t start, sptr_t end)
{
    if (start != -1 || end != -1) {
        SendEditor(SCI_SETTARGETSTART, static_cast<uptr_t>(start));
        SendEditor(SCI_SETTARGETEND, static_cast<uptr_t>(end));
    }
    QString replacement = text;
    if ((SendEditor(SCI_GETSEARCHFLAGS) & SCFIND_REGEXP) == 0)
        UnescapeString(replacement);
    const QByteArray bytes = replacement.toUtf8();
    return SendEditor(SCI_REPLACETARGET, static_cast<uptr_t>(-1), bytes.constData());
}

sptr_t CTextEditView::ReplaceTargetRE(const QString& text, sptr_t start, sptr_t end)
{
    if (start != -1 || end != -1) {
        SendEditor(SCI_SETTARGETSTART, static_cast<uptr_t>(start));
        SendEditor(SCI_SETTARGETEND, static_cast<uptr_t>(end));
    }
    const QByteArray bytes = text.toUtf8();
    return SendEditor(SCI_REPLACETARGETRE, static_cast<uptr_t>(-1), bytes.constData());
}

// ---- line editing ------------------------------------------------------------------------------------

void CTextEditView::SetLineIndent(sptr_t line, int indentation)
{
    if (indentation < 0)
        return;
    sptr_t s = 0;
    sptr_t e = 0;
    GetSelection(s, e);
    const sptr_t b = SendEditor(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line));
    SendEditor(SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), indentation);
    const sptr_t c = SendEditor(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line));
    auto shift = [b, c](sptr_t pos) {
        if (b < c)
            return pos >= b ? pos + (c - b) : pos;
        if (c < b && pos >= c)
            return pos < b ? c : pos + (c - b);
        return pos;
    };
    SetSel(shift(s), shift(e));
}

void CTextEditView::TrimTrailingSpaces(sptr_t line)
{
    const sptr_t lineStart = PositionFromLine(line);
    const sptr_t lineEnd = LineEndPosition(line);
    sptr_t pos = lineEnd;
    while (pos > lineStart) {
        const auto c = static_cast<char>(SendEditor(SCI_GETCHARAT, static_cast<uptr_t>(pos - 1)));
        if (c != ' ' && c != '\t')
            break;
        --pos;
    }
    if (pos < lineEnd)
        ReplaceTarget(QString(), pos, lineEnd);
}

void CTextEditView::InsertAtLineEnds(const QString& text)
{
    if (text.isEmpty() || SendEditor(SCI_GETSELECTIONEMPTY) != 0)
        return;
    sptr_t start = 0;
    sptr_t end = 0;
    GetSelection(start, end);
    const bool caretFirst = GetCaret() < GetAnchor();
    const sptr_t first = LineFromPosition(start);
    const sptr_t last = LineFromPosition(end);
    BeginUndoAction();
    for (sptr_t line = first; line <= last; ++line) {
        const sptr_t lineEnd = LineEndPosition(line);
        ReplaceTarget(text, lineEnd, lineEnd);
    }
    EndUndoAction();
    const sptr_t selStart = PositionFromLine(first);
    const sptr_t selEnd = PositionFromLine(last + 1);
    if (caretFirst)
        SetSel(selEnd, selStart);
    else
        SetSel(selStart, selEnd);
}

void CTextEditView::DeleteLine(sptr_t line)
{
    DeleteMarker(line, TextViewIds::MarkerBookmark, false);
    const sptr_t start = PositionFromLine(line);
    ReplaceTarget(QString(), start, start + LineLength(line));
}

void CTextEditView::AlignSelectedLines(const QString& text)
{
    if (SendEditor(SCI_GETSELECTIONEMPTY) != 0 || text.isEmpty())
        return;
    sptr_t start = 0;
    sptr_t end = 0;
    GetSelection(start, end);
    const sptr_t first = LineFromPosition(start);
    const sptr_t last = LineFromPosition(end);
    std::vector<qsizetype> columns;
    qsizetype target = 0;
    for (sptr_t line = first; line <= last; ++line) {
        const qsizetype at = GetLineText(line).indexOf(text);
        columns.push_back(std::max<qsizetype>(at, 0));
        target = std::max(target, columns.back());
    }
    BeginUndoAction();
    for (sptr_t line = first; line <= last; ++line) {
        const qsizetype column = columns[static_cast<std::size_t>(line - first)];
        if (column <= 0 || column >= target)
            continue;
        const QString lineText = GetLineText(line);
        const sptr_t offset = lineText.left(column).toUtf8().size();
        InsertText(PositionFromLine(line) + offset, QString(target - column, QLatin1Char(' ')));
    }
    EndUndoAction();
}

// ---- markers and bookmarks ---------------------------------------------------------------------------

namespace {

void NotifyBookmarks(CDocument* doc, int code, sptr_t arg = 0)
{
    Services::Frame().NotifyPanel(PanelBookmarkList, code, doc, arg);
}

} // namespace

bool CTextEditView::HasMarker(sptr_t line, int marker)
{
    if (line < 0)
        line = GetCurrentLine();
    return (SendEditor(SCI_MARKERGET, static_cast<uptr_t>(line)) & (sptr_t{1} << marker)) != 0;
}

void CTextEditView::AddMarker(sptr_t line, int marker)
{
    if (HasMarker(line, marker))
        return;
    const sptr_t handle = SendEditor(SCI_MARKERADD, static_cast<uptr_t>(line), marker);
    if (marker == TextViewIds::MarkerBookmark && GetDocument() != nullptr) {
        ++GetDocument()->m_bookmarkCount;
        NotifyBookmarks(GetDocument(), NotifyBookmarkAdded, handle);
    }
}

void CTextEditView::AddMarkers(const std::vector<sptr_t>& lines, int marker)
{
    const int mask = Calls().ModEventMask();
    Calls().SetModEventMask(mask & ~SC_MOD_CHANGEMARKER);
    // Without the marker anywhere before, lines in rising order cannot hold it yet: no need to ask each one.
    const bool none = Calls().MarkerNext(0, sptr_t{1} << marker) < 0;
    sptr_t first = -1;
    sptr_t last = -1;
    for (const sptr_t line : lines) {
        const bool known = none && line > last;
        last = std::max(last, line);
        if (!known && HasMarker(line, marker))
            continue;
        const sptr_t handle = SendEditor(SCI_MARKERADD, static_cast<uptr_t>(line), marker);
        first = first < 0 ? line : first;
        if (marker == TextViewIds::MarkerBookmark && GetDocument() != nullptr) {
            ++GetDocument()->m_bookmarkCount;
            NotifyBookmarks(GetDocument(), NotifyBookmarkAdded, handle);
        }
    }
    Calls().SetModEventMask(mask);
    if (first >= 0 && (mask & SC_MOD_CHANGEMARKER) != 0)
        emit SCN_MODIFIED(static_cast<int>(PositionFromLine(first)), SC_MOD_CHANGEMARKER, nullptr, 0, 0,
                          static_cast<int>(first), 0, 0, 0, 0);
}

void CTextEditView::DeleteMarker(sptr_t line, int marker, bool all)
{
    while (HasMarker(line, marker)) {
        SendEditor(SCI_MARKERDELETE, static_cast<uptr_t>(line), marker);
        if (marker == TextViewIds::MarkerBookmark && GetDocument() != nullptr) {
            --GetDocument()->m_bookmarkCount;
            NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
        }
        if (!all)
            break;
    }
}

void CTextEditView::DeleteAllMarkers(int marker)
{
    SendEditor(SCI_MARKERDELETEALL, static_cast<uptr_t>(marker));
    if (marker == TextViewIds::MarkerBookmark && GetDocument() != nullptr) {
        GetDocument()->m_bookmarkCount = 0;
        NotifyBookmarks(GetDocument(), NotifyForgetBookmarks);
    }
}

void CTextEditView::ToggleMarker(sptr_t line, int marker)
{
    if (line < 0)
        line = GetCurrentLine();
    if (HasMarker(line, marker))
        DeleteMarker(line, marker, true);
    else
        AddMarker(line, marker);
    if (marker == TextViewIds::MarkerBookmark)
        NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
}

void CTextEditView::InvertBookmarks()
{
    const sptr_t lines = GetLineCount();
    for (sptr_t line = 0; line < lines; ++line) {
        if (HasMarker(line, TextViewIds::MarkerBookmark))
            DeleteMarker(line, TextViewIds::MarkerBookmark, false);
        else
            AddMarker(line, TextViewIds::MarkerBookmark);
    }
}

void CTextEditView::GotoNextMarker(bool forward, int marker)
{
    const sptr_t mask = sptr_t{1} << marker;
    const sptr_t current = GetCurrentLine();
    const unsigned int message = forward ? SCI_MARKERNEXT : SCI_MARKERPREVIOUS;
    sptr_t line = SendEditor(message, static_cast<uptr_t>(forward ? current + 1 : current - 1), mask);
    if (line < 0)
        line = SendEditor(message, static_cast<uptr_t>(forward ? 0 : GetLineCount()), mask);
    if (line < 0)
        return;
    SendEditor(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(line));
    SendEditor(SCI_GOTOLINE, static_cast<uptr_t>(line));
}

// ---- brackets and indicators -------------------------------------------------------------------------

void CTextEditView::FindMatchingBrace(sptr_t& bracket, sptr_t& match, sptr_t position)
{
    bracket = -1;
    match = -1;
    if (position <= 0)
        position = GetCaret();
    const sptr_t length = GetLength();
    if (length > 0 && position > 0) {
        const auto before = static_cast<char>(SendEditor(SCI_GETCHARAT, static_cast<uptr_t>(position - 1)));
        const bool opening = before != '\0' && std::strchr("[({", before) != nullptr;
        if (!opening && SendEditor(SCI_GETSELECTIONEMPTY) == 0)
            return;
        if (IsBracket(before))
            bracket = position - 1;
    }
    if (bracket < 0 && length > 0 && position < length) {
        const auto at = static_cast<char>(SendEditor(SCI_GETCHARAT, static_cast<uptr_t>(position)));
        if (IsBracket(at))
            bracket = position;
    }
    if (bracket >= 0)
        match = SendEditor(SCI_BRACEMATCH, static_cast<uptr_t>(bracket));
}

bool CTextEditView::HighlightMatchingBrace()
{
    auto enable = [](bool on) {
        IMainFrame& frame = Services::Frame();
        frame.EnableCommand(CommandId::GoToMatchingBrace, on);
        frame.EnableCommand(CommandId::SelectBraceBlock, on);
    };
    enable(false);
    sptr_t bracket = -1;
    sptr_t match = -1;
    FindMatchingBrace(bracket, match);
    if (bracket < 0 || match >= 0) {
        SendEditor(SCI_BRACEHIGHLIGHT, static_cast<uptr_t>(bracket), match);
        if (ViewSettings().showIndentGuid) {
            const sptr_t column = (bracket < 0) ? 0
                : std::min(SendEditor(SCI_GETCOLUMN, static_cast<uptr_t>(bracket)),
                           SendEditor(SCI_GETCOLUMN, static_cast<uptr_t>(match)));
            SendEditor(SCI_SETHIGHLIGHTGUIDE, static_cast<uptr_t>(column));
        }
    } else {
        SendEditor(SCI_BRACEBADLIGHT, static_cast<uptr_t>(bracket));
        SendEditor(SCI_SETHIGHLIGHTGUIDE, 0);
    }
    if (bracket >= 0 && match >= 0)
        enable(true);
    return bracket >= 0;
}

void CTextEditView::SelectBlock()
{
    FuncTrace trace("CTextEditView::SelectBlock", "TextEditView.cpp");
    const sptr_t caret = GetCaret();
    sptr_t bracket = -1;
    sptr_t match = -1;
    if (IsBracket(static_cast<char>(SendEditor(SCI_GETCHARAT, static_cast<uptr_t>(caret))))) {
        bracket = caret;
        match = SendEditor(SCI_BRACEMATCH, static_cast<uptr_t>(caret));
    } else {
        const sptr_t before = SendEditor(SCI_POSITIONBEFORE, static_cast<uptr_t>(caret));
        if (before != caret && IsBracket(static_cast<char>(SendEditor(SCI_GETCHARAT, static_cast<uptr_t>(before))))) {
            bracket = before;
            match = SendEditor(SCI_BRACEMATCH, static_cast<uptr_t>(before));
        }
    }
    if (match < 0)
        return;
    if (match > bracket)
        SetSel(bracket, match + 1);
    else
        SetSel(bracket + 1, match);
}

void CTextEditView::ClearIndicator(int indicator, int scope)
{
    sptr_t start = 0;
    sptr_t end = 0;
    if (scope == 0)
        GetSelection(start, end);
    else if (scope == 1)
        GetVisibleRange(start, end);
    else
        end = GetLength();
    SendEditor(SCI_SETINDICATORCURRENT, static_cast<uptr_t>(indicator));
    SendEditor(SCI_INDICATORCLEARRANGE, static_cast<uptr_t>(start), end - start);
}

bool CTextEditView::HasIndicatorAt(sptr_t position, int indicator)
{
    return (SendEditor(SCI_INDICATORALLONFOR, static_cast<uptr_t>(position)) & (sptr_t{1} << indicator)) != 0;
}

void CTextEditView::FillIndicator(int indicator, sptr_t start, sptr_t length)
{
    SendEditor(SCI_SETINDICATORCURRENT, static_cast<uptr_t>(indicator));
    SendEditor(SCI_SETINDICATORVALUE, static_cast<uptr_t>(indicator));
    SendEditor(SCI_INDICATORFILLRANGE, static_cast<uptr_t>(start), length);
}
