// Handlers of the editing, selection, bookmark, highlight and spelling commands.
#include "frame/commands/EditCommands.h"

#include "core/document/Document.h"
#include "core/document/HeldDocument.h"
#include "core/ids/CommandIds.h"
#include "core/ids/MessageKinds.h"
#include "core/services/IChangeBar.h"
#include "core/services/ITypingAids.h"
#include "core/services/Services.h"
#include "core/textview/SelectionMimeData.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "editing/tools/BlockCommands.h"
#include "editing/tools/LineTransforms.h"
#include "editing/tools/TextBlockEdit.h"
#include "frame/commands/CommandRouter.h"
#include "frame/preview/MyWebView.h"
#include "platform/hexview/HexControl.h"
#include "platform/MessageBox.h"

#include <QPointer>
#include <QScrollBar>

#include <string>
#include <utility>
#include <vector>

namespace EditCommands {

namespace {

// The caret's column in bytes once its line's indentation of oldIndent bytes is newIndent bytes long: after the
// indentation it moves with the text, inside a shrinking one it goes to its new end.
sptr_t ColumnAfterIndent(sptr_t column, sptr_t oldIndent, sptr_t newIndent)
{
    if (column < std::min(oldIndent, newIndent))
        return column;
    return column < oldIndent ? newIndent : column + newIndent - oldIndent;
}

} // namespace

int PasteReindented(CTextEditView& view)
{
    view.BeginUndoAction();
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    const sptr_t firstLine = view.LineFromPosition(start);
    const int firstIndent = view.Calls().LineIndentation(firstLine);
    // An earlier failure stays in the status until it is cleared.
    view.Calls().SetStatus(0);
    view.PasteClipboard();
    if (view.Calls().Status() == 2) {
        view.Calls().SetStatus(0);
        // The undo step ends before the box: the view can close while it is open.
        view.EndUndoAction();
        ShowMessageA(MessageInformation, "Cannot allocate enough memory to complete the operation!");
        return 0;
    }
    // Several carets (the lines of a rectangle among them) each keep the text where it was written and stay after
    // it: no one caret's block is shifted, nor its place given to the others.
    if (view.Calls().Selections() > 1) {
        view.EndUndoAction();
        return 1;
    }
    // The caret of the selection itself: after a paste into a rectangle of one line the rectangle's own caret
    // is still where the paste began.
    const sptr_t caret = view.Calls().SelectionNCaret(0);
    const sptr_t caretLine = view.LineFromPosition(caret);
    const sptr_t lastLine = caret == view.PositionFromLine(caretLine) ? caretLine - 1 : caretLine;
    const auto indentBytes = [&view](sptr_t line) { return view.Calls().LineIndentPosition(line) - view.PositionFromLine(line); };
    const sptr_t caretColumn = caret - view.PositionFromLine(caretLine);
    const sptr_t caretIndent = indentBytes(caretLine);
    // The pasted lines keep their indentation relative to each other, the first one taking the indentation of
    // the line pasted into; every line written at once.
    long long running = firstIndent;
    long long previousPasted = 0;
    const TextBlockEdit::Block block = TextBlockEdit::LinesBlock(view, firstLine, std::max(firstLine, lastLine));
    const std::string text = LineTransforms::Reindent(
        TextBlockEdit::Bytes(view, block.start, block.end), {view.Calls().TabWidth(), view.Calls().UseTabs()},
        [&running, &previousPasted](long long index, long long pasted, std::string_view) {
            if (index > 0)
                running = std::max(0LL, running + pasted - previousPasted);
            previousPasted = pasted;
            return running;
        });
    TextBlockEdit::Replace(view, block, text);
    view.GotoPos(view.PositionFromLine(caretLine) + ColumnAfterIndent(caretColumn, caretIndent, indentBytes(caretLine)));
    view.EndUndoAction();
    return 1;
}

QByteArray TakeBookmarkedLines(CTextEditView& view, bool remove)
{
    const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
    std::vector<sptr_t> lines;
    QByteArray text;
    sptr_t lastFileLine = -1;
    for (sptr_t line = view.Calls().MarkerNext(0, mask); line >= 0;
         line = view.Calls().MarkerNext(line + 1, mask)) {
        lines.push_back(line);
        // The file's whole line, once: a text broken for reading shows a long line in pieces, each of which
        // may be bookmarked.
        const sptr_t fileLine = view.FileLineOf(line);
        if (fileLine != lastFileLine)
            text += view.FileLine(fileLine);
        lastFileLine = fileLine;
    }
    if (!remove || lines.empty())
        return text;
    // The block from the first bookmarked line to the last one's line end, written once without them. A deleted
    // line's other markers go to the line that comes up in its place, as deleting it alone leaves them.
    const TextBlockEdit::Block block = TextBlockEdit::LinesBlock(view, lines.front(), lines.back(), true);
    const std::string_view old = TextBlockEdit::Bytes(view, block.start, block.end);
    std::string kept;
    kept.reserve(old.size());
    std::vector<long long> newLineOf;
    long long survivors = 0;
    auto next = lines.begin();
    for (sptr_t line = lines.front(); line <= lines.back(); ++line) {
        newLineOf.push_back(survivors);
        const sptr_t from = view.PositionFromLine(line) - block.start;
        const sptr_t length = view.LineLength(line);
        if (next != lines.end() && *next == line) {
            ++next;
            continue;
        }
        kept.append(old.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
        ++survivors;
    }
    view.DeleteBookmarks(lines);
    TextBlockEdit::Replace(view, block, kept, newLineOf);
    return text;
}

void HighlightCurrentWord(CTextEditView& view)
{
    CDocument* doc = view.GetDocument();
    if (doc == nullptr)
        return;
    const int indicator = CTextEditView::NextHighlightIndicator();
    const int existing = view.GetHighlightAt(view.GetCaret());
    if (existing != 0) {
        view.ClearHighlight(existing);
        if (existing != TextViewIds::IndicatorOccurrence)
            return;
    }
    for (const auto& [text, used] : doc->Highlights()) {
        if (used == indicator) {
            view.ClearHighlight(indicator);
            break;
        }
    }
    view.HighlightOccurrences(indicator, !view.Calls().SelectionEmpty());
}

void ClearAllHighlights(CTextEditView& view)
{
    for (int indicator = TextViewIds::IndicatorFirstSearch; indicator <= TextViewIds::IndicatorLastSearch; ++indicator)
        view.ClearIndicator(indicator, 2);
    if (CDocument* doc = view.GetDocument())
        doc->ClearHighlights(TextViewIds::IndicatorOccurrence);
}

} // namespace EditCommands

namespace {

using namespace CommandId;
using ViewLookup = std::function<CTextEditView*()>;

// The clipboard and undo commands in hex mode; a failing call says why.
int RunOnHex(Platform::HexControl& hex, CDocument* doc, int id)
{
    bool done = true;
    switch (id) {
    case Undo: done = hex.Undo(); break;
    case Redo: done = hex.Redo(); break;
    case Copy: done = hex.CBCopy(); break;
    case Cut: done = hex.CBCut(); break;
    case Paste:
        if (hex.GetInsertMode())
            hex.ClearSel();
        done = hex.CBPaste();
        break;
    case SelectAll:
        hex.SetSelStart(0);
        done = hex.SetSel(0, hex.GetFileLength());
        hex.viewport()->update();
        hex.verticalScrollBar()->setValue(hex.verticalScrollBar()->maximum());
        break;
    default: break;
    }
    if (!done) {
        // The document and its view can close while the box is open: nothing more is done then.
        const QPointer<Platform::HexControl> alive(&hex);
        const HeldDocument held(doc);
        ShowHexViewError(static_cast<int>(hex.GetLastError()));
        if (alive == nullptr || (held.Get() == nullptr && doc != nullptr))
            return 1;
    }
    if ((id == Undo || id == Redo) && doc != nullptr)
        doc->SetModified(hex.GetModifiedStatus());
    return 1;
}

// The clipboard and undo commands while the HTML preview shows: the page does what it can.
int RunOnPreview(CMyWebView& preview, int id)
{
    using Action = IPreviewBrowser::PageAction;
    static constexpr std::pair<int, Action> kPageActions[] = {
        {Undo, Action::Undo}, {Redo, Action::Redo},   {Copy, Action::Copy},
        {Cut, Action::Cut},   {Paste, Action::Paste}, {SelectAll, Action::SelectAll},
    };
    for (const auto& [command, action] : kPageActions) {
        if (command == id)
            preview.TriggerPageAction(action);
    }
    return 1;
}

// Registers a handler that runs on the view the lookup finds, or does nothing without one.
class EditRegistrar {
public:
    EditRegistrar(CommandRouter& router, const CommandViews& views, std::function<CMyWebView*()> activePreview)
        : m_router(router), m_views(views), m_activePreview(std::move(activePreview))
    {
    }

