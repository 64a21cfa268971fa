// Text view marks over the visible lines: word highlights, hyperlinks, colour preview and line markers.
#include "core/textview/TextEditView.h"

#include "core/settings/AppSettings.h"
#include "core/document/Document.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/SettingsTextView.h"
#include "core/search/FindOptions.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace {

// Finds text in the visible range and marks it, with Scintilla indicators for words, links and
// colours and with markers for whole lines. SearchRange finds one match, ForEachMatch walks from
// match to match, and MarkAll and MarkLines give it a callback that paints and says where to go
// on. Highlighted words are kept in the document with their indicator number, so RefreshIndicators
// can clear runs that no longer fit and paint the words again. Line markers are first taken off
// where their word is gone, then set, and a record per view spares long lines a repeated search.
constexpr int kMaxHighlightChars = 1023;
constexpr int kMaxHyperlinkChars = 259;
constexpr const char* kHyperlinkPattern = "http[s]?://[A-Za-z0-9_/~.:?&@=%#\\+\\-]+";

// Shared by all views, and atomic so that two callers cannot draw the same count.
std::atomic<int> highlightCounter{0};

// The search-flag state of a view, put back after a marking pass.
class TargetKeeper {
public:
    explicit TargetKeeper(CTextEditView& view)
        : m_calls(view.Calls()), m_flags(m_calls.SearchFlags()), m_start(m_calls.TargetStart()),
          m_end(m_calls.TargetEnd())
    {
    }
    // Runs on each way out of the search, so a caller's own target and flags survive a marking
    // pass.
    ~TargetKeeper()
    {
        m_calls.SetSearchFlags(m_flags);
        m_calls.SetTargetStart(m_start);
        m_calls.SetTargetEnd(m_end);
    }
    // A copy would put the state back a second time, over whatever was set in between.
    TargetKeeper(const TargetKeeper&) = delete;
    TargetKeeper& operator=(const TargetKeeper&) = delete;

private:
    // Declared first: members are initialised in this order, and the three below are read through
    // it.
    const ScintillaCalls m_calls;
    int m_flags;
    sptr_t m_start;
    sptr_t m_end;
};

// An empty word passes, so the caller checks the length first.
bool IsHexDigits(const QString& word)
{
    for (QChar c : word) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

} // namespace

int MarkOptions::ScintillaFlags() const
{
    // SCFIND_POSIX makes bare ( and ) group in Scintilla's own regular expressions, where
    // otherwise \( and \) would.
    return (matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0) |
           (wholeWord ? QsciScintillaBase::SCFIND_WHOLEWORD : 0) | (regExp ? QsciScintillaBase::SCFIND_REGEXP | QsciScintillaBase::SCFIND_POSIX : 0);
}

int CTextEditView::NextHighlightIndicator()
{
    // Both ends of the range belong to it, hence the + 1. With a span of 5, counts 0 to 4 give
    // five different indicators and count 5 gives the first one again, so an indicator may still
    // be in use when it is handed out.
    const int span = TextViewIds::IndicatorLastSearch - TextViewIds::IndicatorFirstSearch + 1;
    return TextViewIds::IndicatorFirstSearch + highlightCounter.fetch_add(1) % span;
}

// ---- searching over a range --------------------------------------------------------------------------

sptr_t CTextEditView::SearchRange(const QString& text, const MarkOptions& options, sptr_t start, sptr_t end,
                                  sptr_t* matchEnd)
{
    // Scintilla searches backwards when a target ends before it starts, so a reversed range must
    // not get through. Whenever -1 is returned, matchEnd is left untouched.
    if (text.isEmpty() || start >= end)
        return -1;
    // The search length is counted in these UTF-8 bytes, not in characters: "é" counts as 2. The
    // array must live until the search is over, which gets only a pointer into it.
    const QByteArray bytes = text.toUtf8();
    // A text broken for reading is searched in the file's own text, the match mapped back to this view.
    CTextEditView& searched = SearchedView();
    if (&searched != this) {
        start = FileOffsetOf(start);
        end = FileOffsetOf(end);
    }
    // Made after the choice of view, because the state to keep is that of the view searched, which
    // may not be this one.
    TargetKeeper keep(searched);
    RegexMatcher::Match match;
    RegexMatcher::Text range;
    sptr_t found = -1;
    sptr_t foundEnd = -1;
    // A false result, not only a plain text, leads to the Scintilla search below.
    if (options.regExp && searched.RegexSearch(bytes, options.matchCase, start, end, match, range)) {
        found = match.start;
        foundEnd = match.end;
    } else {
        const ScintillaCalls calls = searched.Calls();
        calls.SetSearchFlags(options.ScintillaFlags());
        calls.SetTargetStart(start);
        calls.SetTargetEnd(end);
        // Through the search door: a pattern the program's matcher refused is not handed to Scintilla's.
        found = searched.SendSearch(SCI_SEARCHINTARGET, static_cast<uptr_t>(bytes.size()),
                                    reinterpret_cast<sptr_t>(bytes.constData()));
        // A hit moves the target onto the match, so the end is read here, before TargetKeeper puts
        // the old target back on return.
        foundEnd = calls.TargetEnd();
    }
    if (found < 0)
        return -1;
    ViewRangeOfSearched(found, foundEnd);
    if (matchEnd != nullptr)
        *matchEnd = foundEnd;
    return found;
}

