// Text view notifications and window events: the dispatch and the reactions that are not typing aids.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IContextButton.h"
#include "core/services/IChangeBar.h"
#include "core/services/ILocatorBar.h"
#include "core/services/IMacroRecorder.h"
#include "core/services/IMainFrame.h"
#include "core/services/INavigationHistory.h"
#include "core/services/ISpellChecker.h"
#include "core/services/ITagMatcher.h"
#include "core/services/ITypingAids.h"
#include "core/services/Services.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/InvisibleTextView.h"
#include "core/textview/UndoSteps.h"
#include "core/types/LineShift.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/IdleTimer.h"
#include "core/util/StringHelpers.h"
#include "core/settings/SettingsTextView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

sptr_t CTextEditView::s_completionPosition = 0;

namespace {

constexpr int kHoverHalfSize = 20;
constexpr int kButtonOffset = 15;

// The widget or one around it puts clips into the text view (CTextEditView::kGivesClips).
bool GivesClips(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->property(CTextEditView::kGivesClips).toBool())
            return true;
    }
    return false;
}

bool IsSnippetDocument(const CDocument* doc)
{
    return Services::Frame().IsSnippetDocument(doc);
}

} // namespace

void CTextEditView::ConnectNotifications()
{
    auto send = [this](unsigned int code, auto fill) {
        SCNotification scn;
        scn.nmhdr.hwndFrom = this;
        scn.nmhdr.code = code;
        fill(scn);
        Dispatch(scn);
    };
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this,
            [send](int ch) { send(SCN_CHARADDED_CODE, [ch](SCNotification& n) { n.ch = ch; }); });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this,
            [send] { send(SCN_SAVEPOINTREACHED_CODE, [](SCNotification&) {}); });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this,
            [send] { send(SCN_SAVEPOINTLEFT_CODE, [](SCNotification&) {}); });
    connect(this, &QsciScintillaBase::SCN_DOUBLECLICK, this, [send](int position, int line, int modifiers) {
        send(SCN_DOUBLECLICK_CODE, [=](SCNotification& n) {
            n.position = position;
            n.line = line;
            n.modifiers = modifiers;
        });
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this,
            [send](int updated) { send(SCN_UPDATEUI_CODE, [updated](SCNotification& n) { n.updated = updated; }); });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [send](int position, int type, const char* text, int length, int linesAdded, int line, int foldNow,
                   int foldPrev, int token, int annotationLines) {
                send(SCN_MODIFIED_CODE, [=](SCNotification& n) {
                    n.position = position;
                    n.modificationType = type;
                    n.text = text;
                    n.length = length;
                    n.linesAdded = linesAdded;
                    n.line = line;
                    n.foldLevelNow = foldNow;
                    n.foldLevelPrev = foldPrev;
                    n.token = token;
                    n.annotationLinesAdded = annotationLines;
                });
            });
    connect(this, &QsciScintillaBase::SCN_MACRORECORD, this, [send](unsigned int message, unsigned long w, void* l) {
        send(SCN_MACRORECORD_CODE, [=](SCNotification& n) {
            n.message = static_cast<int>(message);
            n.wParam = w;
            n.lParam = reinterpret_cast<sptr_t>(l);
        });
    });
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, [send](int position, int modifiers, int margin) {
        send(SCN_MARGINCLICK_CODE, [=](SCNotification& n) {
            n.position = position;
            n.modifiers = modifiers;
            n.margin = margin;
        });
    });
    connect(this, &QsciScintillaBase::SCN_MODIFYATTEMPTRO, this, [this] { OnModifyAttemptReadOnly(); });
    connect(this, &QsciScintillaBase::SCN_PAINTED, this, [send] { send(SCN_PAINTED_CODE, [](SCNotification&) {}); });
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, [send](int position, int x, int y) {
        send(SCN_DWELLSTART_CODE, [=](SCNotification& n) {
            n.position = position;
            n.x = x;
            n.y = y;
        });
    });
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [send](int position, int x, int y) {
        send(SCN_DWELLEND_CODE, [=](SCNotification& n) {
            n.position = position;
            n.x = x;
            n.y = y;
        });
    });
    connect(this, qOverload<const char*, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [send](const char* selection, int position, int ch, int method) {
                send(SCN_AUTOCSELECTION_CODE, [=](SCNotification& n) {
                    n.text = selection;
                    n.position = position;
                    n.ch = ch;
                    n.listCompletionMethod = method;
                });
            });
    connect(this, &QsciScintillaBase::SCN_INDICATORCLICK, this, [send](int position, int modifiers) {
        send(SCN_INDICATORCLICK_CODE, [=](SCNotification& n) {
            n.position = position;
            n.modifiers = modifiers;
        });
    });
    connect(this, &QsciScintillaBase::SCN_AUTOCCANCELLED, this,
            [send] { send(SCN_AUTOCCANCELLED_CODE, [](SCNotification&) {}); });
    connect(this, &QsciScintillaBase::SCN_AUTOCCHARDELETED, this,
            [send] { send(SCN_AUTOCCHARDELETED_CODE, [](SCNotification&) {}); });
}

