// The Output panel's view: level colours, appending and its own context menu.
#include "panels/Output/OutputView.h"

#include "core/document/ScintillaLoader.h"
#include "core/util/BackgroundWork.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

constexpr int kNullLexer = 1;
constexpr int kDefaultStyle = 32;
// The view keeps the newest lines only: once it holds a quarter more than this many, the oldest are cut
// back to it in one deletion. Cutting at every append moved the whole text and its styles through memory
// twice per slice (the deletion at the start, the next append at the end).
constexpr sptr_t kMaxLines = 100000;
constexpr sptr_t kCutSlack = kMaxLines / 4;
// Once the text passes a flood's first mebibyte, a document with room for the kept lines is made on a
// worker and takes over the text. Growing the view's own buffer touched fresh memory on the UI thread:
// the first write to each new page costs a page fault, some 300 ms for the 24 MB of text and styles.
constexpr sptr_t kFloodBytes = 1 << 20;
constexpr sptr_t kFloodRoom = 12 << 20;
const WorkLane kRoomLane{"OutputRoom", 1};

// The view's own edits are not announced: telling each modification to the widget's listeners cost time
// in proportion to the lines held (about 40 ms an append at 80,000 lines, whatever its size), and nothing
// follows the Output panel's text change by change.
class QuietEdit {
public:
    explicit QuietEdit(ScintillaCalls calls) : m_calls(calls), m_mask(calls.ModEventMask())
    {
        m_calls.SetModEventMask(0);
        m_calls.SetReadOnly(false);
    }
    ~QuietEdit()
    {
        m_calls.SetReadOnly(true);
        m_calls.SetModEventMask(m_mask);
    }
    QuietEdit(const QuietEdit&) = delete;
    QuietEdit& operator=(const QuietEdit&) = delete;

private:
    ScintillaCalls m_calls;
    int m_mask;
};

// A Qt colour as a Scintilla colour value (0xBBGGRR).
int ScintillaColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace

COutputView::COutputView(QWidget* parent) : CSimpleEditView(parent)
{
    setFrameShape(QFrame::Box);
}

void COutputView::ApplyEditorOptions()
{
    Calls().UsePopUp(0);
    Calls().SetCaretWidth(0);
    Calls().SetReadOnly(true);
    Calls().SetEdgeMode(EDGE_NONE);
    Calls().SetUndoCollection(false);
    Calls().SetCodePage(SC_CP_UTF8);
    SetLexerId(kNullLexer);
    Calls().StyleSetFore(kDefaultStyle, 0xB4B400);
    Calls().StyleClearAll();
    Calls().StyleSetFore(kLevelStyleBase + 3, 0x000000);
    Calls().StyleSetFore(kLevelStyleBase + 2, 0x0EC9FF);
    Calls().StyleSetFore(kLevelStyleBase + 1, 0x0000FF);
    Calls().StyleSetFore(kLevelStyleBase + 0, 0xFF0000);
    const QPalette palette = QApplication::palette();
    Calls().SetSelFore(true, ScintillaColour(palette.color(QPalette::HighlightedText)));
    Calls().SetSelBack(true, ScintillaColour(palette.color(QPalette::Highlight)));
    for (int margin = 0; margin < 3; ++margin)
        Calls().SetMarginWidthN(margin, 0);
}

void COutputView::AppendPieces(const std::vector<Piece>& pieces)
{
    QByteArray all;
    for (const Piece& piece : pieces)
        all += piece.utf8;
    if (all.isEmpty())
        return;
    sptr_t start = Calls().Length();
    if (start < kFloodBytes && start + all.size() >= kFloodBytes)
        PrepareRoom();
    {
        const QuietEdit quiet(Calls());
        Calls().AppendText(all);
        for (const Piece& piece : pieces) {
            Calls().StartStyling(start);
            Calls().SetStyling(piece.utf8.size(), piece.style);
            start += piece.utf8.size();
        }
    }
    if (Calls().LineCount() > kMaxLines + kCutSlack)
        DropOldestLines(kMaxLines);
    // A running program's output is followed to its end; log lines leave the view where the reader put it.
    if (std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.style == kLevelStyleBase + 4; }))
        Calls().SetFirstVisibleLine(Calls().LineCount());
}

void COutputView::DropOldestLines(sptr_t keep)
{
    const sptr_t excess = Calls().LineCount() - keep;
    if (excess <= 0)
        return;
    const QuietEdit quiet(Calls());
    Calls().DeleteRange(0, Calls().PositionFromLine(excess));
}

bool COutputView::AcceptsMore()
{
    return !m_roomPending || Calls().Length() < kFloodBytes;
}