// Counts the matches handed to onMatch, whether or not it marked them. The callback returns where
// to search next: MarkAll goes on at the end of the match, so "aa" in "aaaa" is found at 0 and 2
// and counts 2, not 3.
int CTextEditView::ForEachMatch(const QString& text, const MarkOptions& options, sptr_t start, sptr_t end,
                                const std::function<sptr_t(sptr_t found, sptr_t matchEnd)>& onMatch)
{
    int count = 0;
    sptr_t pos = start;
    while (pos < end) {
        sptr_t matchEnd = 0;
        const sptr_t found = SearchRange(text, options, pos, end, &matchEnd);
        // An empty match, which a pattern such as "x*" can give, would be found again at the same
        // place without end. A match reaching past the range ends the walk uncounted.
        if (found < 0 || matchEnd > end || matchEnd <= found)
            break;
        ++count;
        const sptr_t next = onMatch(found, matchEnd);
        // A callback that does not move forward would loop for ever.
        if (next <= found)
            break;
        pos = next;
    }
    return count;
}

int CTextEditView::MarkAll(const QString& text, const MarkOptions& options, int indicator, sptr_t start, sptr_t end)
{
    return ForEachMatch(text, options, start, end, [this, indicator](sptr_t found, sptr_t matchEnd) {
        // Matches on a line with the find header marker are counted but not painted.
        const bool onHeader = HasMarker(LineFromPosition(found), TextViewIds::MarkerFindHeader);
        const ScintillaCalls calls = Calls();
        // A run that is already exactly this match is left alone. Touching matches merge: "ab" in
        // "abab" gives one run from 0 to 4, so neither match passes this test and both are filled
        // again, which leaves the run as it was.
        const bool covered = calls.IndicatorValueAt(indicator, found) == indicator &&
                             calls.IndicatorStart(indicator, found) == found &&
                             calls.IndicatorEnd(indicator, found) == matchEnd;
        if (!onHeader && !covered)
            FillIndicator(indicator, found, matchEnd - found);
        // Matches do not overlap: the next search starts where this one ended.
        return matchEnd;
    });
}

int CTextEditView::MarkLines(const QString& text, const MarkOptions& options, int marker, unsigned skipMask,
                             sptr_t start, sptr_t end)
{
    // A line of the file is marked whole: in a text broken for reading, every piece of it.
    return ForEachMatch(text, options, start, end, [this, marker, skipMask](sptr_t found, sptr_t) {
        // The callback is called once for each line of the file with a match, so the count
        // returned is of lines, including those skipped for a marker they already hold.
        const sptr_t line = LineFromPosition(found);
        const sptr_t first = FirstPieceOf(line);
        const sptr_t last = LastPieceOf(line);
        // The first piece answers for the whole line, as the pieces are marked together. With
        // several items sharing one skipMask, the first item to mark a line keeps it.
        if ((Calls().MarkerGet(first) & skipMask) == 0) {
            std::vector<sptr_t> pieces;
            for (sptr_t piece = first; piece <= last; ++piece)
                pieces.push_back(piece);
            AddMarkers(pieces, marker);
        }
        // The rest of the line needs no search, one match marks it. If there is no later line,
        // ForEachMatch stops because the position is not past the match or has reached the end.
        return PositionFromLine(last + 1);
    });
}

// ---- word highlights ---------------------------------------------------------------------------------