bool CTextEditView::IsCaretBlink(QObject* receiver, QEvent* event)
{
    // Scintilla's other timers (scrolling while a drag holds still, the dwell) send notices when they change
    // something.
    return event->type() == QEvent::Timer && receiver->inherits("QsciScintillaQt");
}

void CTextEditView::Dispatch(SCNotification& scn)
{
    // A notice may come from inside the caret's timer, which alone wakes no idle pass; a paint is no work.
    if (scn.nmhdr.code != SCN_PAINTED_CODE)
        Platform::IdleTimer::NoteWork();
    m_modifications.BeforeNotification(scn);
    OnNotifyReflect(scn);
    m_modifications.AfterNotification(scn);
}

void CTextEditView::OnModifyAttemptReadOnly()
{
    CDocument* doc = GetDocument();
    if (doc == nullptr || m_readOnlySaid)
        return;
    // The private text of a panel (Output, Find Result) is called by the panel that shows it: the title of its
    // page (a tab of a group of panels), or of its docker.
    QString panelName;
    for (const QWidget* holder = parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
        if (!holder->windowTitle().isEmpty() || qobject_cast<const QDockWidget*>(holder) != nullptr) {
            panelName = holder->windowTitle();
            break;
        }
    }
    const QString notice = doc->ReadOnlyNotice(panelName);
    // A key typed says it in the status bar; a command says it once, however many changes it tried.
    if (m_typing) {
        Services::Frame().SetStatusText(0, notice.section(u'\n', 0, 0));
        return;
    }
    // Said once the change tried has returned: the attempt comes from inside the text control's own work, and
    // while the box is open a command can close the view that work goes on in.
    m_readOnlySaid = true;
    QTimer::singleShot(0, this, [this, notice] {
        m_readOnlySaid = false;
        ShowMessageText(MessageInformation, notice);
    });
}

sptr_t CTextEditView::OnNotifyReflect(SCNotification& scn)
{
    CDocument* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    switch (scn.nmhdr.code) {
    case SCN_CHARADDED_CODE:
        return Services::TypingAids().OnCharAdded(this, scn.ch);
    case SCN_SAVEPOINTREACHED_CODE:
        doc->SetModified(false);
        return 0;
    case SCN_SAVEPOINTLEFT_CODE:
        doc->SetModified(true);
        return 0;
    case SCN_DOUBLECLICK_CODE:
        return OnDoubleClick();
    case SCN_UPDATEUI_CODE:
        return OnUpdateUI();
    case SCN_MODIFIED_CODE:
        return OnModified(scn);
    case SCN_MACRORECORD_CODE:
        // What the program sends while a key is typed (the typing aids, a completion chosen) comes again when
        // the recorded key is played; Scintilla's own insertion of a typed character is played as typing.
        if (m_typing && m_sendDepth > 0)
            return 0;
        RecordStep(scn);
        LogA(0, "message: %d, wParam: %lu, lParam :%ld", scn.message, scn.wParam, scn.lParam);
        return 0;
    case SCN_MARGINCLICK_CODE:
        return OnMarginClick(scn);
    case SCN_PAINTED_CODE:
        return OnPainted();
    case SCN_DWELLSTART_CODE:
        return OnDwellStart(scn.position);
    case SCN_DWELLEND_CODE:
        return OnDwellEnd();
    case SCN_AUTOCSELECTION_CODE:
        return Services::TypingAids().OnAutoCompSelection(this, scn);
    case SCN_INDICATORCLICK_CODE:
        return OnIndicatorClick(scn);
    case SCN_AUTOCCANCELLED_CODE:
        s_completionPosition = GetCaret();
        return 0;
    case SCN_AUTOCCHARDELETED_CODE:
        Services::TypingAids().OnAutoCompCharDeleted(this);
        return 0;
    default:
        return 0;
    }
}

