// The text view: creation, the door to Scintilla, margins, markers, indicators and editor options.
#include "core/textview/TextEditView.h"

#include "core/util/AppGlobals.h"
#include "core/language/StyleList.h"
#include "core/services/IContextButton.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "core/settings/SettingsTextView.h"
#include "core/textview/TextViewAccessibility.h"
#include "platform/UiThread.h"
#include "platform/WorkKeyHold.h"

#include <QCoreApplication>
#include <optional>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <set>

namespace {

// Views alive now; a call queued by a worker checks it on the UI thread before it touches the view.
QMutex liveViewsMutex;
std::set<const CTextEditView*> liveViews;

bool IsLive(const CTextEditView* view)
{
    QMutexLocker lock(&liveViewsMutex);
    return liveViews.count(view) != 0;
}

constexpr int kMarginWidths[] = {16, 0, 12, 4};
constexpr int kListImageSize = 16;

// Completion-list image types and their picture numbers; type 20 has none.
struct ListImage {
    int type;
    int resource;
};
constexpr ListImage kListImages[] = {
    {0, 211},  {1, 212},  {2, 212},  {3, 214},  {4, 216},  {5, 217},  {6, 220},  {7, 221},  {8, 222},
    {9, 223},  {10, 224}, {11, 225}, {12, 227}, {13, 228}, {14, 229}, {15, 230}, {16, 232}, {17, 233},
    {18, 234}, {19, 215}, {21, 218}, {22, 219}, {23, 231}, {24, 226}, {25, 251},
};

// Key bindings of Scintilla handed to the program's own shortcuts (key + modifiers * 65536).
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
struct Key {
    int key;
    int modifiers;
};
constexpr Key kClearedKeys[] = {
    {'C', kCtrl}, {'V', kCtrl}, {'Z', kCtrl}, {'Y', kCtrl}, {'X', kCtrl}, {'A', kCtrl},
    {QsciScintillaBase::SCK_BACK, kCtrl}, {QsciScintillaBase::SCK_DELETE, kCtrl},
    {QsciScintillaBase::SCK_BACK, kCtrl | kShift}, {QsciScintillaBase::SCK_DELETE, kCtrl | kShift},
    {'L', kCtrl | kShift}, {QsciScintillaBase::SCK_HOME, kShift | kAlt}, {QsciScintillaBase::SCK_END, kShift | kAlt},
    {QsciScintillaBase::SCK_HOME, kCtrl | kShift}, {QsciScintillaBase::SCK_END, kCtrl | kShift}, {'L', kCtrl},
    {'T', kCtrl | kShift}, {'T', kCtrl}, {'D', kCtrl}, {'/', kCtrl}, {'\\', kCtrl},
    {QsciScintillaBase::SCK_LEFT, kCtrl}, {QsciScintillaBase::SCK_RIGHT, kCtrl}, {QsciScintillaBase::SCK_HOME, 0},
    {QsciScintillaBase::SCK_END, 0}, {'[', kCtrl}, {']', kCtrl}, {QsciScintillaBase::SCK_HOME, kCtrl},
    {QsciScintillaBase::SCK_END, kCtrl},
};

} // namespace

CTextEditView::CTextEditView(QWidget* parent) : QsciScintillaBase(parent)
{
    TextViewAccessibility::Install();
    QMutexLocker lock(&liveViewsMutex);
    liveViews.insert(this);
}

CTextEditView::~CTextEditView()
{
    // Nothing of the document reaches this view once its own part is being torn down.
    SetDocument(nullptr);
    {
        QMutexLocker lock(&liveViewsMutex);
        liveViews.erase(this);
    }
    if (hasFocus())
        Services::Frame().SetCommandTargetView(nullptr);
    // Scintilla may still notify while its own part is torn down; nothing of this class may run then.
    disconnect(this, nullptr, this, nullptr);
}

void CTextEditView::Create(QWidget* parent)
{
    if (m_created)
        return;
    if (parent != nullptr)
        setParent(parent);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_created = true;
    OnAttach();
}

sptr_t CTextEditView::SendEditor(unsigned int message, uptr_t wParam, sptr_t lParam)
{
    return SendEditorTo(this, message, wParam, lParam);
}

