// The editing window of a document: one Scintilla view with the program's margins, markers and indicators.
#pragma once

#include "core/textview/EditView.h"
#include "core/search/RegexMatcher.h"
#include "core/search/ViewFinder.h"
#include "core/settings/SettingsChanged.h"
#include "core/textview/ModificationRelay.h"
#include "core/textview/ScintillaCalls.h"
#include "core/types/ScintillaNotification.h"

#include <Qsci/qsciscintillabase.h>
#include <QRect>
#include <QString>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ItemStyle;
struct TextViewSettings;
class LexerInfo;
struct TextViewMenuItem;

// Fixed Scintilla resources of every text view.
namespace TextViewIds {
enum Margin { MarginBookmark = 0, MarginLineNumber = 1, MarginFold = 2, MarginChangeBar = 3, MarginLineBackgrounds = 4 };
enum Marker {
    MarkerFindHeader = 19, MarkerFindCollapsed = 20, MarkerFindExpanded = 21,
    MarkerChangeSaved = 22, MarkerChangeUnsaved = 23, MarkerBookmark = 24,
};
enum Indicator {
    IndicatorMatchingTag = 9, IndicatorHyperlink = 10, IndicatorFirstSearch = 11, IndicatorLastSearch = 20,
    IndicatorOccurrence = 21, IndicatorSpelling = 22, IndicatorColour = 23,
};
} // namespace TextViewIds

// Search options of one marking pass (match case, whole word, regular expression).
struct MarkOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool regExp = false;
    int ScintillaFlags() const;
};

class CTextEditView : public QsciScintillaBase, public CEditView {
    Q_OBJECT

public:
    explicit CTextEditView(QWidget* parent = nullptr);
    ~CTextEditView() override;
    // The caret's blink: a timer of Scintilla's own that changes nothing else.
    static bool IsCaretBlink(QObject* receiver, QEvent* event);
    // The property (true) of a widget that puts clips into the active text view, such as the Text Clips panel:
    // the focus going there leaves a clip's fields live, so that the clip it puts in goes into the field.
    static constexpr const char* kGivesClips = "quilldexGivesClips";

    // Makes the view usable: runs the attach step (configuration, theme, editor options).
    void Create(QWidget* parent = nullptr);
    bool IsWindow() const override { return m_created; }

    // The one door to Scintilla (Calls() names each message): direct on the view's thread, queued from others.
    sptr_t SendEditor(unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0);
    template <typename T>
    sptr_t SendEditor(unsigned int message, uptr_t wParam, const T* pointer)
    {
        return SendEditor(message, wParam, reinterpret_cast<sptr_t>(pointer));
    }
    // The same for a worker that holds a view which may be gone by now: 0 then.
    static sptr_t SendEditorTo(CTextEditView* view, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0);
    // The selection replaced by the bytes, with their length, through the same door (ScintillaCalls::ReplaceSel).
    static void ReplaceSelectionOf(CTextEditView* view, TextBytes text);
    // The typed calls on this view, through the same door.
    ScintillaCalls Calls() { return ScintillaCalls(this); }
    // The messages that went through the door to this view (tests bound what a step costs).
    unsigned long long SentMessages() const { return m_sentMessages; }
    // Where the view's insertions and deletions reach its listeners (quietly inside QuietModifications).
    ModificationRelay& Modifications() { return m_modifications; }
    void FetchDirectAccess() {}
    // The view's own finder, made by the find engine on first use; it goes with the view.
    IViewFinder* GetFinder() const { return m_finder.get(); }
    void SetFinder(std::unique_ptr<IViewFinder> finder) { m_finder = std::move(finder); }

    // The document's side (TextEditViewDocument.cpp).
    // Shows the freshly loaded document as the text view of its split view (0 or 1): registers with it,
    // takes its Scintilla document, and starts undo from the loaded text, which counts as saved.
    void AttachDocument(CDocument& doc, int splitIndex = 0);
    // Shows a document another view already shows (a split): its text, undo history and save point stay.
    void ShareDocument(CDocument& doc, int splitIndex);
    void OnLexerChanged(LexerInfo* lexer) override;
    void OnReadOnlyChanged(bool readOnly) override;
    void OnEolModeChanged(int mode, bool convert) override;
    void OnTextReleased() override;
    void OnSaved() override;
    void SaveViewState(ViewState& state) override;
    void RestoreViewState(const ViewState& state, bool withSelection) override;