sptr_t CTextEditView::OnUpdateUI()
{
    CDocument* doc = GetDocument();
    ISpellChecker& spelling = Services::SpellChecker();
    spelling.CheckVisibleText(this, spelling.IsCheckingOn());
    HighlightMatchingBrace();
    Services::TagMatcher().Update(this);
    Services::NavigationHistory().Push(this);
    MarkHyperlinks();
    RefreshIndicators();
    // Scintilla asks for this while it paints, and a marker set then is not painted on the lines the paint
    // has drawn already: a line marked or unmarked here is painted again after it.
    if (doc != nullptr && doc->IsLineMarkersOn() && RefreshLineMarkers())
        viewport()->update();
    Services::LocatorBar().Repaint();
    return 1;
}

sptr_t CTextEditView::OnDoubleClick()
{
    if (HighlightMatchingBrace()) {
        SelectBlock();
        return 1;
    }
    sptr_t start = 0;
    sptr_t end = 0;
    GetWordRange(GetCaret(), start, end);
    if (GetHighlightAt(start) != 0)
        return 1;
    if (ViewSettings().highlightDoubleClick) {
        ClearHighlight(TextViewIds::IndicatorOccurrence);
        HighlightOccurrences(TextViewIds::IndicatorOccurrence, false);
    }
    return 1;
}

// Tab looks for the clip's fields in the clip's range only, so the range is the clip's own text wherever edits
// move it: a change before the clip moves it, a change inside or at its end grows or shrinks it, a change
// after it leaves it alone. What Undo and Redo bring back is not a field the clip put in (the Undo of the clip
// leaves the document's own "$1" where the clip was), and a deletion that takes the whole clip leaves no field:
// both end snippet mode, unless the deleted clip sat in a field of another clip, whose fields are still there.
void CTextEditView::FollowSnippetRange(const SCNotification& scn)
{
    const sptr_t position = scn.position;
    const sptr_t length = scn.length;
    if ((scn.modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) != 0) {
        m_snippetMode = false;
        return;
    }
    if ((scn.modificationType & SC_MOD_INSERTTEXT) != 0) {
        const auto afterInsertion = [&](sptr_t& start, sptr_t& end) {
            if (position < start)
                start += length;
            if (position <= end)
                end += length;
        };
        afterInsertion(m_snippetStart, m_snippetEnd);
        for (auto& [start, end] : m_outerSnippets)
            afterInsertion(start, end);
        return;
    }
    const auto afterDeletion = [&](sptr_t place) {
        return place <= position ? place : std::max(position, place - length);
    };
    const auto takes = [&](sptr_t start, sptr_t end) { return position <= start && position + length >= end; };
    // The clip in hand deleted whole, inside a field of the clip it was put into: Tab goes on in that one.
    while (takes(m_snippetStart, m_snippetEnd) && !m_outerSnippets.empty()) {
        std::tie(m_snippetStart, m_snippetEnd) = m_outerSnippets.back();
        m_outerSnippets.pop_back();
    }
    const bool tookAll = takes(m_snippetStart, m_snippetEnd);
    m_snippetStart = afterDeletion(m_snippetStart);
    m_snippetEnd = afterDeletion(m_snippetEnd);
    for (auto& [start, end] : m_outerSnippets) {
        start = afterDeletion(start);
        end = afterDeletion(end);
    }
    if (tookAll)
        m_snippetMode = false;
}