void CTextEditView::HighlightOccurrences(int indicator, bool fromSelection)
{
    // The word under the caret already carries this indicator, so there is nothing to add.
    if (HasIndicatorAt(GetCaret(), indicator))
        return;
    QString text;
    if (fromSelection)
        text = GetSelOrWordText(false, kMaxHighlightChars);
    // An empty selection text falls back to the word at the caret, and then counts as a word, not
    // as a selection.
    const bool fromSel = fromSelection && !text.isEmpty();
    if (!fromSel)
        text = GetWordAtCaret(kMaxHighlightChars);
    if (text.isEmpty())
        return;
    const FindOptions defaults;
    MarkOptions options;
    options.matchCase = defaults.matchCase;
    // A selection may be part of a word: with "count" selected inside "counter", a whole word
    // search would miss the very text selected.
    options.wholeWord = defaults.wholeWord && !fromSel;
    options.regExp = defaults.regex;
    sptr_t start = 0;
    sptr_t end = 0;
    GetVisibleRange(start, end);
    MarkAll(text, options, indicator, start, end);
    // Only the visible matches are painted above. The document remembers the text so that
    // RefreshIndicators can paint it in the parts shown later.
    if (GetDocument() != nullptr)
        GetDocument()->AddHighlight(text, indicator);
}

void CTextEditView::ClearHighlight(int indicator)
{
    // Scope 2 is the whole text: runs painted while other parts were in view must go too.
    ClearIndicator(indicator, 2);
    CDocument* doc = GetDocument();
    if (doc == nullptr)
        return;
    doc->RemoveHighlight(indicator);
}

int CTextEditView::GetHighlightAt(sptr_t position)
{
    const ScintillaCalls calls = Calls();
    // At either edge of a selection the position is moved onto the selected text. With 10 to 14
    // selected, 10 becomes 11, and 14, which is just past the last selected character, becomes 13.
    if (!calls.SelectionEmpty()) {
        if (position == calls.SelectionStart())
            ++position;
        else if (position == calls.SelectionNEnd(0))
            --position;
    }
    // FillIndicator stores the indicator's own number as its value, which is what is compared
    // here. Where highlights overlap, the lowest number wins; 0 means none.
    for (int indicator = TextViewIds::IndicatorFirstSearch; indicator <= TextViewIds::IndicatorOccurrence; ++indicator) {
        if (calls.IndicatorValueAt(indicator, position) == indicator)
            return indicator;
    }
    return 0;
}

void CTextEditView::RefreshIndicators()
{
    sptr_t start = 0;
    sptr_t end = 0;
    GetVisibleRange(start, end);
    // Clearing comes first, and also happens without a document, when no highlight can still be
    // valid.
    ClearStaleIndicators(start, end);
    CDocument* doc = GetDocument();
    if (doc == nullptr)
        return;
    const MarkOptions options = InstantHighlightOptions();
    for (const auto& [text, indicator] : doc->Highlights())
        MarkAll(text, options, indicator, start, end);
}

// Tells whether the text under a run no longer earns its indicator, which happens when an edit
// changes text inside the run.
bool CTextEditView::IsStaleRun(int indicator, sptr_t start, sptr_t end)
{
    if (indicator == TextViewIds::IndicatorHyperlink) {
        MarkOptions options;
        options.regExp = true;
        sptr_t matchEnd = 0;
        // The pattern must match the run from end to end. A space typed into a link leaves a match
        // that ends before the run does, so the run is stale.
        const sptr_t found = SearchRange(QString::fromLatin1(kHyperlinkPattern), options, start, end, &matchEnd);
        return found != start || matchEnd != end;
    }
    const CDocument* doc = GetDocument();
    // Only the text is looked up, not which indicator it belongs to. Touching matches form one run
    // whose joined text is not a highlight; it is cleared, and RefreshIndicators then paints the
    // matches in view again.
    return doc == nullptr || doc->Highlights().count(GetTextRange(start, end, kMaxHighlightChars)) == 0;
}

void CTextEditView::ClearStaleIndicators(sptr_t start, sptr_t end)
{
    const ScintillaCalls calls = Calls();
    for (int indicator = TextViewIds::IndicatorHyperlink; indicator <= TextViewIds::IndicatorOccurrence; ++indicator) {
        sptr_t pos = start;
        while (pos < end) {
            const sptr_t runStart = calls.IndicatorStart(indicator, pos);
            const sptr_t runEnd = calls.IndicatorEnd(indicator, pos);
            if (runEnd <= runStart)
                break;
            // The value is read at the last character of the run, since runEnd already belongs to
            // the next one. Gaps between marks are runs too, with value 0, and are passed over.
            if (calls.IndicatorValueAt(indicator, runEnd - 1) != 0 && IsStaleRun(indicator, runStart, runEnd)) {
                calls.SetIndicatorCurrent(indicator);
                // The run is cleared whole, even where it reaches outside the range asked for.
                calls.IndicatorClearRange(runStart, runEnd - runStart);
            }
            // The run reaching the end of the range is still checked; the walk ends with it.
            if (runEnd >= end)
                break;
            pos = runEnd + 1;
        }
    }
}