    // Configuration (TextEditView.cpp).
    virtual void ApplyEditorOptions();
    void SetupMargins();
    void SetupIndicators();
    void ClearDefaultKeys();
    // A key whose Scintilla binding ClearDefaultKeys removed: the program's shortcuts take it.
    static bool IsClearedKey(int qtKey, Qt::KeyboardModifiers modifiers);
    void ApplyViewOptions();
    // From now on the view takes every SettingsChanged; asking twice still takes each one once.
    void FollowSettingsChanges();
    // A text-view change applies the view options again; a style change the language and theme.
    virtual void OnSettingsChanged(SettingsSections sections);
    void ShowMargin(int margin, bool shown);
    void UpdateLineNumberWidth();
    void SetCaretLine(bool shown, int colour);
    void RegisterListImages();
    bool RegisterListImage(int type, const QString& resourcePath);
    bool RegisterListImageFromFile(int type, const QString& path);
    void DefineMarker(int marker, int symbol, int fore, int back);

    // Themes and languages (TextEditViewTheme.cpp).
    void ResetDefaultStyle();
    void ApplyStyle(const ItemStyle& style);
    void ApplyTheme();
    void ApplyIndicatorStyle(const ItemStyle& style);
    // The "TextEditor" items from 400 up: call tips, selection, caret, edge, fold margin and bookmarks.
    void ApplyEditorColours(const ItemStyle& item);
    void ApplyLineMarkerStyles();
    void ApplyFoldMarkerStyle(int fore, int back);
    void ApplyLanguage(LexerInfo* lexer);
    void ApplyLanguageSettings(LexerInfo* lexer);
    void ApplyLexerProperties(LexerInfo* lexer);
    void ApplyLanguageStyles(LexerInfo* lexer);
    void ApplyKeywords(LexerInfo* lexer);
    void ApplyTabSettings(LexerInfo* lexer);
    void SetLexerId(int lexerId);
    // The fold margin highlights the caret's fold block only under a lexer that folds.
    void HighlightFoldBlockIfFolded();
    void SetProperty(const QString& name, const QString& value);
    QString GetProperty(const QString& name);
    void FoldToLevel(int level);
    void ToggleCurrentFold();
    void Recolourise();

    // Text access (TextEditViewOperations.cpp). Positions are bytes of the UTF-8 document.
    QString GetTextRange(sptr_t start, sptr_t end, int maxChars = -1);
    QByteArray GetTextRangeA(sptr_t start, sptr_t end) override;
    void InsertText(sptr_t position, const QString& text);
    sptr_t AddText(const QString& text);
    sptr_t AppendTextA(const QByteArray& text);
    sptr_t AppendText(const QString& text);
    // The selection replaced by bytes, the caret after them, as Scintilla's ReplaceSel does; one plain selection
    // is written as a target replacement and the caret moved through the view's door, so that a line the text
    // makes longer than the reading limit is never laid out whole by the scroll to the caret
    // (TextEditViewPaste.cpp).
    void ReplaceSelection(QByteArrayView bytes);
    // The file's own text of each selection, in the selections' order.
    std::vector<QByteArray> SelectionFileTexts();
    // Each selection replaced by its own text (texts[i] for selection i) in one undo action; a caret past its
    // line's end first takes the spaces that reach it when asked. Every selection is then a caret after its text,
    // the main one still the main one.
    void ReplaceEachSelection(const std::vector<QByteArray>& texts, bool reachVirtualSpace);
    // Scintilla's Paste of the clipboard (its line ends made the document's), its text whole with its length
    // (a NUL cuts nothing): plain text over one selection written by ReplaceSelection, a rectangle row by row
    // into its lines, text over several selections as the multi-paste setting says (PasteIntoSelections).
    void PasteClipboard();
    // A middle click's paste of the X11 primary selection at point (viewport coordinates), its stream text
    // written as PasteClipboard writes; false when there is none to take this way (no primary selection, a
    // rectangle), for Scintilla's own handling of the click.
    bool PastePrimarySelectionAt(const QPoint& point);
    // A drop of a mime object's text at point (viewport coordinates), as Scintilla drops text: a stream goes in
    // selected with the caret after it, a rectangle row by row with the caret at its top left. source is the
    // view the drag started in (null for another program); a move takes the dragged text away from it here, in
    // the same undo action when both show this document, and a drop onto the dragged text only puts the caret
    // there. False when nothing can be dropped here (a read-only document, no text).
    bool DropText(const QMimeData& dropped, const QPoint& point, bool move, CTextEditView* source);
    QByteArray GetLineA(sptr_t line, bool withEol = false);
    QString GetLineText(sptr_t line, bool withEol = false);
    QString GetEolString();
    // Shorthands of the typed calls that the view's own code and the CEditView interface use.
    sptr_t GetLength() override { return Calls().Length(); }
    sptr_t GetLineCount() { return Calls().LineCount(); }
    sptr_t GetCaret() { return Calls().CurrentPos(); }
    sptr_t GetAnchor() { return Calls().Anchor(); }
    sptr_t LineFromPosition(sptr_t position) override { return Calls().LineFromPosition(position); }
    sptr_t PositionFromLine(sptr_t line) { return Calls().PositionFromLine(line); }
    sptr_t LineEndPosition(sptr_t line) { return Calls().LineEndPosition(line); }
    void SetSel(sptr_t anchor, sptr_t caret) { Calls().SetSel(anchor, caret); }
    void GotoPos(sptr_t position) { Calls().GotoPos(position); }
    void BeginUndoAction() { Calls().BeginUndoAction(); }
    void EndUndoAction() { Calls().EndUndoAction(); }
    void SetText(const QString& text);
    QString GetText();