sptr_t CTextEditView::OnModified(const SCNotification& scn)
{
    const bool inserted = (scn.modificationType & SC_MOD_INSERTTEXT) != 0;
    const bool deleted = (scn.modificationType & SC_MOD_DELETETEXT) != 0;
    if (inserted || deleted) {
        LineShift shift;
        shift.view = this;
        shift.firstView = GetDocument() != nullptr && GetDocument()->GetTextView(0) == this;
        shift.line = LineFromPosition(scn.position);
        shift.linesAdded = scn.linesAdded;
        shift.atLineStart = inserted && PositionFromLine(shift.line) == scn.position;
        Services::Frame().NotifyPanel(PanelBookmarkList, NotifyBookmarksChanged, GetDocument(), reinterpret_cast<sptr_t>(&shift));
        if (deleted && scn.linesAdded < 0)
            KeepOneBookmarkOnJoinedLine(shift.line);
        StyleBeforePaint(scn.position + (inserted ? scn.length : 0));
        CheckLineLengths(scn);
    }
    if (m_snippetMode && (inserted || deleted))
        FollowSnippetRange(scn);
    const bool beforeDelete = (scn.modificationType & SC_MOD_BEFOREDELETE) != 0;
    const bool beforeInsert = (scn.modificationType & SC_MOD_BEFOREINSERT) != 0;
    if (beforeDelete)
        CountBookmarksJoining(scn);
    if (beforeDelete || (beforeInsert && (scn.modificationType & SC_PERFORMED_UNDO) == 0))
        SaveSelection();
    if (this != static_cast<CTextEditView*>(HiddenTextView))
        Services::ChangeBar().OnModified(this, scn);
    UndoSteps::OnStep(*this, scn);
    return 1;
}

sptr_t CTextEditView::OnMarginClick(const SCNotification& scn)
{
    const sptr_t line = LineFromPosition(scn.position);
    if (scn.margin == TextViewIds::MarginBookmark && scn.modifiers == 0) {
        ToggleMarker(line, TextViewIds::MarkerBookmark);
    } else if (scn.margin == TextViewIds::MarginFold) {
        const ScintillaCalls calls = Calls();
        calls.FoldLine(line, SC_FOLDACTION_TOGGLE);
        if (ShowLastFoldLine() && !calls.FoldExpanded(line)) {
            const sptr_t last = calls.LastChild(line, -1);
            calls.ShowLines(last, last);
        }
    }
    return 1;
}

sptr_t CTextEditView::OnIndicatorClick(const SCNotification& scn)
{
    if (HasIndicatorAt(scn.position, TextViewIds::IndicatorHyperlink))
        OpenHyperlink(scn);
    if (GetHighlightAt(scn.position) == TextViewIds::IndicatorOccurrence)
        ClearHighlight(TextViewIds::IndicatorOccurrence);
    return 1;
}

sptr_t CTextEditView::OnPainted()
{
    Services::Frame().NotifyPanel(PanelFunctionList, NotifyViewPainted, GetDocument(), 0);
    return 1;
}

sptr_t CTextEditView::OnDwellStart(sptr_t position)
{
    if (position <= 0)
        return 1;
    if (ViewSettings().showCallTip)
        Services::TypingAids().ShowCallTip(this, position, true);
    if (ViewSettings().showColorPreview)
        PreviewColourAt(position);
    sptr_t selStart = 0;
    sptr_t selEnd = 0;
    GetSelection(selStart, selEnd);
    sptr_t wordStart = 0;
    sptr_t wordEnd = 0;
    GetWordRange(position, wordStart, wordEnd);
    if (selStart != selEnd && wordStart == selStart && wordEnd == selEnd) {
        if (ShowContextButton()) {
            std::vector<TextViewMenuItem> items = {
                {CommandId::GoToDefinition, QStringLiteral("Go to Definition"), -1, {}},
                {CommandId::SearchAllInCurrentProject, QStringLiteral("Search All in Project Folder"), 171, {}},
                {0, QStringLiteral("Separator"), -1, {}},
                {CommandId::SearchAllInCurrentFile, QStringLiteral("Search All in Current File"), 169, {}},
            };
            if (!IsSnippetDocument(GetDocument()))
                items.push_back(
                    {CommandId::SearchAllInCurrentFolder, QStringLiteral("Search All in Current Folder"), -1, {}});
            Services::ContextButton().SetSuggestionMode(0);
            Services::ContextButton().SetMenuItems(this, items);
            ShowContextButtons(position);
        }
    } else if (Services::SpellChecker().IsCheckingOn() && HasIndicatorAt(position, TextViewIds::IndicatorSpelling)) {
        Services::SpellChecker().ShowSuggestionMenu(this, position);
        ShowContextButtons(position);
    }
    return 1;
}

sptr_t CTextEditView::OnDwellEnd()
{
    ClearIndicator(TextViewIds::IndicatorColour, 2);
    Calls().CallTipCancel();
    return 1;
}

