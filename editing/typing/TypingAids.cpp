// What a text view does with each typed character and key, call tips, and text clips.
#include "editing/typing/TypingAids.h"

#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/search/FindOptions.h"
#include "core/services/IMacroRecorder.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/util/StringHelpers.h"
#include "editing/find/TextFinder.h"
#include "editing/tools/BlockCommands.h"
#include "core/settings/AppSettings.h"
#include "editing/typing/TypingSettings.h"
#include "editing/typing/TagsFile.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxCallTipWord = 259;
constexpr std::size_t kMaxCallTipTags = 10;
constexpr int kMaxScopeWord = 15;
constexpr int kMaxClipShortcut = 259;

LexerInfo* LexerOf(CTextEditView* view)
{
    CDocument* doc = view->GetDocument();
    return doc != nullptr ? doc->GetLexer() : nullptr;
}

// The first match of the text in [from, to), selected; false when there is none.
// The first match from from towards to (backward when from > to) is selected.
bool SelectFirst(CTextEditView* view, const QString& text, bool regex, sptr_t from, sptr_t to)
{
    if (from == to)
        return false;
    FindOptions options;
    options.matchCase = true;
    options.wholeWord = false;
    options.regex = regex;
    options.wrapAround = false;
    options.findText = text;
    CTextFinder finder(&options, view);
    sptr_t start = -1;
    sptr_t end = -1;
    if (finder.SearchRange(from, to, &start, &end) < 0)
        return false;
    view->SetSel(start, end);
    return true;
}

// Where the parameter that starts at from ends in a call tip: the next separator, else the closing
// character, on the same line of the tip; -1 when the line has neither.
qsizetype ParameterEnd(const QByteArray& tip, const LexerInfo& lexer, qsizetype from)
{
    qsizetype lineEnd = tip.indexOf('\n', from);
    if (lineEnd < 0)
        lineEnd = tip.size();
    for (const QString& mark : {lexer.callTips.paramSep, lexer.callTips.paramClose}) {
        if (mark.isEmpty())
            continue;
        const qsizetype found = tip.indexOf(mark.toUtf8(), from);
        if (found >= 0 && found < lineEnd)
            return found;
    }
    return -1;
}

} // namespace

sptr_t CTypingAids::OnCharAdded(CTextEditView* view, int ch)
{
    ViewAids& aids = m_aids.For(view);
    const AppSettings& settings = TypingSettings();
    LexerInfo* lexer = LexerOf(view);
    // Typed at several carets at once, the character goes in at each of them and nothing else does: the aids
    // (a closed brace or tag, a list whose item goes in, the indentation of a line) would act at the main
    // caret only, move the text around it and gather the carets into it.
    if (view->Calls().Selections() != 1)
        return 1;
    if (settings.autoCompBraces && !aids.autoComp.WrapSelection(ch) && !aids.autoComp.AutoCloseQuote(ch))
        aids.autoComp.AutoCloseBrace(ch);
    if (lexer != nullptr)
        aids.indent.OnTyped(ch, lexer->enableSmartIndent);
    // A character past 16 bits (an emoji) comes as one code point.
    const auto code = static_cast<char32_t>(ch);
    const QString typed = QString::fromUcs4(&code, 1);
    if (view->Calls().CallTipActive() && lexer != nullptr) {
        if (typed == lexer->callTips.paramSep && view->m_callTipHighlightEnd >= 0) {
            const qsizetype from = view->m_callTipHighlightEnd + 1;
            const qsizetype next = ParameterEnd(view->m_callTipText.toUtf8(), *lexer, from);
            if (next >= 0) {
                view->Calls().CallTipSetHlt(from, next);
                view->m_callTipHighlightEnd = static_cast<int>(next);
            }
        } else if (typed == lexer->callTips.paramClose) {
            view->Calls().CallTipCancel();
        }
        return 1;
    }
    // No list opens by itself on a word of prose.
    const bool prose = aids.autoComp.InProseBeforeCaret();
    if (lexer != nullptr && !prose) {
        const auto separator = lexer->fieldCompletion.separators.find(typed);
        if (separator != lexer->fieldCompletion.separators.end()) {
            lexer->fieldCompletion.currentFile = separator->second;
            CAutoCompHelper::s_openedBySeparator = true;
            const sptr_t before = view->GetCaret() - static_cast<sptr_t>(typed.toUtf8().size());
            const sptr_t wordStart = view->Calls().WordStartPosition(before, true);
            CAutoCompHelper::s_scopeWord = view->GetTextRange(wordStart, before, kMaxScopeWord);
            if (!CAutoCompHelper::s_scopeWord.isEmpty())
                aids.autoComp.ShowList(CAutoCompHelper::SourceScope);
            CAutoCompHelper::s_openedBySeparator = false;
            return 1;
        }
    }
    // A tag list just tried for this character would come out the same again.
    bool tagsTried = false;
    if (view->Calls().AutoCActive()) {
        tagsTried = CAutoCompHelper::s_lastSource == CAutoCompHelper::SourceTags;
        aids.autoComp.ShowList(CAutoCompHelper::s_lastSource);
        // A character that ends the word closes the list; it may still open a call tip or close a tag.
        if (view->Calls().AutoCActive())
            return 1;
    }
    if (settings.tagTrigByChar && !tagsTried && !prose)
        aids.autoComp.ShowList(CAutoCompHelper::SourceTags);
    if (settings.autoCompHtmlTag && ch == '>')
        aids.autoComp.AutoCloseTag();
    else if (lexer != nullptr && !lexer->callTips.paramOpen.isEmpty() && typed == lexer->callTips.paramOpen)
        ShowCallTip(view, view->GetCaret(), false);
    return 1;
}