    // The file's own text and lines (TextEditViewFileText.cpp). A document broken for reading shows line
    // feeds the file does not hold (ReadingBreaks.h); whatever hands the text out or names a line takes it
    // from here, and gets the view's text where nothing was added.
    QByteArray FileTextRange(sptr_t start, sptr_t end);
    QByteArray FileText() { return FileTextRange(0, GetLength()); }
    // The same range as Scintilla styled it, each byte followed by its style byte.
    QByteArray FileStyledTextRange(sptr_t start, sptr_t end);
    // The file's byte offset of a position of the view, and back.
    sptr_t FileOffsetOf(sptr_t position);
    sptr_t PositionOfFileOffset(sptr_t offset);
    // The view a search of this one reads (TextEditViewFileSearch.cpp): this view, or for a text broken for
    // reading an unseen view holding the file's own text, so that a match may run across the end of a piece
    // and none is made of an added line feed. Its positions are the file's offsets (FileOffsetOf). Made on
    // first use and kept until the text is broken anew; its word characters are this view's.
    CTextEditView& SearchedView();
    // A match [start, end) found in SearchedView(), as a range of this view: it holds the line feeds added
    // among its bytes, and none at its ends.
    void ViewRangeOfSearched(sptr_t& start, sptr_t& end);
    // The line of the file, counted from 0, that a line of the view shows part of.
    sptr_t FileLineOf(sptr_t viewLine);
    // The column of a position in its line of the file: the pieces of the line before the position's
    // view line count their bytes.
    sptr_t FileColumnOf(sptr_t position);
    // The position of a column of the file's line that starts on a line of the view: columns past the
    // line's first piece count bytes.
    sptr_t PositionOfFileColumn(sptr_t viewLine, sptr_t column);
    // The first line of the view that shows a line of the file.
    sptr_t ViewLineOfFileLine(sptr_t fileLine);
    // The first and the last line of the view that show the file's line a line of the view is a piece of:
    // the line itself where nothing was added.
    sptr_t FirstPieceOf(sptr_t viewLine);
    sptr_t LastPieceOf(sptr_t viewLine);
    // Whether a line of the view starts a line of the file (not a piece after the first of a long line).
    bool StartsFileLine(sptr_t viewLine);
    // The number of lines of the file.
    sptr_t FileLineCount() { return FileLineOf(GetLineCount() - 1) + 1; }
    // A line of the file, counted from 0, with its line end.
    QByteArray FileLine(sptr_t fileLine);
    // The file's line that a line of the view shows part of, from that line of the view on and without its
    // line end: at most maxChars characters.
    QString FileLineTextFrom(sptr_t viewLine, int maxChars);
    // The line-number margin numbers the file's lines beside the view lines that start them, before each
    // paint of a text broken for reading; other texts keep Scintilla's own numbers.
    void NumberFileLines();