namespace {

// While a line longer than the reading limit waits to be broken for reading (TextEditViewLongLines.cpp), the
// view lays nothing out: laying out the line whole costs seconds. Nothing is painted, and a message that
// scrolls to the caret only sets the selection; the break puts the caret back where it was left and scrolls
// to it in the broken text. Empty: the message goes as it is.
std::optional<sptr_t> SendWithoutLayout(const ScintillaCalls& calls, unsigned int message, uptr_t wParam, sptr_t lParam)
{
    switch (message) {
    case QsciScintillaBase::SCI_SETSEL: {
        const sptr_t caret = lParam < 0 ? calls.Length() : lParam;
        const auto anchor = static_cast<sptr_t>(wParam);
        calls.SetSelection(caret, anchor < 0 ? caret : anchor);
        return 0;
    }
    case QsciScintillaBase::SCI_GOTOPOS:
        calls.SetSelection(static_cast<sptr_t>(wParam), static_cast<sptr_t>(wParam));
        return 0;
    case QsciScintillaBase::SCI_GOTOLINE: {
        const sptr_t start = calls.PositionFromLine(static_cast<sptr_t>(wParam));
        calls.SetSelection(start, start);
        return 0;
    }
    case QsciScintillaBase::SCI_SCROLLCARET:
    case QsciScintillaBase::SCI_SCROLLRANGE:
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

template <class Deliver>
sptr_t CTextEditView::Door(CTextEditView* target, unsigned int message, uptr_t wParam, sptr_t lParam,
                          const Deliver& deliver)
{
    // Views live on the UI thread. From any other thread nothing of the view is read here: the UI thread
    // checks that it still exists, then sends.
    if (QCoreApplication::instance() != nullptr && !Platform::IsUiThread()) {
        return Platform::CallOnUi([target, message, wParam, lParam, &deliver]() -> sptr_t {
            if (!IsLive(target)) {
                LogA(2, "Scintilla message %u sent to a view that no longer exists", message);
                return 0;
            }
            return Door(target, message, wParam, lParam, deliver);
        });
    }
    if (target == nullptr || !target->m_created) {
        LogA(2, "Scintilla window has not been created! (message %u)", message);
        if (DebugMode)
            ShowMessage(MessageError, "Scintilla window has not been created!");
        return 0;
    }
    ++target->m_sentMessages;
    // An Undo or Redo of a large change must not cost QScintilla's count of characters per step either.
    std::optional<QuietModifications> quiet;
    if (message == SCI_UNDO || message == SCI_REDO)
        quiet.emplace(*target);
    // The completion lists' pictures are given to a view when it first shows a list, not to every view made.
    if ((message == SCI_AUTOCSHOW || message == SCI_USERLISTSHOW) && !target->m_listImagesRegistered)
        target->RegisterListImages();
    if (target->m_longLineBreakQueued) {
        if (const std::optional<sptr_t> sent = SendWithoutLayout(target->Calls(), message, wParam, lParam))
            return *sent;
    }
    if (message == SCI_STARTRECORD || message == SCI_STOPRECORD)
        target->m_recordingSteps = message == SCI_STARTRECORD;
    ++target->m_sendDepth;
    const unsigned long long announced = target->m_modifications.Announced();
    const sptr_t result = deliver(*target);
    --target->m_sendDepth;
    target->m_modifications.ReportPendingSince(announced);
    return result;
}

sptr_t CTextEditView::SendEditorTo(CTextEditView* target, unsigned int message, uptr_t wParam, sptr_t lParam)
{
    return Door(target, message, wParam, lParam, [message, wParam, lParam](CTextEditView& view) -> sptr_t {
        // A paste or a replacement of the selection that makes a long line must not lay it out inside
        // Scintilla's own message (its scroll to the caret), whoever sends it: a macro step, a script. A
        // replacement sent by number carries a C string; the typed call carries the length (ReplaceSelectionOf).
        if (message == SCI_PASTE) {
            view.PasteClipboard();
            return 0;
        }
        if (message == SCI_REPLACESEL && lParam != 0) {
            view.ReplaceSelection(QByteArrayView(reinterpret_cast<const char*>(lParam)));
            return 0;
        }
        return IsSearchMessage(message) ? view.SendSearch(message, wParam, lParam)
                                        : view.SendScintilla(message, wParam, lParam);
    });
}

void CTextEditView::ReplaceSelectionOf(CTextEditView* target, TextBytes text)
{
    Door(target, SCI_REPLACESEL, 0, 0, [text](CTextEditView& view) -> sptr_t {
        view.ReplaceSelection(text.view());
        return 0;
    });
}

void CTextEditView::OnAttach()
{
    FetchDirectAccess();
    ConnectNotifications();
    const ScintillaCalls calls = Calls();
    calls.SetScrollWidthTracking(true);
    // Scintilla keeps by default one laid-out line, shared by every line it paints: each caret blink paints
    // the caret's row, the line below it overlaps that row and takes the place, and the caret's line is laid
    // out again whole at the next blink (a line of 120,000 characters cost a third of a core at rest). A line
    // kept for each line on the screen, the caret's apart, lasts from one blink to the next.
    calls.SetLayoutCache(SC_CACHE_PAGE);
    calls.RGBAImageSetWidth(kListImageSize);
    calls.RGBAImageSetHeight(kListImageSize);
    SetupMargins();
    HighlightFoldBlockIfFolded();
    DefineMarker(TextViewIds::MarkerFindHeader, SC_MARK_BACKGROUND, 0, 0xE0E0E0);
    calls.MarkerSetAlpha(TextViewIds::MarkerFindHeader, 100);
    calls.SetWordChars(WordChars().constData());
    calls.UsePopUp(0);
    ResetDefaultStyle();
    ApplyTheme();
    ApplyEditorOptions();
}

void CTextEditView::SetupMargins()
{
    const ScintillaCalls calls = Calls();
    // A marker number in no margin is drawn in the text, and then every marker change redraws the text as
    // well as the margin; the numbers the view itself does not define are drawn nowhere.
    for (int marker = 0; marker < TextViewIds::MarkerFindHeader; ++marker)
        calls.MarkerDefine(marker, SC_MARK_EMPTY);
    calls.MarkerDefine(TextViewIds::MarkerFindCollapsed, SC_MARK_EMPTY);
    calls.MarkerDefine(TextViewIds::MarkerFindExpanded, SC_MARK_EMPTY);
    calls.SetMarginTypeN(TextViewIds::MarginBookmark, SC_MARGIN_BACK);
    calls.SetMarginMaskN(TextViewIds::MarginBookmark, 1 << TextViewIds::MarkerBookmark);
    calls.SetMarginTypeN(TextViewIds::MarginLineNumber, SC_MARGIN_NUMBER);
    calls.SetMarginMaskN(TextViewIds::MarginLineNumber, 0);
    calls.MarkerDefine(TextViewIds::MarkerChangeSaved, SC_MARK_LEFTRECT);
    calls.MarkerDefine(TextViewIds::MarkerChangeUnsaved, SC_MARK_LEFTRECT);
    calls.SetMarginTypeN(TextViewIds::MarginChangeBar, SC_MARGIN_SYMBOL);
    calls.SetMarginMaskN(TextViewIds::MarginChangeBar,
                         (1 << TextViewIds::MarkerChangeSaved) | (1 << TextViewIds::MarkerChangeUnsaved));
    calls.SetMarginTypeN(TextViewIds::MarginFold, SC_MARGIN_SYMBOL);
    calls.SetMarginMaskN(TextViewIds::MarginFold, static_cast<int>(SC_MASK_FOLDERS));
    // Never shown: it holds the translucent markers in use (ShowTranslucentMarkers).
    calls.SetMarginWidthN(TextViewIds::MarginLineBackgrounds, 0);
    calls.SetMarginMaskN(TextViewIds::MarginLineBackgrounds, 0);
    calls.SetMarginSensitiveN(TextViewIds::MarginFold, true);
    calls.SetMarginSensitiveN(TextViewIds::MarginBookmark, true);
    calls.SetMarginCursorN(TextViewIds::MarginLineNumber, SC_CURSORREVERSEARROW);
    calls.SetMarginCursorN(TextViewIds::MarginBookmark, 8);
    calls.SetMarginCursorN(TextViewIds::MarginFold, SC_CURSORARROW);
}

void CTextEditView::SetupIndicators()
{
    const int searchStyle = ViewSettings().highlightRoundBox ? INDIC_ROUNDBOX : INDIC_STRAIGHTBOX;
    const ScintillaCalls calls = Calls();
    calls.IndicSetStyle(TextViewIds::IndicatorMatchingTag, INDIC_ROUNDBOX);
    for (int indicator = TextViewIds::IndicatorHyperlink; indicator <= TextViewIds::IndicatorOccurrence; ++indicator) {
        calls.IndicSetStyle(indicator, searchStyle);
        calls.IndicSetUnder(indicator, true);
    }
    calls.IndicSetStyle(TextViewIds::IndicatorSpelling, INDIC_SQUIGGLE);
    calls.IndicSetFore(TextViewIds::IndicatorSpelling, 0x0000FF);
    calls.IndicSetStyle(TextViewIds::IndicatorHyperlink, INDIC_PLAIN);
    calls.IndicSetStyle(TextViewIds::IndicatorColour, INDIC_COMPOSITIONTHICK);
}

bool CTextEditView::IsClearedKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int scintillaModifiers = 0;
    const int key = QsciScintillaBase::commandKey(qtKey, scintillaModifiers);
    if (key == 0)
        return false;
    const int wanted = ((modifiers & Qt::ShiftModifier) ? kShift : 0) | ((modifiers & Qt::ControlModifier) ? kCtrl : 0) |
                       ((modifiers & Qt::AltModifier) ? kAlt : 0);
    for (const Key& cleared : kClearedKeys) {
        if (cleared.key == key && cleared.modifiers == wanted)
            return true;
    }
    return false;
}

bool CTextEditView::event(QEvent* event)
{
    // Keys typed while work ran on this view come now: they go where it left the caret and never replace what
    // it left selected, a result the user has not seen.
    if (event->type() == Platform::WorkKeyHold::HeldKeysArrive()) {
        // A line the work made too long is broken for reading first: a key on it whole would lay it out whole.
        if (m_longLineBreakQueued)
            BreakLongLinesForReading(true);
        if (!Calls().SelectionEmpty())
            GotoPos(GetCaret());
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsClearedKey(key->key(), key->modifiers())) {
            event->ignore();
            return false;
        }
        // In a clip's fields Shift+Tab steps back a field, ahead of the command that has the key.
        if (m_snippetMode && key->key() == Qt::Key_Backtab && key->modifiers() == Qt::ShiftModifier) {
            event->accept();
            return true;
        }
    }
    return QsciScintillaBase::event(event);
}

void CTextEditView::ClearDefaultKeys()
{
    for (const Key& key : kClearedKeys)
        Calls().ClearCmdKey(key.key + key.modifiers * 65536);
}

void CTextEditView::ApplyEditorOptions()
{
    const ScintillaCalls calls = Calls();
    ClearDefaultKeys();
    calls.SetMouseDwellTime(300);
    if (ViewSettings().enableMultiSel)
        calls.SetMultipleSelection(true);
    calls.SetVirtualSpaceOptions(SCVS_RECTANGULARSELECTION);
    calls.SetAdditionalSelectionTyping(true);
    calls.SetMultiPaste(SC_MULTIPASTE_EACH);
    ApplyViewOptions();
    calls.AutoCSetSeparator(';');
    calls.AutoCSetMaxHeight(15);
    Services::ContextButton().Create(this);
}

void CTextEditView::ShowMargin(int margin, bool shown)
{
    if (margin < 0 || margin > TextViewIds::MarginChangeBar)
        return;
    if (shown && margin == TextViewIds::MarginLineNumber) {
        UpdateLineNumberWidth();
        return;
    }
    Calls().SetMarginWidthN(margin, shown ? kMarginWidths[margin] : 0);
}

void CTextEditView::UpdateLineNumberWidth()
{
    const ScintillaCalls calls = Calls();
    sptr_t lines = calls.LineCount();
    int digits = 1;
    while (lines >= 10) {
        lines /= 10;
        ++digits;
    }
    digits = std::max(digits, 4);
    const int digitWidth = calls.TextWidth(STYLE_LINENUMBER, "8");
    const int width = std::max(digits * digitWidth + 8, ViewSettings().lineNumberWidth);
    calls.SetMarginWidthN(TextViewIds::MarginLineNumber, width);
}

void CTextEditView::SetCaretLine(bool shown, int colour)
{
    const ScintillaCalls calls = Calls();
    calls.SetCaretLineVisible(shown);
    if (shown) {
        if (IsColorSet(colour))
            calls.SetCaretLineBack(colour);
        calls.SetCaretLineVisibleAlways(ViewSettings().alwaysHilightCurLine);
    }
}

void CTextEditView::RegisterListImages()
{
    m_listImagesRegistered = true;
    for (const ListImage& image : kListImages)
        RegisterListImage(image.type, QStringLiteral(":/png/%1.png").arg(image.resource));
}

bool CTextEditView::RegisterListImage(int type, const QString& resourcePath)
{
    return RegisterListImageFromFile(type, resourcePath);
}

bool CTextEditView::RegisterListImageFromFile(int type, const QString& path)
{
    // Decoded once for every view; a file that could not be read is tried again next time.
    static QHash<QString, QImage> decoded;
    QImage& image = decoded[path];
    if (image.isNull()) {
        if (!QFile::exists(path) || !image.load(path))
            return false;
        image = image.scaled(kListImageSize, kListImageSize);
    }
    Calls().RegisterRGBAImage(type, image);
    return true;
}

void CTextEditView::DefineMarker(int marker, int symbol, int fore, int back)
{
    const ScintillaCalls calls = Calls();
    calls.MarkerDefine(marker, symbol);
    // A theme's colour that is not set keeps the marker's own.
    if (IsColorSet(fore))
        calls.MarkerSetFore(marker, fore);
    if (IsColorSet(back))
        calls.MarkerSetBack(marker, back);
}