void COutputView::PrepareRoom()
{
    if (m_roomPending)
        return;
    m_roomPending = true;
    auto loader = std::make_shared<ScintillaLoader>(Calls().CreateLoader(0));
    const QPointer<COutputView> view(this);
    BackgroundWork::Instance().Start(kRoomLane, QStringLiteral("output room"), [loader, view](const CancelToken& token) {
        // Filler of the room's size; the view deletes it, and the buffer keeps its size.
        const QByteArray filler(kFloodRoom, ' ');
        const bool ok = loader->AddData(filler.constData(), static_cast<std::size_t>(filler.size()));
        BackgroundWork::PostResult(token, [loader, view, ok] {
            if (view) {
                view->m_roomPending = false;
                if (ok)
                    view->MoveIntoRoom(*loader);
            }
        });
    });
}

void COutputView::MoveIntoRoom(ScintillaLoader& loader)
{
    const sptr_t length = Calls().Length();
    if (length < kFloodBytes)
        return; // cleared meanwhile: a small text needs no room
    const auto room = reinterpret_cast<sptr_t>(loader.ConvertToDocument());
    if (room == 0)
        return;
    // The styles as runs, read a slice at a time.
    struct Run {
        sptr_t length;
        int style;
    };
    std::vector<Run> runs;
    Run run{0, -1};
    constexpr sptr_t kReadSlice = 64 << 10;
    for (sptr_t pos = 0; pos < length; pos += kReadSlice) {
        const QByteArray styled = Calls().StyledText({pos, std::min(length, pos + kReadSlice)});
        for (qsizetype i = 1; i < styled.size(); i += 2) {
            const int style = static_cast<unsigned char>(styled[i]);
            if (style != run.style) {
                if (run.length > 0)
                    runs.push_back(run);
                run = {0, style};
            }
            ++run.length;
        }
    }
    runs.push_back(run);
    const sptr_t anchor = Calls().Anchor();
    const sptr_t caret = Calls().CurrentPos();
    const sptr_t firstLine = Calls().FirstVisibleLine();
    const int xOffset = Calls().XOffset();
    const sptr_t old = Calls().DocPointer();
    Calls().AddRefDocument(old);
    const char* text = Calls().CharacterPointer(); // stays put while the old document is unchanged
    Calls().SetDocPointer(room);
    Calls().ReleaseDocument(room); // the view holds it now
    ApplyEditorOptions();          // code page, undo and read-only belong to the document
    {
        const QuietEdit quiet(Calls());
        // One filler byte stays until the text is in: deleting all of it would give the buffer back.
        Calls().DeleteRange(0, kFloodRoom - 1);
        Calls().AppendText(QByteArrayView(text, length));
        Calls().DeleteRange(0, 1);
        // Styled last: an edit before the styled end takes it back, and the engine would restyle with the
        // null lexer whatever it then shows.
        sptr_t pos = 0;
        for (const Run& each : runs) {
            Calls().StartStyling(pos);
            Calls().SetStyling(each.length, each.style);
            pos += each.length;
        }
    }
    Calls().ReleaseDocument(old);
    // Selecting scrolls to the caret: the reader's place is put back after it.
    Calls().SetSel(anchor, caret);
    Calls().SetFirstVisibleLine(firstLine);
    Calls().SetXOffset(xOffset);
}

void COutputView::AppendStyled(const QString& text, int style)
{
    AppendPieces({{text.toUtf8(), style}});
}

void COutputView::ClearAll()
{
    Calls().SetReadOnly(false);
    Calls().ClearAll();
    Calls().SetReadOnly(true);
}

void COutputView::Restyle()
{
    ResetDefaultStyle();
    ApplyTheme();
    ApplyEditorOptions();
}

void COutputView::ShowContextMenu(const QPoint& globalPos)
{
    // The commands act on this view only, whatever view the main window would target.
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    copy->setEnabled(Calls().SelectionStart() != Calls().SelectionEnd());
    QAction* selectAll = menu.addAction(QStringLiteral("Select All"));
    QAction* clearAll = menu.addAction(QStringLiteral("Clear All"));
    QAction* extra = nullptr;
    if (m_extra.run) {
        menu.addSeparator();
        extra = menu.addAction(m_extra.text);
        extra->setEnabled(!m_extra.enabled || m_extra.enabled());
    }
    QAction* chosen = menu.exec(globalPos);
    if (chosen == copy)
        Calls().Copy();
    else if (chosen == selectAll)
        Calls().SelectAll();
    else if (chosen == clearAll)
        ClearAll();
    else if (chosen != nullptr && chosen == extra)
        m_extra.run();
}