void CTextEditView::ShowContextButtons(sptr_t position)
{
    const int x = Calls().PointXFromPosition(position);
    const int y = Calls().PointYFromPosition(position);
    const QPoint point = viewport()->mapToGlobal(QPoint(x - kButtonOffset, y + kButtonOffset));
    m_hoverRect = QRect(point.x() - kHoverHalfSize, point.y() - kHoverHalfSize, 2 * kHoverHalfSize, 2 * kHoverHalfSize);
    Services::ContextButton().ShowAt(this, point);
    setFocus();
}

void CTextEditView::HideContextButtons()
{
    Services::ContextButton().Hide();
}

std::vector<TextViewMenuItem> CTextEditView::BuildContextMenuItems() const
{
    const bool snippet = IsSnippetDocument(GetDocument());
    std::vector<TextViewMenuItem> items;
    auto add = [&items](int id, const char* text) { items.push_back({id, QString::fromLatin1(text), -1, {}}); };
    add(CommandId::Cut, "Cut");
    add(CommandId::Copy, "Copy");
    add(CommandId::Paste, "Paste");
    add(CommandId::SelectAll, "Select All");
    add(CommandId::CopyAsHtml, "Copy as HTML");
    add(0, "");
    if (!snippet)
        add(CommandId::OpenHeaderSourceFile, "Open Header/Source File");
    add(CommandId::GoToDefinition, "Go to Definition");
    add(0, "");
    add(CommandId::SearchAllInCurrentFile, "Search All in Current File");
    if (!snippet) {
        add(CommandId::SearchAllInCurrentFolder, "Search All in Current Folder");
        add(CommandId::SearchAllInCurrentProject, "Search All in Current Project");
    }
    add(0, "");
    add(CommandId::ToggleBlockComment, "Toggle Block Comment");
    add(CommandId::StreamComment, "Stream Comment");
    add(0, "");
    add(CommandId::AlignByEquals, "Align by =");
    add(CommandId::AlignByString, "Align by String...");
    add(0, "");
    if (!snippet)
        add(CommandId::HexMode, "Hex Mode");
    add(CommandId::HighlightCurrentWord, "Highlight It");
    add(CommandId::ToggleCurrentFold, "Toggle Fold Current Level");
    add(CommandId::LanguageHelp, "Language Help");

    const DocumentList& list = CurrentDocuments();
    if (list.Count() > 1 && !snippet) {
        const CTextEditView* active = Services::Frame().GetActiveTextView();
        const CDocument* activeDoc = active != nullptr ? active->GetDocument() : GetDocument();
        TextViewMenuItem compare{0, QStringLiteral("Compare It With"), -1, {}};
        for (std::size_t i = 0; i < list.Count(); ++i) {
            const int id = CommandRanges::CompareWith.first + static_cast<int>(i);
            if (!CommandRanges::CompareWith.Contains(id)) // beyond it the ids belong to other commands
                break;
            const CDocument* doc = list.At(i);
            if (doc == activeDoc)
                continue;
            compare.subItems.push_back(
                {id, QStringLiteral("%1. %2").arg(static_cast<int>(i) + 1).arg(MenuCaption(doc->ShownTabName())), -1, {}});
        }
        items.push_back(std::move(compare));
    }
    return items;
}

void CTextEditView::ShowContextMenu(const QPoint& globalPos)
{
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)
        return;
    HideContextButtons();
    Services::Frame().ShowContextMenu(this, globalPos, BuildContextMenuItems());
}

// ---- window events -----------------------------------------------------------------------------------

void CTextEditView::focusInEvent(QFocusEvent* event)
{
    Services::Frame().SetCommandTargetView(this);
    OnViewFocused();
    QsciScintillaBase::focusInEvent(event);
}

void CTextEditView::focusOutEvent(QFocusEvent* event)
{
    Services::Frame().SetCommandTargetView(nullptr);
    // A click or a key that took the focus to another widget of this window ends snippet mode as a click in
    // the text does; a menu or a context menu opened over the text, or another application, leaves it on, and
    // so does a widget that puts clips in (until the focus goes on from there).
    const bool away = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    const bool toClipGiver = away && m_snippetMode && GivesClips(QApplication::focusWidget());
    const bool endsClip = away && !toClipGiver;
    RecordModesEnded(endsClip);
    if (endsClip)
        m_snippetMode = false;
    if (toClipGiver)
        KeepFieldsWhileFocusGivesClips();
    // The keys went elsewhere (a dialog, a panel): a list left open would take the item of an Enter typed
    // after the user came back to other text. The list's own window never takes the focus.
    Calls().AutoCCancel();
    QsciScintillaBase::focusOutEvent(event);
}