    // Positions, words, lines and selection.
    void GetSelection(sptr_t& start, sptr_t& end);
    void SaveSelection();
    void RestoreSelection();
    // The word around a position: in a text broken for reading the file's word, across an added line feed.
    void GetWordRange(sptr_t position, sptr_t& start, sptr_t& end);
    QString GetWordAt(sptr_t position, int maxChars = -1);
    QString GetWordAtCaret(int maxChars = -1);
    QString GetSelOrWordText(bool wordWhenEmpty, int maxChars = -1);
    bool SelectWordAt(sptr_t position);
    bool SelectWordAtCaret();
    sptr_t GetCurrentLine();
    sptr_t GetCaretColumn();
    sptr_t LineLength(sptr_t line);
    sptr_t LineLengthNoEol(sptr_t line);
    int GetSelectedLineCount();
    void GetVisibleRange(sptr_t& start, sptr_t& end);
    void EnsureLineVisibleCentered(sptr_t line);
    // Before a jump: unfolds the line and scrolls so that it shows with lines below it. A line off
    // screen or among the screen's last lines comes to the middle; any other line does not move.
    void ShowLineWithContext(sptr_t line);
    // A jump to the line's start, shown with context.
    void GoToLineWithContext(sptr_t line);

    // Target search and replace.
    sptr_t SearchInTarget(const QString& text, sptr_t start, sptr_t end);
    sptr_t ReplaceTarget(const QString& text, sptr_t start = -1, sptr_t end = -1);
    sptr_t ReplaceTargetRE(const QString& text, sptr_t start = -1, sptr_t end = -1);

    // Line editing.
    void SetLineIndent(sptr_t line, int indentation);
    void TrimTrailingSpaces(sptr_t line);
    void InsertAtLineEnds(const QString& text);
    void DeleteLine(sptr_t line);

    // Markers and bookmarks (TextEditViewMarkers.cpp); line -1 is the caret line where noted.
    bool HasMarker(sptr_t line, int marker);
    void AddMarker(sptr_t line, int marker);
    // AddMarker on each of the lines, in order; the watchers of marker changes hear of them once, at the end,
    // and bookmarks go to the bookmark table at once: the caller tells the bookmark list.
    void AddMarkers(const std::vector<sptr_t>& lines, int marker);
    // Tells the bookmark list that the document's bookmarks changed, after AddMarkers or bookmarks put back.
    void AnnounceBookmarks();
    // Leaves bookmarks on exactly the given lines of [first, last] (ascending), one each, and tells the
    // bookmark list once when anything changed.
    void SetBookmarksOfLines(sptr_t first, sptr_t last, const std::vector<sptr_t>& lines);
    void DeleteMarker(sptr_t line, int marker, bool all);
    // Every bookmark of the lines, given in rising order; the bookmark count and list follow once.
    void DeleteBookmarks(const std::vector<sptr_t>& lines);
    void DeleteAllMarkers(int marker);
    void ToggleMarker(sptr_t line, int marker);
    void InvertBookmarks();
    void GotoNextMarker(bool forward, int marker);

    // Brackets and indicators.
    void FindMatchingBrace(sptr_t& bracket, sptr_t& match, sptr_t position = 0);
    bool HighlightMatchingBrace();
    void SelectBlock();
    void ClearIndicator(int indicator, int scope);
    bool HasIndicatorAt(sptr_t position, int indicator);
    void FillIndicator(int indicator, sptr_t start, sptr_t length);