void CTypingAids::ShowCallTip(CTextEditView* view, sptr_t position, bool fromDwell)
{
    const QString word = view->GetWordAt(fromDwell ? position : position - 1, kMaxCallTipWord);
    if (word.isEmpty())
        return;
    QString tip;
    // The project's tags while one is loaded, else the active document's (loaded when it became active).
    const CurrentTags& current = CurrentTags::Instance();
    for (const TagEntry& tag : current.Tags(current.CallTipSource())->Named(word, kMaxCallTipTags)) {
        if (tag.kind == QLatin1String("function")) {
            QString line = tag.lineText;
            TrimLeadingBlanks(line);
            tip += line + u'\n';
        }
    }
    LexerInfo* lexer = LexerOf(view);
    if (lexer != nullptr) {
        const auto pattern = lexer->callTips.tips.find(word);
        if (pattern != lexer->callTips.tips.end())
            tip += pattern->second;
    }
    if (tip.isEmpty())
        return;
    if (tip.endsWith(u'\n'))
        tip.chop(1);
    tip.remove(u'\\');
    view->m_callTipText = tip;
    view->m_callTipHighlightEnd = -1;
    const QByteArray bytes = tip.toUtf8();
    view->Calls().CallTipShow(position, bytes.constData());
    if (fromDwell || lexer == nullptr || lexer->callTips.paramOpen.isEmpty())
        return;
    // The first parameter of the first line that has one; "," steps along that line.
    const qsizetype open = bytes.indexOf(lexer->callTips.paramOpen.toUtf8());
    if (open < 0)
        return;
    const qsizetype end = ParameterEnd(bytes, *lexer, open + 1);
    if (end < 0)
        return;
    view->Calls().CallTipSetHlt(open + 1, end);
    view->m_callTipHighlightEnd = static_cast<int>(end);
}