// ---- hyperlinks --------------------------------------------------------------------------------------

void CTextEditView::MarkHyperlinks()
{
    if (!ViewSettings().showHyperlink) {
        // Scope 1 is the visible range, so links off screen keep their indicator until a later
        // call finds them in view.
        ClearIndicator(TextViewIds::IndicatorHyperlink, 1);
        return;
    }
    MarkOptions options;
    options.regExp = true;
    sptr_t start = 0;
    sptr_t end = 0;
    GetVisibleRange(start, end);
    MarkAll(QString::fromLatin1(kHyperlinkPattern), options, TextViewIds::IndicatorHyperlink, start, end);
}

QString CTextEditView::GetHyperlinkText(sptr_t position, int maxChars)
{
    // The position must lie in a link: elsewhere Scintilla reports the stretch between links, and
    // that text would come back.
    const sptr_t start = Calls().IndicatorStart(TextViewIds::IndicatorHyperlink, position);
    const sptr_t end = Calls().IndicatorEnd(TextViewIds::IndicatorHyperlink, position);
    return GetTextRange(start, end, maxChars);
}

bool CTextEditView::OpenHyperlink(const SCNotification& scn)
{
    // False tells the caller that the click was not used; a plain click only places the caret.
    if ((scn.modifiers & SCMOD_CTRL) == 0)
        return false;
    const QString text = GetHyperlinkText(scn.position, kMaxHyperlinkChars);
    // Strict mode refuses a malformed address instead of repairing it, such as one with a % that
    // two hex digits do not follow, which the pattern lets through.
    const QUrl url(text, QUrl::StrictMode);
    // Only web addresses are handed on; the text never reaches a shell.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    Services::Frame().OpenUrl(url);
    return true;
}

// ---- colour preview ----------------------------------------------------------------------------------

bool CTextEditView::PreviewColourAt(sptr_t position)
{
    sptr_t s = 0;
    sptr_t e = 0;
    GetWordRange(position, s, e);
    if (e <= s)
        return false;
    // Position 0 has no character before it, so a zero stands in and the '#' test fails.
    const auto before = s > 0 ? static_cast<char>(Calls().CharacterAt(s - 1)) : '\0';
    const auto after = static_cast<char>(Calls().CharacterAt(e));
    const QString word = GetTextRange(s, e, 31);
    int colour = -1;
    sptr_t rangeStart = s;
    sptr_t rangeEnd = e;
    if ((word == QLatin1String("RGB") || word == QLatin1String("rgb")) && after == '(') {
        sptr_t bracket = -1;
        sptr_t match = -1;
        FindMatchingBrace(bracket, match, e);
        // The brackets must be fewer than 20 positions apart, which fits "(255, 255, 255)" at 14
        // and leaves out longer expressions.
        if (bracket >= 0 && match > bracket && match - bracket < 20) {
            QStringList pieces = GetTextRange(bracket + 1, match).split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (pieces.size() == 3) {
                // Scintilla colours hold red in the low byte, then green, then blue: RGB(255, 128,
                // 0) gives 0x0080FF. A piece that is not a number counts as 0, and only the low
                // eight bits are used, so 300 becomes 44.
                colour = (pieces[0].trimmed().toInt() & 0xFF) | (pieces[1].trimmed().toInt() & 0xFF) << 8 |
                         (pieces[2].trimmed().toInt() & 0xFF) << 16;
                rangeEnd = match + 1;
            }
        }
    } else if (before == '#' && (word.size() == 3 || word.size() == 6) && IsHexDigits(word)) {
        QString digits = word;
        // Each digit of the short form is doubled: "f80" becomes "ff8800".
        if (digits.size() == 3)
            digits = QString(2, word[0]) + QString(2, word[1]) + QString(2, word[2]);
        const int rgb = digits.toInt(nullptr, 16);
        // Red and blue change places, as the text has red first and Scintilla wants it last:
        // 0xFF8800 becomes 0x0088FF.
        colour = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        // The word does not include the '#', but the preview covers it.
        rangeStart = s - 1;
    }
    // Black is 0 and a valid colour, so "none" has to be negative.
    if (colour < 0)
        return false;
    // The colour belongs to the indicator, not to the run, so earlier runs still filled with it
    // change colour as well.
    Calls().IndicSetFore(TextViewIds::IndicatorColour, colour);
    Calls().IndicSetAlpha(TextViewIds::IndicatorColour, SC_ALPHA_NOALPHA);
    FillIndicator(TextViewIds::IndicatorColour, rangeStart, rangeEnd - rangeStart);
    return true;
}