    // Marking and searching over a range (TextEditViewHighlights.cpp).
    // Marks every match in [start, end) with the indicator, or, with wholeLine, adds the marker to each
    // matching line that carries none of the markers in skipMask; returns the count.
    int MarkAll(const QString& text, const MarkOptions& options, int indicator, sptr_t start, sptr_t end);
    int MarkLines(const QString& text, const MarkOptions& options, int marker, unsigned skipMask, sptr_t start,
                  sptr_t end);
    // First match in [start, end); -1 when none. The match's end goes to matchEnd.
    sptr_t SearchRange(const QString& text, const MarkOptions& options, sptr_t start, sptr_t end,
                       sptr_t* matchEnd = nullptr);
    // A regular-expression search through the program's matcher (backward when from > to), with the
    // target set to the match; false when the pattern is left to Scintilla's own engine (an invalid one).
    // The text keeps the searched bytes for replacements.
    bool RegexSearch(const QByteArray& pattern, bool matchCase, sptr_t from, sptr_t to, RegexMatcher::Match& match,
                     RegexMatcher::Text& text);

    // Highlights, hyperlinks, colour preview and line markers.
    void HighlightOccurrences(int indicator, bool fromSelection);
    void ClearHighlight(int indicator);
    int GetHighlightAt(sptr_t position);
    virtual void RefreshIndicators();
    void ClearStaleIndicators(sptr_t start, sptr_t end);
    void MarkHyperlinks();
    QString GetHyperlinkText(sptr_t position, int maxChars = 259);
    bool OpenHyperlink(const SCNotification& scn);
    bool PreviewColourAt(sptr_t position);
    // The markers of the settings' line-marker entries, as a bit set.
    static unsigned LineMarkerMask();
    void ApplyLineMarkers(sptr_t start, sptr_t end);
    // Marks and unmarks the lines shown; true when a line's markers changed.
    bool RefreshLineMarkers();
    // Scintilla draws a translucent background (or underline) marker on its line only when some margin's
    // mask holds the marker's number (an opaque one is drawn either way), and while one does it repaints
    // more of the view at every marker change, the change bar's at each key too. So the hidden margin holds
    // the markers only while they are in use: the line markers while Line Marker is on.
    void ShowTranslucentMarkers(unsigned markers);
    // The indicator that the next search or "Highlight It" takes (11 to 20 in rotation).
    static int NextHighlightIndicator();

    // Notifications and window messages (TextEditViewNotify.cpp).
    virtual sptr_t OnNotifyReflect(SCNotification& scn);
    virtual void ShowContextMenu(const QPoint& globalPos);
    virtual sptr_t OnUpdateUI();
    virtual sptr_t OnDoubleClick();
    virtual sptr_t OnIndicatorClick(const SCNotification& scn);
    virtual sptr_t OnMarginClick(const SCNotification& scn);
    sptr_t OnModified(const SCNotification& scn);
    // Moves the last clip's range with a change of the text; ends snippet mode when the change is an Undo or
    // Redo or takes the whole clip.
    void FollowSnippetRange(const SCNotification& scn);
    // Enter at several carets: a line end in place of each selection, a caret after each; false (and nothing
    // done) with one selection, a read-only document or a completion list shown, where Scintilla's own new
    // line serves.
    bool NewLineAtEveryCaret();
    // While recording: the Escapes that close the list and the call tip shown now and, when endsClip, end the
    // clip's fields, as the focus leaving the view or a click in its text does without a key.
    void RecordModesEnded(bool endsClip);
    // The clip's fields stay live while the focus is in a widget that puts clips into the text; they end (as
    // the focus leaving does) once it goes on from there to anything but this view.
    void KeepFieldsWhileFocusGivesClips();
    sptr_t OnPainted();
    sptr_t OnDwellStart(sptr_t position);
    sptr_t OnDwellEnd();
    void ShowContextButtons(sptr_t position);
    void HideContextButtons();
    std::vector<TextViewMenuItem> BuildContextMenuItems() const;