bool CTypingAids::OnKeyDown(CTextEditView* view, QKeyEvent* event)
{
    CAutoCompHelper& helper = m_aids.For(view).autoComp;
    const int key = event->key();
    // Enter and Tab take only the item the list shows highlighted; with none, the list closes and the key
    // does what it does without a list (a line end, a tab). Enter on an item equal to the word already typed
    // would change nothing: it ends the line; so does Tab in a clip's field, which goes on to the next field.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((enter || key == Qt::Key_Tab) && view->Calls().AutoCActive() &&
        (view->Calls().AutoCCurrent() < 0 ||
         ((enter || view->m_snippetMode) && helper.HighlightedItemIsWordAtCaret())))
        view->Calls().AutoCCancel();
    const bool tab = key == Qt::Key_Tab && event->modifiers() == Qt::NoModifier;
    const bool backTab = key == Qt::Key_Backtab && event->modifiers() == Qt::ShiftModifier;
    // Shift+Tab is no key of the list: in a clip's fields it closes it and steps back a field.
    if (backTab && view->m_snippetMode && view->Calls().AutoCActive())
        view->Calls().AutoCCancel();
    const bool listShown = view->Calls().AutoCActive();
    if (tab && view->m_snippetMode && !listShown && StepToField(view, true))
        return true;
    // In a clip Shift+Tab steps back to the field before, or does nothing where every field before was typed
    // over: the clip stays live, and no key moves the caret into its text to leave the later fields behind.
    if (backTab && view->m_snippetMode && !listShown) {
        StepBackToField(view);
        return true;
    }
    // Tab and Shift+Tab over a selection of lines indent or dedent them all in one change.
    if ((tab || backTab) && !listShown && !view->m_snippetMode && !view->Calls().ReadOnly() &&
        view->Calls().Selections() == 1 &&
        view->LineFromPosition(view->GetAnchor()) != view->LineFromPosition(view->GetCaret())) {
        BlockCommands::IndentLines(*view, tab);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        if (helper.m_pairInserted)
            view->GotoPos(view->GetCaret() + 1);
        if (!listShown)
            QTimer::singleShot(0, view, [this, view] { OnBackspace(view); });
    }
    helper.m_pairInserted = false;
    helper.KeepSelectionForWrap(event->text(), event->modifiers());
    return false;
}

bool CTypingAids::StepToField(CTextEditView* view, bool forward)
{
    const QString field = QStringLiteral("\\$\\d");
    for (;;) {
        sptr_t selStart = 0;
        sptr_t selEnd = 0;
        view->GetSelection(selStart, selEnd);
        // Forward from after the caret to the clip's end, or back from the selection to the clip's start.
        const sptr_t from = forward ? std::max(view->GetCaret() + 1, view->m_snippetStart)
                                    : std::min(selStart, view->m_snippetEnd);
        const sptr_t to = forward ? view->m_snippetEnd : view->m_snippetStart;
        const bool found = (forward ? from < to : from > to) && SelectFirst(view, field, true, from, to);
        if (found)
            return true;
        // The clip in hand has no further field: the one it was put into goes on from the caret.
        if (view->m_outerSnippets.empty())
            break;
        std::tie(view->m_snippetStart, view->m_snippetEnd) = view->m_outerSnippets.back();
        view->m_outerSnippets.pop_back();
    }
    view->m_snippetMode = false;
    return false;
}

void CTypingAids::StepBackToField(CTextEditView* view)
{
    const auto range = std::make_pair(view->m_snippetStart, view->m_snippetEnd);
    const auto outer = view->m_outerSnippets;
    if (StepToField(view, false))
        return;
    std::tie(view->m_snippetStart, view->m_snippetEnd) = range;
    view->m_outerSnippets = outer;
    view->m_snippetMode = true;
}

void CTypingAids::OnBackspace(CTextEditView* view)
{
    if (view->Calls().AutoCActive() || view->Calls().Selections() != 1)
        return;
    sptr_t start = 0;
    sptr_t end = 0;
    view->GetWordRange(CTextEditView::s_completionPosition, start, end);
    const sptr_t caret = view->GetCaret();
    if (start < end && caret > start && caret <= end && !Helper(view).InProseBeforeCaret())
        Helper(view).ShowList(CAutoCompHelper::s_lastSource);
}

