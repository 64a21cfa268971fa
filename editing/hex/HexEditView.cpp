// The hex view: settings, colours, status texts and the context menu over the hex control.
#include "editing/hex/HexEditView.h"

#include "controls/ContextMenu.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/language/LexerMap.h"
#include "core/services/IMainFrame.h"
#include "core/services/INavigationHistory.h"
#include "core/services/Services.h"
#include "core/settings/SettingsChanged.h"
#include "core/ids/MessageKinds.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QTimer>


// Shows a document in the hex control and keeps the main window's status bar in step with it. The
// constructor subscribes to the control's notifications; their handlers write the status parts
// through SetHexStatusText, record cursor moves in the navigation history and mark the document
// modified. Changed settings come back through ApplySettings, which restyles the control and then
// refreshes the status texts. The atomics and LastShownOffset are static, so all hex views share
// them: while ReplaceRunning is set, none of them writes to the status bar. A view that becomes
// active has to call ShowStatus, because the parts may still describe another document.
std::atomic<bool> CHexEditView::ReplaceRunning{false};
std::atomic<quint64> CHexEditView::SearchStart{0};
std::atomic<quint64> CHexEditView::SearchEnd{0};
qint64 CHexEditView::LastShownOffset = -1;

namespace {

// Red sits in the lowest byte, so 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF. Reading it as
// a usual RRGGBB value would swap red and blue.
QColor FromColourRef(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// "0x" and upper-case digits, as printf's "0x%0*X" gives them.
QString HexNumber(quint64 value, int digits)
{
    // toUpper applies to the digits alone, which keeps the x of the prefix small: 255 with 8
    // digits gives "0x000000FF". The digit count is a minimum, so a longer value is not cut.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Works for both directions, since distances are taken as absolute values: from 100 to 300 at
// offset 150, or from 300 down to 100 at offset 250, 50 of 200 bytes are done, which gives 25. The
// unsigned subtractions always take the smaller from the larger, as they would wrap otherwise.
int HexSearchPercent(quint64 offset, quint64 start, quint64 end)
{
    const quint64 range = end > start ? end - start : start - end;
    if (range == 0)
        return 100;
    const quint64 done = offset > start ? offset - start : start - offset;
    // The product is formed in floating point because done * 100 could overflow 64 bits for very
    // large offsets. An offset beyond the end is held at 100.
    return static_cast<int>(std::min<quint64>(100, static_cast<quint64>(
        static_cast<long double>(done) * 100 / static_cast<long double>(range))));
}

CHexEditView::CHexEditView(QWidget* parent)
    : HexControl(parent)
{
    // The hex options and the "HexEditor" colours apply as soon as they change.
    connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, this, [this](SettingsSections sections) {
        // Tests for either section, so a change of other settings does not restyle and repaint the
        // view.
        if (sections & (SettingsSection::HexView | SettingsSection::Styles))
            ApplySettings();
    });
    connect(this, &HexControl::cursorMoved, this, [this](const Platform::HexNotification& state) {
        SetHexStatusText(1, QStringLiteral("Hex Mode"));
        UpdateStatus(state);
        Services::NavigationHistory().PushHexCursor(GetDocument(), static_cast<int64_t>(GetCursorPos()));
    });
    connect(this, &HexControl::selectionChanged, this, [this](const Platform::HexNotification& state) {
        SetHexStatusText(1, QStringLiteral("Hex Mode"));
        UpdateStatus(state);
    });
    // An edit marks the document modified here; the view may have no document, hence the check.
    connect(this, &HexControl::dataChanged, this, [this](const Platform::HexNotification& state) {
        SetHexStatusText(1, QStringLiteral("Hex Mode"));
        if (CDocument* doc = GetDocument())
            doc->SetModified(true);
        UpdateStatus(state);
        ShowInsertMode();
    });
    connect(this, &HexControl::insertModeChanged, this, [this] {
        SetHexStatusText(1, QStringLiteral("Hex Mode"));
        ShowInsertMode();
    });
    connect(this, &HexControl::selecting, this, [](quint64 length) {
        SetHexStatusText(1, QStringLiteral("Hex Mode"));
        SetHexStatusText(4, length ? QStringLiteral("Selected %1 bytes *").arg(length)
                                   : QStringLiteral("Selected ??? bytes *"));
    });
    connect(this, &HexControl::valueHidden, this, [] {
        SetHexStatusText(1, QStringLiteral("Hex Mode"));
        SetHexStatusText(3, QString());
    });
    // The answer is inverted: OnSearchProgress returns true to go on, so the control receives
    // false for as long as the search may continue.
    SetSearchProgress([this](quint64 offset) { return !OnSearchProgress(offset); });
}

CHexEditView::~CHexEditView() = default;

void CHexEditView::SetHexStatusText(int part, const QString& text)
{
    if (part < 0 || part > 5 || ReplaceRunning)
        return;
    Services::Frame().SetStatusText(part, text);
}

void CHexEditView::ShowInsertMode()
{
    SetHexStatusText(5, GetInsertMode() ? QStringLiteral("INS") : QStringLiteral("OVR"));
}

void CHexEditView::ShowStatus()
{
    // The value part may show another document's byte at the same offset, or that document's line ends.
    LastShownOffset = -1;
    SetHexStatusText(1, QStringLiteral("Hex Mode"));
    UpdateStatus(Notification());
    ShowInsertMode();
}

void CHexEditView::ApplySettings()
{
    const LexerInfo* hex = FindLexer(QStringLiteral("HexEditor"));
    if (hex)
        ApplySettings(hex->styles);
}

void CHexEditView::ApplySettings(const CStyleList& styles)
{
    // The font is taken from item 0 further down, so an empty list must not get past this point.
    if (styles.IsEmpty())
        return;
    for (int i = 0; i < styles.Count(); ++i) {
        const ItemStyle& item = styles.ItemAt(i);
        // The first two items supply their background colour, the later ones their foreground. A
        // negative colour means none is set and leaves the control's colour as it is.
        const int colour = i < 2 ? item.background : item.foreground;
        if (colour >= 0)
            SetColour(item.id, FromColourRef(colour));
    }
    // The first item's font serves the whole view; an empty name or "Default" keeps the font in
    // use.
    const ItemStyle& first = styles.ItemAt(0);
    if (!first.fontName.isEmpty() && first.fontName != QLatin1String("Default")) {
        QFont font(first.fontName);
        if (first.fontSize > 0)
            font.setPointSize(first.fontSize);
        font.setStyleHint(QFont::Monospace);
        // QFontInfo describes the font the system really matched, which can differ from the one
        // asked for. The hex columns need equal character widths, so a proportional match gives
        // way to the system's fixed font.
        if (!QFontInfo(font).fixedPitch())
            font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        SetFont(font);
    }
    const bool lowerCase = Settings->textView.lowercaseHex;
    const bool decimal = Settings->textView.decimalOffset;
    SetStyle(StyleLowerCase, lowerCase ? StyleLowerCase : 0);
    SetStyle(StyleDecimalOffsets, decimal ? StyleDecimalOffsets : 0);
    SetLogicalWidth(Settings->textView.hexColumn);
    ShowHexCursor();
    // Asks for a cursor notification, whose handler rewrites the cursor text, as the number format
    // of the offsets may have changed with the settings.
    PostNotify(NotifyCursorMoved);
    // The setting names overstrike mode, the control takes insert mode, hence the negation.
    SetInsertMode(!Settings->hexOverstikeEditMode);
    ShowInsertMode();
    viewport()->repaint();
}

// The parts have two layouts. A selection with flag 0 fills part 2 with its range and part 4 with
// its length and clears the value in part 3; otherwise the parts give the cursor, the byte under
// it and the file size.
void CHexEditView::UpdateStatus(const Platform::HexNotification& state)
{
    const bool inHex = Settings->textView.hexSatusInforamtion;
    // Offset 26 becomes "0x0000001A" in hex and "0000000026" in decimal; the fixed widths keep the
    // text from jumping as the cursor moves.
    const auto number = [inHex](quint64 value) {
        return inHex ? HexNumber(value, 8) : QStringLiteral("%1").arg(value, 10, 10, QLatin1Char('0'));
    };
    const QString cursor = QStringLiteral("Cursor: ") + number(state.cursor);
    SetHexStatusText(2, cursor);
    if (state.selStart != state.selEnd && state.flag == 0) {
        SetHexStatusText(2, QStringLiteral("Selected: %1 - %2").arg(number(state.selStart), number(state.selEnd)));
        SetHexStatusText(4, QStringLiteral("Selected %1 bytes").arg(state.selLength));
        SetHexStatusText(3, QString());
        return;
    }
    SetHexStatusText(2, cursor);
    SetHexStatusText(4, QStringLiteral("File Size: %1 bytes").arg(state.dataLength));
    // The cursor can stand at dataLength, just behind the last byte, where there is no value to
    // read.
    if (state.cursor >= state.dataLength || state.flag != 0) {
        SetHexStatusText(3, QString());
        return;
    }
    if (qint64(state.cursor) != LastShownOffset) {
        // The cast to unsigned char matters: where char is signed, a byte of 0xFF would otherwise
        // widen to a 64-bit value of all ones and show sixteen digits instead of "0xFF".
        const QByteArray value = GetData(state.cursor, 1);
        if (!value.isEmpty())
            SetHexStatusText(3, QStringLiteral("Value: ") + HexNumber(static_cast<unsigned char>(value[0]), 2));
        LastShownOffset = qint64(state.cursor);
    }
}

// The shared ViewState is reused for hex: xOffset carries the cursor's byte offset, anchor and
// caret the start and end of the selection. RestoreViewState depends on the same assignment.
void CHexEditView::SaveViewState(ViewState& state)
{
    state.xOffset = static_cast<int64_t>(GetCursorPos());
    state.anchor = static_cast<int64_t>(GetSelStart());
    state.caret = static_cast<int64_t>(GetSelEnd());
    state.hexEditPane = GetCurrentEditPane();
}

// SetSel takes a start and a length, so anchor 16 and caret 20 select 4 bytes from 16. Without a
// usable selection just the cursor returns, and a negative xOffset becomes 0, since the cast to
// unsigned would turn it into a huge offset.
void CHexEditView::RestoreViewState(const ViewState& state, bool withSelection)
{
    SetCurrentEditPane(state.hexEditPane);
    if (withSelection && state.caret > state.anchor && state.anchor >= 0)
        SetSel(static_cast<quint64>(state.anchor), static_cast<quint64>(state.caret - state.anchor));
    else
        SetCursorPos(static_cast<quint64>(std::max<int64_t>(0, state.xOffset)));
}

bool CHexEditView::OnSearchProgress(quint64)
{
    // The progress dialog of the hex search is not reachable yet: the search goes on.
    return true;
}

void CHexEditView::paintEvent(QPaintEvent* event)
{
    HexControl::paintEvent(event);
    // Checked after the base class has painted, so that an error recorded during this paint is
    // seen at once.
    if (!m_truncationReported && Document().LastError() == Platform::HexError::Truncated) {
        // Set before the message is queued; repaints while the message box is open would otherwise
        // queue another one. The text is captured by value, so it still names this file when the
        // timer fires.
        m_truncationReported = true;
        // Not from inside the paint: a message box runs an event loop.
        QTimer::singleShot(0, this, [text = GetCurrentFile() + QStringLiteral(": ") + Document().LastErrorText()] {
            ShowMessageText(MessageError, text);
        });
    }
}

void CHexEditView::focusInEvent(QFocusEvent* event)
{
    HexControl::focusInEvent(event);
    OnViewFocused();
}

void CHexEditView::contextMenuEvent(QContextMenuEvent* event)
{
    // The shared menu: its items follow the main window's commands (no Cut without a selection).
    CContextMenu& menu = SharedContextMenu();
    // CheckItem finds its item by id, so the item has to be appended first.
    const auto add = [&menu](int id, const QString& text, bool checkable = false, bool checked = false) {
        menu.AppendItem(ContextMenuItem{id, text});
        if (checkable)
            menu.CheckItem(id, checked);
    };
    const quint32 format = GetStyle() & StyleByteFormatMask;
    add(CommandId::Cut, QStringLiteral("Cut"));
    add(CommandId::Copy, QStringLiteral("Copy"));
    add(CommandId::Paste, QStringLiteral("Paste"));
    add(CommandId::SelectAll, QStringLiteral("Select All"));
    menu.AppendItem(ContextMenuItem{});
    add(CommandId::HexMode, QStringLiteral("Text Mode"), true, GetDocument() && GetDocument()->IsHexMode());
    menu.AppendItem(ContextMenuItem{});
    // Hex has no bit of its own: it is ticked when none of the bits 0x20, 0x40 and 0x80 is set. A
    // format of 0x40, for example, ticks Oct and leaves the other three unticked.
    add(CommandId::HexHexFormat, QStringLiteral("Hex Format"), true, (format & 0xE0) == 0);
    add(CommandId::HexOctFormat, QStringLiteral("Oct Format"), true, (format & 0x40) != 0);
    add(CommandId::HexDecimalFormat, QStringLiteral("Decimal Format"), true, (format & 0x20) != 0);
    add(CommandId::HexBinaryFormat, QStringLiteral("Binary Format"), true, (format & 0x80) != 0);
    menu.TrackPopup(event->globalPos(), false);
}