    // Snippet state (typing aids).
    bool m_snippetMode = false;
    sptr_t m_snippetStart = -1;
    sptr_t m_snippetEnd = -1;
    // The clips a clip was put into (in one of their fields), innermost last: when Tab finds no further field
    // of the clip in hand, it goes on in the one around it. Meaningful only in snippet mode.
    std::vector<std::pair<sptr_t, sptr_t>> m_outerSnippets;
    // Watches the focus while it is in a widget that puts clips in (see KeepFieldsWhileFocusGivesClips).
    QMetaObject::Connection m_clipGiverWatch;
    // Bookmarked lines that the deletion under way joins into one.
    int m_bookmarksJoining = 0;
    bool m_typing = false;        // inside a key press or an input method's text
    bool m_readOnlySaid = false;  // the read-only notice was shown in this turn of the event loop
    int m_callTipHighlightEnd = -1;
    QString m_callTipText;
    // Where the last completion list was closed or chosen (shared by every view).
    static sptr_t s_completionPosition;

protected:
    // The attach step, run once by Create.
    virtual void OnAttach();

    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
private:
    // The text as one key gives it: the typing aids see the key, then each character.
    void TypeKey(const QString& text);
    // Whether typed characters may go in together now: one empty selection, nothing shown that takes them.
    bool TypesRunsNow();
    // Characters no aid acts on, typed as one replacement (typing over what follows in overtype).
    void TypeRun(QStringView run);
public:
    // Types the text as the keyboard does, one character at a time (a recorded typed step): into every
    // selection, with the typing aids. The characters on which no aid acts go in together as one replacement.
    void TypeText(const QString& text);
    // The key a recorded key step stands for (key 0 for a message that is none), and its press through the
    // view's own key handling, as the keyboard gives it; false for a message that is no key step.
    struct PressedKey {
        int key = 0;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    static PressedKey KeyOfStep(int message);
    bool PressKey(int message);
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Dragged files are not text for the view: they go on to the window, which opens them. Dropped text goes
    // in through DropText.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The text of a mime object for this document, with its length, and whether it is a rectangle: the bytes a
    // view of the program handed out as they were (NULs and bytes that are not UTF-8 included), else the plain
    // text. Every road that takes text from a mime object (paste, middle click, drop, and Scintilla's own
    // handling) reads it here (TextEditViewPaste.cpp).
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    void paintEvent(QPaintEvent* event) override;
    // Copy, Cut, Copy Line and a drag hand out the file's own text.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray FileTextOfCopy(const QByteArray& text, bool rectangular);

    void OnMouseMove(Qt::KeyboardModifiers modifiers, const QPoint& point);
    void OnRButtonUp(Qt::KeyboardModifiers modifiers);