sptr_t CTypingAids::OnAutoCompSelection(CTextEditView* view, const SCNotification& scn)
{
    Q_UNUSED(scn);
    CTextEditView::s_completionPosition = view->GetCaret();
    LexerInfo* lexer = LexerOf(view);
    if (!view->Calls().AutoCActive() || lexer == nullptr)
        return 0;
    QByteArray item = view->Calls().AutoCCurrentText();
    item.truncate(static_cast<qsizetype>(kMaxClipShortcut));
    return InsertTextClip(view, lexer->textClips.GetClipText(QString::fromUtf8(item)));
}

void CTypingAids::OnAutoCompCharDeleted(CTextEditView* view)
{
    Helper(view).ShowList(CAutoCompHelper::s_lastSource);
}

void CTypingAids::ShowList(CTextEditView* view, int source)
{
    Helper(view).ShowList(source);
}

sptr_t CTypingAids::InsertTextClip(CTextEditView* view, const QString& clip)
{
    if (clip.isEmpty())
        return 0;
    // A recording keeps the clip, not the text and moves that put it in: played, it is put in again with
    // its fields, which the keys recorded after it walk. Chosen from a completion list, it belongs to the key.
    IMacroRecorder& recorder = Services::MacroRecorder();
    recorder.BeginKey();
    const QByteArray recorded = clip.toUtf8();
    const auto endKey = qScopeGuard([&recorder, &recorded] {
        recorder.EndKeyAs(QsciScintillaBase::SCI_REPLACESEL, IMacroRecorder::kClipText, recorded);
    });
    view->BeginUndoAction();
    sptr_t selStart = 0;
    sptr_t selEnd = 0;
    view->GetSelection(selStart, selEnd);
    // A clip put into a field of another clip: the outer clip's range keeps following the edits, and its
    // further fields come after this clip's.
    const bool nested = view->m_snippetMode && view->Calls().Selections() == 1 && view->m_snippetStart <= selStart &&
                        selEnd <= view->m_snippetEnd;
    if (nested)
        view->m_outerSnippets.emplace_back(view->m_snippetStart, view->m_snippetEnd);
    else
        view->m_outerSnippets.clear();
    view->m_snippetMode = nested;
    QString head = clip;
    UnescapeString(head);
    QString tail;
    const qsizetype marker = head.indexOf(QLatin1String("$SEL$"));
    const bool wraps = marker >= 0;
    if (wraps) {
        tail = head.mid(marker + 5);
        head.truncate(marker);
    }
    // A clip chosen from the completion list takes the place of the shortcut typed before it.
    const auto dropShortcut = [view] {
        if (view->Calls().AutoCActive()) {
            view->Calls().AutoCCancel();
            view->Calls().DelWordLeft();
        }
    };
    // Several carets (the lines of a rectangle among them) each take the clip, as each takes typed text; its
    // fields are stepped through with one caret only.
    if (view->Calls().Selections() > 1) {
        dropShortcut();
        TypeAtEveryCaret(view, head, wraps ? &tail : nullptr);
        view->EndUndoAction();
        return 1;
    }
    if (wraps)
        view->GotoPos(selStart);
    dropShortcut();
    // Taken after the shortcut is gone, so a field at the clip's start is found.
    view->m_snippetStart = view->GetCaret();
    TypeText(view, head);
    if (wraps) {
        view->GotoPos(view->GetCaret() + selEnd - selStart);
        TypeText(view, tail);
    }
    view->m_snippetEnd = view->GetCaret();
    SelectFirst(view, QStringLiteral("$0"), false, view->m_snippetStart, view->m_snippetEnd);
    view->m_snippetMode = true;
    view->EndUndoAction();
    return 1;
}