    // With hexFirst, a hex view of the active document, or else its shown preview, takes the command instead.
    void On(int id, ViewLookup lookup, std::function<int(CTextEditView&)> handler, bool hexFirst = false)
    {
        m_router.SetTarget(id, CommandRouter::Target::DocumentView);
        m_router.SetHandler(id, [views = m_views, preview = m_activePreview, hexFirst, lookup = std::move(lookup),
                                 handler = std::move(handler)](int routed) {
            if (Platform::HexControl* hex = hexFirst ? views.ActiveHex() : nullptr)
                return RunOnHex(*hex, views.activeDocument ? views.activeDocument() : nullptr, routed);
            if (CMyWebView* shown = hexFirst && preview ? preview() : nullptr)
                return RunOnPreview(*shown, routed);
            CTextEditView* view = lookup ? lookup() : nullptr;
            return view != nullptr ? handler(*view) : 1;
        });
    }
    void Send(int id, const ViewLookup& lookup, ScintillaCalls::Command command, bool hexFirst = false)
    {
        On(
            id, lookup,
            [command](CTextEditView& view) {
                (view.Calls().*command)();
                return 1;
            },
            hexFirst);
    }
    // A command on the text view with the keyboard focus (the command target).
    void OnFocused(int id, std::function<int(CTextEditView&)> handler, bool hexFirst = false)
    {
        On(id, m_views.commandTarget, std::move(handler), hexFirst);
        m_router.SetTarget(id, CommandRouter::Target::FocusedText);
    }
    void SendFocused(int id, ScintillaCalls::Command command, bool hexFirst = false)
    {
        Send(id, m_views.commandTarget, command, hexFirst);
        m_router.SetTarget(id, CommandRouter::Target::FocusedText);
    }
    ViewLookup Active() const { return m_views.activeText; }

private:
    CommandRouter& m_router;
    CommandViews m_views;
    std::function<CMyWebView*()> m_activePreview;
};

// A read-only text: says why a command that would change it does nothing, before it touches anything (the
// lines a command would take keep their bookmarks). Scintilla says it only once a change was tried.
bool SaysReadOnly(CTextEditView& view)
{
    CDocument* doc = view.GetDocument();
    if (doc == nullptr || !view.Calls().ReadOnly())
        return false;
    ShowMessageText(MessageInformation, doc->ReadOnlyNotice());
    return true;
}

void SelectCaretLine(CTextEditView& view)
{
    // The file's line: every piece of it in a text broken for reading.
    const sptr_t caretLine = view.GetCurrentLine();
    view.Calls().SetSelectionStart(view.PositionFromLine(view.FirstPieceOf(caretLine)));
    view.Calls().SetSelectionEnd(view.LineEndPosition(view.LastPieceOf(caretLine)));
}

} // namespace

void RegisterEditCommands(CommandRouter& router, const CommandViews& views,
                                      std::function<CMyWebView*()> activePreview)
{
    EditRegistrar r(router, views, std::move(activePreview));
    const ViewLookup active = r.Active();

    r.OnFocused(Undo, [](CTextEditView& view) {
        view.Calls().Undo();
        Services::ChangeBar().OnUndo(&view);
        view.RestoreSelection();
        return 1;
    }, true);
    r.OnFocused(Redo, [](CTextEditView& view) {
        view.Calls().Redo();
        Services::ChangeBar().OnRedo(&view);
        return 1;
    }, true);
    r.SendFocused(Copy, &ScintillaCalls::Copy, true);
    // Scintilla's Cut tries nothing on a read-only text, so it would not say why nothing happened.
    r.OnFocused(Cut, [](CTextEditView& view) {
        if (view.Calls().SelectionEmpty() || !SaysReadOnly(view))
            view.Calls().Cut();
        return 1;
    }, true);
    r.OnFocused(Paste, EditCommands::PasteReindented, true);
    r.SendFocused(SelectAll, &ScintillaCalls::SelectAll, true);
    r.OnFocused(OutputClearAll, [](CTextEditView& view) {
        const bool readOnly = view.Calls().ReadOnly();
        view.Calls().SetReadOnly(false);
        view.Calls().ClearAll();
        view.Calls().SetReadOnly(readOnly);
        return 1;
    });

    // Caret, selection and line commands act where the keyboard is, as the clipboard's do: End pressed in a
    // panel's text moves that caret, not the document's.
    r.OnFocused(SelectWord, [](CTextEditView& view) {
        view.SelectWordAtCaret();
        return 1;
    });
    r.OnFocused(SelectLine, [](CTextEditView& view) {
        SelectCaretLine(view);
        return 1;
    });
    r.OnFocused(DeleteWord, [](CTextEditView& view) {
        if (view.SelectWordAtCaret())
            view.Calls().DeleteBack();
        return 1;
    });
    constexpr std::pair<int, ScintillaCalls::Command> kCommands[] = {
        {SelectToLineEnd, &ScintillaCalls::LineEndExtend},
        {SelectToLineStart, &ScintillaCalls::HomeExtend},
        {SelectToDocumentEnd, &ScintillaCalls::DocumentEndExtend},
        {SelectToDocumentStart, &ScintillaCalls::DocumentStartExtend},
        {DeleteLine, &ScintillaCalls::LineDelete},
        {DeleteToWordStart, &ScintillaCalls::DelWordLeft},
        {DeleteToWordEnd, &ScintillaCalls::DelWordRight},
        {DeleteToLineStart, &ScintillaCalls::DelLineLeft},
        {DeleteToLineEnd, &ScintillaCalls::DelLineRight},
        {GoWordStart, &ScintillaCalls::WordPartLeft},
        {GoWordEnd, &ScintillaCalls::WordPartRight},
        {GoLineStart, &ScintillaCalls::Home},
        {GoLineEnd, &ScintillaCalls::LineEnd},
        {GoPreviousWord, &ScintillaCalls::WordLeft},
        {GoNextWord, &ScintillaCalls::WordRight},
        {GoPreviousParagraph, &ScintillaCalls::ParaUp},
        {GoNextParagraph, &ScintillaCalls::ParaDown},
        {GoDocumentStart, &ScintillaCalls::DocumentStart},
        {GoDocumentEnd, &ScintillaCalls::DocumentEnd},
        {CutLine, &ScintillaCalls::LineCut},
        {CopyLine, &ScintillaCalls::LineCopy},
        {DuplicateLine, &ScintillaCalls::LineDuplicate},
        {MoveLineUp, &ScintillaCalls::LineTranspose},
    };
    for (const auto& [id, command] : kCommands)
        r.SendFocused(id, command);
    // Commands that rewrite many lines build the new text once and keep each line's bookmarks.
    constexpr std::pair<int, void (*)(CTextEditView&)> kLineRewrites[] = {
        {IncreaseLineIndent, [](CTextEditView& view) { BlockCommands::IndentLines(view, true); }},
        {DecreaseLineIndent, [](CTextEditView& view) { BlockCommands::IndentLines(view, false); }},
        {Uppercase, [](CTextEditView& view) { BlockCommands::ChangeCase(view, true); }},
        {Lowercase, [](CTextEditView& view) { BlockCommands::ChangeCase(view, false); }},
        {JoinLines, BlockCommands::JoinLines},
    };
    for (const auto& [id, rewrite] : kLineRewrites) {
        r.OnFocused(id, [rewrite](CTextEditView& view) {
            rewrite(view);
            return 1;
        });
    }
    // The completion list moves its selection with the line keys while it shows.
    r.On(NextCandidate, active, [](CTextEditView& view) {
        if (view.Calls().AutoCActive())
            view.Calls().LineDown();
        return 1;
    });
    r.On(PreviousCandidate, active, [](CTextEditView& view) {
        if (view.Calls().AutoCActive())
            view.Calls().LineUp();
        return 1;
    });
    r.On(ShowCallTip, active, [](CTextEditView& view) {
        Services::TypingAids().ShowCallTip(&view, view.GetCaret(), false);
        return 1;
    });

    r.On(ToggleBookmark, active, [](CTextEditView& view) {
        view.ToggleMarker(-1, TextViewIds::MarkerBookmark);
        return 1;
    });
    r.On(NextBookmark, active, [](CTextEditView& view) {
        view.GotoNextMarker(true, TextViewIds::MarkerBookmark);
        return 1;
    });
    r.On(PreviousBookmark, active, [](CTextEditView& view) {
        view.GotoNextMarker(false, TextViewIds::MarkerBookmark);
        return 1;
    });
    r.On(ClearAllBookmarks, active, [](CTextEditView& view) {
        view.DeleteAllMarkers(TextViewIds::MarkerBookmark);
        return 1;
    });
    r.On(ReverseBookmark, active, [](CTextEditView& view) {
        view.InvertBookmarks();
        return 1;
    });
    const auto utf8 = [](CTextEditView& view) { return view.Calls().CodePage() == QsciScintillaBase::SC_CP_UTF8; };
    r.On(CopyBookmarkedLines, active, [utf8](CTextEditView& view) {
        SetClipboardFileText(EditCommands::TakeBookmarkedLines(view, false), utf8(view));
        return 1;
    });
    r.On(CutBookmarkedLines, active, [utf8](CTextEditView& view) {
        if (!SaysReadOnly(view))
            SetClipboardFileText(EditCommands::TakeBookmarkedLines(view, true), utf8(view));
        return 1;
    });
    r.On(DeleteBookmarkedLines, active, [](CTextEditView& view) {
        if (!SaysReadOnly(view))
            EditCommands::TakeBookmarkedLines(view, true);
        return 1;
    });

    r.On(HighlightCurrentWord, active, [](CTextEditView& view) {
        EditCommands::HighlightCurrentWord(view);
        return 1;
    });
    r.On(ClearAllHighlights, active, [](CTextEditView& view) {
        EditCommands::ClearAllHighlights(view);
        return 1;
    });
    r.On(LineMarker, active, [](CTextEditView& view) {
        CDocument* doc = view.GetDocument();
        if (doc == nullptr)
            return 1;
        doc->SetLineMarkersOn(!doc->IsLineMarkersOn());
        // The view marks the lines itself while the flag is on, from now: not only at the next caret move.
        if (doc->IsLineMarkersOn()) {
            view.RefreshLineMarkers();
        } else {
            const unsigned mask = CTextEditView::LineMarkerMask();
            for (int marker = 0; marker < 32; ++marker) {
                if ((mask & (1u << marker)) != 0)
                    view.DeleteAllMarkers(marker);
            }
            view.ShowTranslucentMarkers(0);
        }
        return 1;
    });
}