// ---- line markers ------------------------------------------------------------------------------------

namespace {

MarkOptions LineMarkerOptions(const LineMarkerItem& item)
{
    MarkOptions options;
    options.matchCase = item.matchCase;
    options.wholeWord = item.matchWord;
    options.regExp = item.regex;
    return options;
}

const std::vector<LineMarkerItem>& LineMarkerItems()
{
    return Settings->lineMarkers;
}

// The long lines of the file (several pieces each) whose line markers a view brought up to date, for which
// document, settings and marks: shown again unchanged, they are not searched again. A change to the text
// forgets them.
struct LineMarkerScans {
    // A view can be given another document, whose lines have nothing to do with the ones recorded.
    sptr_t document = 0;
    QString items;
    std::vector<std::pair<sptr_t, unsigned>> lines; // the first piece, and the line markers it held after
};

LineMarkerScans& LineMarkerScansOf(CTextEditView& view)
{
    // Never destroyed: a view closed after the program's statics still finds it.
    static auto& scans = *new std::unordered_map<const CTextEditView*, LineMarkerScans>;
    // The signals are connected only when the entry is new, once per view. References into an
    // unordered_map stay valid as others are added, so a caller may hold the result while more
    // views arrive.
    auto [found, added] = scans.try_emplace(&view);
    if (added) {
        const CTextEditView* key = &view;
        // The entry goes with its view, so a later view at the same address starts afresh. The key
        // is only compared, never followed.
        QObject::connect(&view, &QObject::destroyed, [key] { scans.erase(key); });
        // The notices before a change count too: a quiet run of changes brings only those.
        QObject::connect(&view, &QsciScintillaBase::SCN_MODIFIED, &view,
                         [key](int, int type, const char*, int, int, int, int, int, int, int) {
                             // Marker changes are not among these bits. RefreshLineMarkers relies
                             // on that: it sets markers while holding a place in this list, which
                             // a clear would make invalid.
                             constexpr int kTextBits = QsciScintillaBase::SC_MOD_INSERTTEXT |
                                                       QsciScintillaBase::SC_MOD_DELETETEXT |
                                                       QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                                       QsciScintillaBase::SC_MOD_BEFOREDELETE;
                             // Looked up, not indexed: indexing would make a new entry for a view
                             // already dropped.
                             const auto held = scans.find(key);
                             if ((type & kTextBits) != 0 && held != scans.end())
                                 held->second.lines.clear();
                         });
    }
    return found->second;
}

QString LineMarkerSignature()
{
    QString items;
    for (const LineMarkerItem& item : LineMarkerItems())
        items += QStringLiteral("%1 %2%3%4 %5\n")
                     .arg(item.marker)
                     .arg(int(item.matchCase))
                     .arg(int(item.matchWord))
                     .arg(int(item.regex))
                     .arg(item.interestedWord);
    return items;
}

} // namespace

unsigned CTextEditView::LineMarkerMask()
{
    unsigned mask = 0;
    for (const LineMarkerItem& item : LineMarkerItems()) {
        // Scintilla keeps a line's markers in 32 bits, and a shift outside 0 to 31 is undefined.
        if (item.marker >= 0 && item.marker < 32)
            mask |= 1u << item.marker;
    }
    return mask;
}

// Takes markers off lines whose word has gone and sets none. It has to run before MarkLines, which
// passes over a line that still holds a line marker.
void CTextEditView::ApplyLineMarkers(sptr_t start, sptr_t end)
{
    const unsigned mask = LineMarkerMask();
    if (mask == 0)
        return;
    const sptr_t last = LineFromPosition(end);
    // A line of the file at a time: in a text broken for reading its pieces are marked together.
    for (sptr_t line = LineFromPosition(start); line <= last; line = LastPieceOf(line) + 1) {
        const unsigned present = Calls().MarkerGet(line) & mask;
        if (present == 0)
            continue;
        // Only the highest line marker is tested: with bits 2 and 4 present this stops at 4. The
        // loop ends because present is not 0.
        int highest = 31;
        while ((present & (1u << highest)) == 0)
            --highest;
        const sptr_t firstPiece = FirstPieceOf(line);
        const sptr_t lastPiece = LastPieceOf(line);
        const sptr_t lineStart = PositionFromLine(firstPiece);
        const sptr_t nextStart = PositionFromLine(lastPiece + 1);
        for (const LineMarkerItem& item : LineMarkerItems()) {
            if (item.marker != highest)
                continue;
            // If two items share a marker number, one without a match is enough to remove it here;
            // the MarkLines pass that follows can set it again for the other.
            if (SearchRange(item.interestedWord, LineMarkerOptions(item), lineStart, nextStart) < 0) {
                for (sptr_t piece = firstPiece; piece <= lastPiece; ++piece)
                    DeleteMarker(piece, highest, false);
            }
        }
    }
}