// No key tells a recording that the list or call tip closed or the clip's fields ended: played without that,
// a later Tab would walk fields that were gone, an Enter take a list's item. Escape does each of them in turn:
// the list first, then the call tip, then (with neither shown) the clip.
void CTextEditView::RecordModesEnded(bool endsClip)
{
    IMacroRecorder& recorder = Services::MacroRecorder();
    if (!recorder.IsRecording())
        return;
    const ScintillaCalls calls = Calls();
    const int escapes =
        (calls.AutoCActive() ? 1 : 0) + (calls.CallTipActive() ? 1 : 0) + (endsClip && m_snippetMode ? 1 : 0);
    for (int i = 0; i < escapes; ++i)
        recorder.AddStep(SCI_CANCEL, IMacroRecorder::kPressedKey, 0);
}

void CTextEditView::KeepFieldsWhileFocusGivesClips()
{
    QObject::disconnect(m_clipGiverWatch);
    m_clipGiverWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // No focus widget: another application is in front, which leaves the fields on.
        if (now == nullptr || GivesClips(now))
            return;
        QObject::disconnect(m_clipGiverWatch);
        if (now == this)
            return;
        RecordModesEnded(true);
        m_snippetMode = false;
    });
}

void CTextEditView::hideEvent(QHideEvent* event)
{
    // Another document's tab came to the front: its Tab no longer walks this clip's fields when it returns.
    m_snippetMode = false;
    QsciScintillaBase::hideEvent(event);
}

void CTextEditView::contextMenuEvent(QContextMenuEvent* event)
{
    ShowContextMenu(event->globalPos());
    event->accept();
}

void CTextEditView::RecordStep(const SCNotification& scn)
{
    IMacroRecorder& recorder = Services::MacroRecorder();
    if (!m_typing || scn.message != SCI_REPLACESEL) {
        recorder.AddStep(scn.message, scn.wParam, scn.lParam);
        return;
    }
    // Enter is played as the key command, which a completion list shown again takes as the key did.
    const QByteArray typed(reinterpret_cast<const char*>(scn.lParam));
    if (typed == "\n" || typed == "\r" || typed == "\r\n")
        recorder.AddStep(SCI_NEWLINE, 0, 0);
    else
        recorder.AddStep(SCI_REPLACESEL, IMacroRecorder::kTypedText, scn.lParam);
}

namespace {

// The keys whose meaning the program's state decides (a clip's fields, a completion list, a call tip, a pair
// just closed), with the key command that stands for each in a recording.
struct StepKey {
    int message;
    int key;
    Qt::KeyboardModifiers modifiers;
};
constexpr StepKey kStepKeys[] = {
    {QsciScintillaBase::SCI_TAB, Qt::Key_Tab, Qt::NoModifier},
    {QsciScintillaBase::SCI_BACKTAB, Qt::Key_Backtab, Qt::ShiftModifier},
    {QsciScintillaBase::SCI_CANCEL, Qt::Key_Escape, Qt::NoModifier},
    {QsciScintillaBase::SCI_DELETEBACK, Qt::Key_Backspace, Qt::NoModifier},
};

int StepOfKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const StepKey& k : kStepKeys) {
        if (k.key == event.key() && k.modifiers == modifiers)
            return k.message;
    }
    return 0;
}

} // namespace

CTextEditView::PressedKey CTextEditView::KeyOfStep(int message)
{
    for (const StepKey& k : kStepKeys) {
        if (k.message == message)
            return {k.key, k.modifiers};
    }
    return {};
}