void CTypingAids::TypeAtEveryCaret(CTextEditView* view, const QString& head, const QString* tail)
{
    const ScintillaCalls calls = view->Calls();
    struct Place {
        sptr_t start = 0;
        sptr_t end = 0;
        sptr_t virtualSpace = 0;
        bool main = false;
        // After the clip went in, before the places behind it took theirs: the caret (and anchor, on its
        // "$0" field) and how much longer the text grew.
        sptr_t caret = 0;
        sptr_t anchor = 0;
        sptr_t grown = 0;
    };
    std::vector<Place> places;
    const sptr_t count = calls.Selections();
    const sptr_t mainIndex = view->SendEditor(QsciScintillaBase::SCI_GETMAINSELECTION);
    for (sptr_t i = 0; i < count; ++i) {
        Place place;
        place.start = calls.SelectionNStart(i);
        place.end = calls.SelectionNEnd(i);
        // A caret past its line's end (a rectangle wider than the line) types after the spaces that reach it.
        if (place.start == place.end)
            place.virtualSpace = std::min(calls.SelectionNAnchorVirtualSpace(i), calls.SelectionNCaretVirtualSpace(i));
        place.main = i == mainIndex;
        places.push_back(place);
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.start < b.start; });
    // From the last place to the first: the places not reached yet keep their positions.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        const sptr_t lengthBefore = view->GetLength();
        sptr_t start = place->start;
        sptr_t end = place->end;
        if (place->virtualSpace > 0) {
            calls.InsertText(start, QByteArray(static_cast<qsizetype>(place->virtualSpace), ' '));
            start += place->virtualSpace;
            end = start;
        }
        view->SetSel(start, end);
        if (tail != nullptr) {
            view->GotoPos(start);
            TypeText(view, head);
            view->GotoPos(view->GetCaret() + end - start);
            TypeText(view, *tail);
        } else {
            TypeText(view, head);
        }
        place->caret = view->GetCaret();
        place->anchor = place->caret;
        if (SelectFirst(view, QStringLiteral("$0"), false, start, place->caret)) {
            place->anchor = view->GetAnchor();
            place->caret = view->GetCaret();
        }
        place->grown = view->GetLength() - lengthBefore;
    }
    sptr_t shift = 0;
    sptr_t newMain = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        if (i == 0)
            calls.SetSelection(place.caret + shift, place.anchor + shift);
        else
            calls.AddSelection(place.caret + shift, place.anchor + shift);
        if (place.main)
            newMain = static_cast<sptr_t>(i);
        shift += place.grown;
    }
    view->SendEditor(QsciScintillaBase::SCI_SETMAINSELECTION, static_cast<uptr_t>(newMain));
}

qsizetype CTypingAids::QuietlyTyped(CTextEditView* view, QStringView text)
{
    const AppSettings& settings = TypingSettings();
    LexerInfo* lexer = LexerOf(view);
    const ScintillaCalls calls = view->Calls();
    // Without a language every word is prose, where no list opens by itself.
    const sptr_t lexerId = calls.Lexer();
    const bool lists = settings.tagTrigByChar && lexer != nullptr && lexerId != QsciScintillaBase::SCLEX_CONTAINER &&
                       lexerId != QsciScintillaBase::SCLEX_NULL;
    // The word before the caret, which a list would complete: only its length matters past the longest word
    // a list is opened for.
    QString word;
    QByteArray wordChars;
    if (lists) {
        wordChars = calls.WordChars();
        const sptr_t caret = view->GetCaret();
        const sptr_t start = calls.WordStartPosition(caret, true);
        constexpr sptr_t kLongWord = 64;
        word = caret - start > kLongWord ? QString(kLongWord, u'w') : view->GetTextRange(start, caret);
    }
    const int shortestWord = std::max(1, settings.trigFromCharNb);
    const auto opensList = [&](QChar c, QStringView typed) {
        if (!lists)
            return false;
        // Past ASCII the view's word characters are not known here: the key's road decides.
        if (c.unicode() >= 0x80)
            return true;
        if (!wordChars.contains(static_cast<char>(c.unicode()))) {
            word.clear();
            return false;
        }
        word += typed;
        return word.size() >= shortestWord && word.size() <= CAutoCompHelper::kMaxTypedChars &&
               !Helper(view).BuildCandidates(CAutoCompHelper::SourceTags, word).IsEmpty();
    };
    const auto acts = [&](QChar c, QStringView typed) {
        // Line ends and tabs (indentation), brackets and quotes (pairs, wrapping), ">" (tag closing).
        constexpr QStringView kActedOn = u"\r\n\t\"'()<>[]{}";
        if (kActedOn.contains(c))
            return true;
        if (lexer != nullptr && lexer->enableSmartIndent && (c == u':' || c == u'#'))
            return true;
        // Call tips and field lists.
        if (lexer != nullptr && (typed == lexer->callTips.paramOpen || typed == lexer->callTips.paramSep ||
                                 typed == lexer->callTips.paramClose ||
                                 lexer->fieldCompletion.separators.contains(typed.toString())))
            return true;
        return opensList(c, typed);
    };
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype units = at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
        if (acts(text[at], text.sliced(at, units)))
            break;
        at += units;
    }
    // A list would have been asked for at each of them: the next list to come back comes from the tags.
    if (at > 0 && lists)
        CAutoCompHelper::s_lastSource = CAutoCompHelper::SourceTags;
    return at;
}