void CTextEditView::ShowTranslucentMarkers(unsigned markers)
{
    const auto margin = static_cast<uptr_t>(TextViewIds::MarginLineBackgrounds);
    // A new mask makes Scintilla redraw the view, so it is sent only when it differs.
    if (static_cast<unsigned>(SendEditor(SCI_GETMARGINMASKN, margin)) != markers)
        Calls().SetMarginMaskN(TextViewIds::MarginLineBackgrounds, static_cast<int>(markers));
}

bool CTextEditView::RefreshLineMarkers()
{
    sptr_t start = 0;
    sptr_t end = 0;
    GetVisibleRange(start, end);
    const unsigned mask = LineMarkerMask();
    ShowTranslucentMarkers(mask);
    const auto shownMarkers = [this, mask, start, end] {
        std::vector<unsigned> markers;
        for (sptr_t line = LineFromPosition(start), last = LineFromPosition(end); line <= last; ++line)
            markers.push_back(Calls().MarkerGet(line) & mask);
        return markers;
    };
    // Taken before any marker is touched, and compared at the end to tell the caller whether the
    // lines in view changed.
    const std::vector<unsigned> before = shownMarkers();
    const auto refresh = [this, mask](sptr_t from, sptr_t to) {
        ApplyLineMarkers(from, to);
        for (const LineMarkerItem& item : LineMarkerItems()) {
            // Every item skips lines holding any marker in mask, so the order of the list decides:
            // a line with the words of two items gets the marker of the first.
            if (item.marker >= 0 && item.marker < 32)
                MarkLines(item.interestedWord, LineMarkerOptions(item), item.marker, mask, from, to);
        }
    };
    // Whole lines of the file: a word on a piece off screen marks the pieces shown of its line. A long line is
    // searched whole once for its text and settings, not at each caret move or scroll that shows it again.
    LineMarkerScans& scans = LineMarkerScansOf(*this);
    const sptr_t document = Calls().DocPointer();
    QString items = LineMarkerSignature();
    if (scans.document != document || scans.items != items) {
        scans.document = document;
        scans.items = std::move(items);
        // Marks found for another document or other settings say nothing about these lines.
        scans.lines.clear();
    }
    const sptr_t lastShown = LineFromPosition(end);
    sptr_t runStart = -1; // lines of one piece, searched together
    for (sptr_t line = FirstPieceOf(LineFromPosition(start)); line <= lastShown;) {
        const sptr_t last = LastPieceOf(line);
        if (last == line) {
            if (runStart < 0)
                runStart = PositionFromLine(line);
            ++line;
            continue;
        }
        if (runStart >= 0)
            refresh(runStart, PositionFromLine(line));
        runStart = -1;
        // Read only after the run above is refreshed, since ApplyLineMarkers also tests the line
        // its end falls on, which is this one.
        const unsigned held = Calls().MarkerGet(line) & mask;
        auto known = std::find_if(scans.lines.begin(), scans.lines.end(),
                                  [line](const std::pair<sptr_t, unsigned>& scan) { return scan.first == line; });
        // The markers are compared too: if they were changed by something else since the last
        // search, the line is searched again although its text is the same.
        if (known == scans.lines.end() || known->second != held) {
            refresh(PositionFromLine(line), LineEndPosition(last));
            const unsigned marked = Calls().MarkerGet(line) & mask;
            if (known == scans.lines.end())
                scans.lines.emplace_back(line, marked);
            else
                known->second = marked;
        }
        line = last + 1;
    }
    // The last run has no long line after it to close it. The view may end inside its last line,
    // so the range is stretched to that line's end.
    if (runStart >= 0)
        refresh(runStart, std::max(end, LineEndPosition(lastShown)));
    return shownMarkers() != before;
}