    // The settings the view reads at the moment of use (the defaults before the settings exist).
    static const TextViewSettings& ViewSettings();
    static QByteArray WordChars();
    static bool ShowContextButton();
    static MarkOptions InstantHighlightOptions();
    // An item of a theme's style list ("TextEditor", "InstantHighlight", "LineMarker"), or null.
    static const ItemStyle* FindThemeItem(const QString& list, int id);
    static constexpr int kCaretLineItem = 427;
    bool ShowLastFoldLine() const;

private:
    // Every message goes through SendEditor: no caller reaches Scintilla past the door.
    using QsciScintillaBase::SendScintilla;
    // Lines on screen; for a view not sized yet, the active text view's.
    sptr_t LinesOnScreenOrActive();
    // Calls onMatch for every match in [start, end), which returns where the search goes on; the count.
    int ForEachMatch(const QString& text, const MarkOptions& options, sptr_t start, sptr_t end,
                     const std::function<sptr_t(sptr_t found, sptr_t matchEnd)>& onMatch);
    void ConnectNotifications();
    // A step for the macro being recorded: a typed text marked as typed, Enter as its key command.
    void RecordStep(const SCNotification& scn);
    // Whether a message sent now is a step of the recording: what the program sends while a key is typed
    // comes again when the recorded key is played.
    bool RecordsSentSteps() const { return m_recordingSteps && !(m_typing && m_sendDepth > 0); }
    // Says that the document is read-only when a key or a command tried to change its text.
    void OnModifyAttemptReadOnly();
    void Dispatch(SCNotification& scn);
    // Highlight indicators (11 to 21) whose runs in the range have text that is no longer highlighted.
    bool IsStaleRun(int indicator, sptr_t start, sptr_t end);
    // Styles the lines of a change before the view is painted (a queued call, once for many changes).
    void StyleBeforePaint(sptr_t changeEnd);
    void StyleChangedLines();
    // A change that made a line longer than the reading limit (TextEditViewLongLines.cpp): the document's
    // long lines get broken for reading once the change is over, as a file with such a line opens.
    void CheckLineLengths(const SCNotification& scn);
    // tellAfter: the box that tells of it is shown once the calls under way have returned (keys are being
    // handed to the view: a box in their midst would take the window's keyboard from the ones after it).
    void BreakLongLinesForReading(bool tellAfter = false);
    // Searches (TextEditViewSearchDoor.cpp): one with Scintilla's regular-expression engines runs the program's
    // bounded matcher in their place, whatever road asked for it.
    static bool IsSearchMessage(unsigned message);
    sptr_t SendSearch(unsigned message, uptr_t wParam, sptr_t lParam);
    // The lines of the view that hold a bookmark among the pieces of the file's line a line is a piece of.
    std::vector<sptr_t> BookmarkedPieces(sptr_t line);
    // Deletes every copy of the bookmark on the line (deleted lines gather theirs on the line they join), the
    // document's count following, with one marker notice; returns how many went.
    int ClearBookmarkCopies(sptr_t line);
    // A deletion that joins lines gathers their markers on the line left. A line bookmark marks a line once:
    // before the deletion the bookmarked lines it joins are counted; after it the line keeps one copy of each
    // marker, the document's count and the bookmark table following, with one notice.
    void CountBookmarksJoining(const SCNotification& scn);
    void KeepOneBookmarkOnJoinedLine(sptr_t line);
    // ReplaceSelection's write of one plain selection, recording nothing.
    void WriteOverPlainSelection(QByteArrayView bytes);
    // Paste's clearing of the selections first, as Scintilla clears them: every one for a rectangle, for
    // pasting into each, or with typing into several selections on; else the main one alone, which stays the
    // only selection. Returns where the paste goes: the line and the column (past the line's end in virtual
    // space) of the rectangle's top left corner, or of the main selection's start.
    std::pair<sptr_t, sptr_t> ClearSelectionsForPaste(bool pasteIntoEach);
    // Paste of a rectangle (its line ends the document's, none at its end): each row into the next line at the
    // first row's column, a line too short padded with spaces, lines added at the end when the rectangle is
    // taller than the rest of the document; the caret at the rectangle's first row.
    void PasteRectangle(QByteArrayView text);
    // Paste of stream text over several selections or into virtual space: into each selection with the
    // multi-paste setting "each", else once at the main selection's start, the caret after it.
    void PasteIntoSelections(QByteArrayView text);
    // The door's checks and bookkeeping around one delivery to the view (SendEditorTo, ReplaceSelectionOf).
    template <class Deliver>
    static sptr_t Door(CTextEditView* target, unsigned int message, uptr_t wParam, sptr_t lParam,
                       const Deliver& deliver);
    // The match's start, -1 when none or when the matcher does not take the pattern (one log line).
    sptr_t OwnRegexSearch(const QByteArray& pattern, sptr_t flags, sptr_t from, sptr_t to);

    bool m_created = false;
    unsigned long long m_sentMessages = 0;
    // Where SCI_SEARCHNEXT and SCI_SEARCHPREV start (SCI_SEARCHANCHOR), and the last regular-expression
    // match with the bytes of its groups, for a replacement by pattern.
    sptr_t m_searchAnchor = 0;
    int m_sendDepth = 0; // messages of the program on their way through the door
    struct HeldMatch {
        QByteArray bytes;
        std::ptrdiff_t first = 0;
        RegexMatcher::Match match;
    } m_lastRegexMatch;
    bool m_listImagesRegistered = false;
    bool m_styleBeforePaintQueued = false;
    bool m_longLineBreakQueued = false;
    // Scintilla records this view's messages as macro steps (between SCI_STARTRECORD and SCI_STOPRECORD).
    bool m_recordingSteps = false;
    bool m_numbersFileLines = false;   // the line-number margin shows the file's numbers (NumberFileLines)
    sptr_t m_styleBeforePaintUpTo = 0;
    std::unique_ptr<IViewFinder> m_finder;
    std::unique_ptr<CTextEditView> m_fileTextView; // see SearchedView
    std::uint64_t m_fileTextSerial = 0;            // the breaking whose file text m_fileTextView holds
    ModificationRelay m_modifications{*this};
    sptr_t m_savedSelStart = 0;
    sptr_t m_savedSelEnd = 0;
    bool m_rightClickWithCtrl = false;
    QRect m_hoverRect;
};