void CTypingAids::TypeText(CTextEditView* view, const QString& text)
{
    LexerInfo* lexer = LexerOf(view);
    const bool smart = lexer != nullptr && lexer->enableSmartIndent;
    CSmartIndent& indent = Indent(view);
    QString eol = view->GetEolString();
    if (eol.isEmpty())
        eol = QStringLiteral("\n");
    // A clip written with CR LF or CR breaks (a clip file edited on another system) breaks its lines as with LF:
    // every break is typed as the document's own, never as a second kind beside it.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    // The text goes in as it would keyed in one character at a time, but only the characters an aid acts on
    // are put in one by one: a line end (its indentation), and with smart indent a ":", "{", "}" or "#" that
    // re-indents the line as it reads so far. The characters between them go in as one replacement, so a long
    // line is laid out once, not once per character.
    const QByteArray bytes = lines.toUtf8();
    const QByteArray eolBytes = eol.toUtf8();
    const ScintillaCalls calls = view->Calls();
    QByteArray run;
    const auto flush = [&calls, &run] {
        if (!run.isEmpty())
            calls.ReplaceSel(std::exchange(run, QByteArray()));
    };
    // The first characters of the line the run goes into, before and after it: read again after each change.
    constexpr sptr_t kRead = CSmartIndent::kMaxLineChars;
    bool lineRead = false;
    sptr_t line = 0;
    QByteArray lineHead;
    QByteArray lineTail;
    const auto readLine = [view, &line, &lineHead, &lineTail] {
        sptr_t start = 0;
        sptr_t end = 0;
        view->GetSelection(start, end);
        line = view->LineFromPosition(start);
        const sptr_t lineStart = view->PositionFromLine(line);
        lineHead = view->GetTextRangeA(lineStart, std::min(start, lineStart + kRead));
        lineTail = view->GetTextRangeA(end, std::min(view->LineEndPosition(view->LineFromPosition(end)), end + kRead));
    };
    for (const char c : bytes) {
        // With smart indent to give the line its indentation the tab is not typed.
        if (c == '\t' && smart)
            continue;
        if (c == '\n') {
            flush();
            calls.ReplaceSel(eolBytes);
            if (smart)
                indent.OnCharAdded('\n');
            else if (lexer != nullptr)
                indent.KeepIndentation();
            lineRead = false;
            continue;
        }
        run += c;
        if (!smart || (c != ':' && c != '{' && c != '}' && c != '#'))
            continue;
        if (!std::exchange(lineRead, true))
            readLine();
        QByteArray reads = lineHead;
        if (reads.size() < kRead)
            reads += QByteArrayView(run).first(std::min<qsizetype>(run.size(), kRead - reads.size()));
        if (reads.size() < kRead)
            reads += QByteArrayView(lineTail).first(std::min<qsizetype>(lineTail.size(), kRead - reads.size()));
        if (!indent.WouldReindent(static_cast<int>(line), reads))
            continue;
        flush();
        indent.OnCharAdded(c);
        lineRead = false;
    }
    flush();
}