bool CTextEditView::PressKey(int message)
{
    const PressedKey pressed = KeyOfStep(message);
    if (pressed.key == 0)
        return false;
    QKeyEvent press(QEvent::KeyPress, pressed.key, pressed.modifiers, pressed.key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
    keyPressEvent(&press);
    return true;
}

void CTextEditView::keyPressEvent(QKeyEvent* event)
{
    // A key the program's handlers may take before Scintilla sees it (a clip's field, a list, a call tip)
    // is recorded as the key, whatever it did: its playback presses it again through this same handling.
    // Of any other key, what was recorded while it was handled is kept.
    IMacroRecorder& recorder = Services::MacroRecorder();
    recorder.BeginKey();
    const auto endKey = qScopeGuard([&recorder, step = StepOfKey(*event)] { recorder.EndKey(step); });
    // Scintilla records nothing of a key that closes a completion list or takes its item: the recording
    // gets the key's command, which does the same to the list shown again when it plays.
    const bool listed = recorder.IsRecording() && Calls().AutoCActive();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto recordListKey = [&](bool listShown) {
        if (listed && !listShown)
            recorder.AddStep(SCI_CANCEL, 0, 0);
    };
    // Escape closes a completion list or a call tip first; with neither shown it ends snippet mode.
    if (event->key() == Qt::Key_Escape && !Calls().AutoCActive() && !Calls().CallTipActive())
        m_snippetMode = false;
    if (Services::TypingAids().OnKeyDown(this, event)) {
        recordListKey(Calls().AutoCActive());
        event->accept();
        return;
    }
    const bool listShown = listed && Calls().AutoCActive();
    recordListKey(listShown);
    const auto recordChoice = qScopeGuard([&] {
        if (listShown && enter && !Calls().AutoCActive())
            recorder.AddStep(SCI_NEWLINE, 0, 0);
    });
    // A Tab in snippet mode types no tab character; with a completion list shown it is still the list's key
    // and takes the highlighted item (a clip's shortcut puts in that clip).
    if (m_snippetMode && event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier &&
        !Calls().AutoCActive()) {
        event->accept();
        return;
    }
    if (enter && (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier &&
        NewLineAtEveryCaret()) {
        event->accept();
        return;
    }
    // Scintilla's key map pastes Shift+Insert inside its own message, which lays a long line it makes out
    // whole: the key pastes through the view's door, as Ctrl+V and a paste step do.
    if (event->key() == Qt::Key_Insert && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        SendEditor(SCI_PASTE);
        event->accept();
        return;
    }
    // Typing deep in a large document must not cost time in proportion to the caret's position.
    QuietModifications quiet(*this);
    const QScopedValueRollback typing(m_typing, true);
    // An Alt chord that no shortcut took reaches Scintilla's key map only: its letter is never typed.
    // AltGr comes without the Alt modifier here, and Ctrl+Alt stands for it where a keyboard lacks one.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) && !event->text().isEmpty()) {
        QKeyEvent command(event->type(), event->key(), modifiers, event->nativeScanCode(), event->nativeVirtualKey(),
                          event->nativeModifiers(), QString(), event->isAutoRepeat(),
                          static_cast<quint16>(event->count()), event->device());
        QsciScintillaBase::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
    QsciScintillaBase::keyPressEvent(event);
}

// Scintilla breaks the line at the main caret only and drops the other carets (and a rectangle): Enter at
// several carets puts a line end in place of each selection, in one undo step, and leaves a caret after each,
// as typed text goes in at each of them.
bool CTextEditView::NewLineAtEveryCaret()
{
    const ScintillaCalls calls = Calls();
    const sptr_t count = calls.Selections();
    // A completion list shown at the carets (Ctrl+Space opens one there) takes its item with Enter, as with Tab.
    if (count < 2 || calls.ReadOnly() || calls.AutoCActive())
        return false;
    const QByteArray eol = GetEolString().isEmpty() ? QByteArrayLiteral("\n") : GetEolString().toUtf8();
    ReplaceEachSelection(std::vector<QByteArray>(static_cast<std::size_t>(count), eol), false);
    Services::MacroRecorder().AddStep(SCI_NEWLINE, 0, 0);
    return true;
}

void CTextEditView::inputMethodEvent(QInputMethodEvent* event)
{
    QuietModifications quiet(*this);
    const QScopedValueRollback typing(m_typing, true);
    QsciScintillaBase::inputMethodEvent(event);
}

void CTextEditView::TypeText(const QString& text)
{
    // Typed one by one, every character would change the line and lay it out again: a long typed line would
    // cost time in the square of its length. What the aids would let pass goes in as one run instead, and
    // only the characters they act on take the key's road, so the text reads as typed a key at a time.
    ITypingAids& aids = Services::TypingAids();
    for (qsizetype at = 0; at < text.size();) {
        const QStringView rest = QStringView(text).sliced(at);
        const qsizetype run = TypesRunsNow() ? aids.QuietlyTyped(this, rest) : 0;
        if (run > 0) {
            TypeRun(rest.first(run));
            at += run;
            continue;
        }
        const qsizetype one = rest.size() > 1 && rest[0].isHighSurrogate() && rest[1].isLowSurrogate() ? 2 : 1;
        TypeKey(rest.first(one).toString());
        at += one;
    }
}

void CTextEditView::TypeKey(const QString& text)
{
    // The typing aids see the text as the key that typed it, as when it was recorded: a brace typed over a
    // selection wraps the selection of now, not one a key pressed before the playback left behind.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    if (Services::TypingAids().OnKeyDown(this, &key))
        return;
    QInputMethodEvent typed;
    typed.setCommitString(text);
    inputMethodEvent(&typed);
}

bool CTextEditView::TypesRunsNow()
{
    const ScintillaCalls calls = Calls();
    return calls.Selections() == 1 && calls.SelectionEmpty() && calls.SelectionMode() == SC_SEL_STREAM &&
           calls.SelectionNCaretVirtualSpace(0) == 0 && !calls.ReadOnly() && !calls.AutoCActive() &&
           !calls.CallTipActive();
}

void CTextEditView::TypeRun(QStringView run)
{
    // The key of each character would end what the key before it left (a pair just closed, a kept selection).
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, run.toString());
    Services::TypingAids().OnKeyDown(this, &key);
    const ScintillaCalls calls = Calls();
    const QByteArray bytes = run.toUtf8();
    if (calls.Overtype()) {
        // Each character types over the one after the caret; a line end is never typed over.
        const sptr_t caret = GetCaret();
        const sptr_t lineEnd = LineEndPosition(LineFromPosition(caret));
        const auto characters = static_cast<sptr_t>(run.toUcs4().size());
        const sptr_t over = SendEditor(SCI_POSITIONRELATIVE, static_cast<uptr_t>(caret), characters);
        calls.SetSelection(over <= caret || over > lineEnd ? lineEnd : over, caret);
    }
    QuietModifications quiet(*this);
    const QScopedValueRollback typing(m_typing, true);
    calls.ReplaceSel(bytes);
    // Scintilla's notice of the replacement is the program's own message: the recording gets the typing.
    if (m_recordingSteps)
        Services::MacroRecorder().AddTextStep(SCI_REPLACESEL, IMacroRecorder::kTypedText, bytes);
}

void CTextEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        RecordModesEnded(true);
        m_snippetMode = false;
    } else if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
    }
    // Scintilla's own paste of the primary selection lays a long line it makes out whole.
    if (event->button() == Qt::MiddleButton) {
        setFocus(Qt::MouseFocusReason);
        if (PastePrimarySelectionAt(event->position().toPoint())) {
            event->accept();
            return;
        }
    }
    QsciScintillaBase::mousePressEvent(event);
}

void CTextEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        OnRButtonUp(event->modifiers());
    QsciScintillaBase::mouseReleaseEvent(event);
}

void CTextEditView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->modifiers(), event->position().toPoint());
    QsciScintillaBase::mouseMoveEvent(event);
}

void CTextEditView::OnMouseMove(Qt::KeyboardModifiers modifiers, const QPoint& point)
{
    const ScintillaCalls calls = Calls();
    const sptr_t position = calls.PositionFromPoint(point.x(), point.y());
    if (!m_hoverRect.contains(viewport()->mapToGlobal(point)))
        HideContextButtons();
    const int cursor = calls.Cursor();
    if ((modifiers & Qt::ControlModifier) && HasIndicatorAt(position, TextViewIds::IndicatorHyperlink)) {
        if (cursor != 8)
            calls.SetCursor(8);
    } else if (cursor != SC_CURSORNORMAL && !Services::MacroRecorder().IsRecording()) {
        calls.SetCursor(SC_CURSORNORMAL);
    }
}

void CTextEditView::OnRButtonUp(Qt::KeyboardModifiers modifiers)
{
    m_rightClickWithCtrl = (modifiers & Qt::ControlModifier) != 0;
    if (!m_rightClickWithCtrl)
        return;
    // Consumed once, after the release has been handled: the clicked word gets selected.
    QTimer::singleShot(0, this, [this] {
        if (!m_rightClickWithCtrl)
            return;
        m_rightClickWithCtrl = false;
        SelectWordAtCaret();
    });
}
