// The split view: one page that switches between the document's views and holds a split's second half.
#include "frame/splitview/SplitView.h"

#include "core/document/Document.h"
#include "core/fileaccess/FileAccess.h"
#include "core/services/ILocatorBar.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "editing/hex/HexEditView.h"
#include "platform/Win32xx/WndBase.h"

#include <QEvent>
#include <QPainter>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The bar between the halves: the rebar colour (or a grey green) with a line along each long side.
class SplitBarHandle : public QSplitterHandle {
public:
    SplitBarHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const RebarTheme theme = Services::Frame().GetRebarTheme();
        const QRect r = rect();
        painter.fillRect(r, Win32xx::ColorFromRef(theme.useThemes ? theme.bkgnd1 : 0xB4C8C8));
        painter.setPen(Win32xx::ColorFromRef(0xA0A0A0));
        // A bar wider than it is tall lies between stacked halves, so its long sides are the top
        // and the bottom.
        if (r.width() > r.height()) {
            painter.drawLine(r.left(), r.top(), r.right(), r.top());
            painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        } else {
            painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
            painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
    }
};

class SplitBar : public QSplitter {
public:
    explicit SplitBar(QWidget* parent) : QSplitter(parent)
    {
        setHandleWidth(5);
        setChildrenCollapsible(false);
        // The halves are resized when the bar is let go, as the docking library does.
        setOpaqueResize(false);
    }

protected:
    // QSplitter calls this when it needs a handle, which is how the custom bar replaces the
    // standard one.
    QSplitterHandle* createHandle() override { return new SplitBarHandle(orientation(), this); }
};

} // namespace

// m_splitter is declared before m_stack, so it already exists when the stack takes it as parent.
CSplitView::CSplitView(CDocument* doc, QWidget* parent, int index)
    : QWidget(parent), m_doc(doc), m_index(index), m_splitter(new SplitBar(this)), m_stack(new QStackedWidget(m_splitter))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_splitter->addWidget(m_stack);
    SetView(TextKind); // makes the text view
    if (doc != nullptr)
        doc->AddView(this);
}

CSplitView::~CSplitView()
{
    // The second half and the views go before the members they use.
    delete m_second.data();
    delete m_text.data();
    delete m_hex.data();
    delete m_preview.data();
    // A document that went first has cleared m_doc through OnDocumentDetached, and there is no
    // list left to leave.
    if (m_doc != nullptr)
        m_doc->RemoveView(this);
}

CSplitView* CSplitView::Of(const CDocument* doc, int index)
{
    if (doc == nullptr)
        return nullptr;
    // Other kinds of watcher can be in the list, so the cast filters them out and the index then
    // tells the two halves apart.
    for (IDocumentWatcher* watcher : doc->Views()) {
        auto* split = dynamic_cast<CSplitView*>(watcher);
        if (split != nullptr && split->m_index == index)
            return split;
    }
    return nullptr;
}

void CSplitView::CloseCompletionLists(const CDocument* doc)
{
    for (const int index : {0, 1}) {
        const CSplitView* split = Of(doc, index);
        // An unsplit document has no half 1, and a half may have no text view: both are passed
        // over.
        if (CTextEditView* view = split != nullptr ? split->GetTextView() : nullptr)
            view->Calls().AutoCCancel();
    }
}

void CSplitView::OnDocumentDetached(CDocument* doc)
{
    if (m_doc == doc)
        m_doc = nullptr;
}

CHexEditView* CSplitView::GetHexView()
{
    // Making the view does not select it; SetView does that. FindHexView looks without creating.
    if (m_hex == nullptr) {
        m_hex = new CHexEditView(m_stack);
        m_hex->SetDocument(m_doc);
        m_stack->addWidget(m_hex);
        m_hex->ApplySettings();
    }
    return m_hex;
}

void CSplitView::SetWebView(QWidget* preview)
{
    // The old pane is destroyed before the new one is kept. Passing null just removes it.
    delete m_preview.data();
    m_preview = preview;
    if (preview != nullptr)
        m_stack->addWidget(preview);
}

void CSplitView::SetView(int kind)
{
    QWidget* shown = nullptr;
    switch (kind) {
    case HexKind:
        shown = GetHexView();
        break;
    case PreviewKind:
        shown = m_preview;
        break;
    default:
        if (m_text == nullptr) {
            m_text = new CTextEditView(m_stack);
            // The filter lets eventFilter see the focus arrive in this half.
            m_text->installEventFilter(this);
            m_text->FollowSettingsChanges();
            m_text->Create();
            m_stack->addWidget(m_text);
        }
        shown = m_text;
        // A number outside the enum is shown as text, so m_shown holds one of the three kinds.
        kind = TextKind;
        break;
    }
    // A preview that was not set ends here, before m_shown changes, so the view on screen stays.
    if (shown == nullptr)
        return;
    m_shown = kind;
    m_stack->setCurrentWidget(shown);
    setFocusProxy(kind == TextKind && m_secondCurrent && m_second != nullptr ? m_second->m_text.data() : shown);
    // The strip shows a text view's marks; beside a hex view or a preview, none.
    Services::LocatorBar().Repaint();
}

CTextEditView* CSplitView::CurrentTextView() const
{
    // Falls back to this half's own text view, which is itself null after DestroyTextView until
    // SetView makes another.
    if (m_secondCurrent && m_second != nullptr && m_second->m_text != nullptr)
        return m_second->m_text;
    return m_text;
}

void CSplitView::SetSecondCurrent(bool second)
{
    // The request is dropped when the second half has no text view, so the flag cannot be set for
    // a missing target.
    m_secondCurrent = second && m_second != nullptr && m_second->m_text != nullptr;
    QWidget* proxy = m_secondCurrent ? m_second->m_text.data() : m_text.data();
    // Setting the proxy again while the focus arrives would move the focus.
    if (m_shown == TextKind && m_text != nullptr && focusProxy() != proxy)
        setFocusProxy(proxy);
}

bool CSplitView::eventFilter(QObject* watched, QEvent* event)
{
    // The flag lives in the first half, so a second half that gains the focus reports it there.
    // The event itself still goes on to the view.
    if (event->type() == QEvent::FocusIn && watched == m_text) {
        if (m_index == 0)
            SetSecondCurrent(false);
        else if (CSplitView* first = Of(m_doc, 0))
            first->SetSecondCurrent(true);
    }
    return QWidget::eventFilter(watched, event);
}

void CSplitView::DestroyTextView()
{
    // The proxy is dropped while the view still exists. m_text then becomes null by itself, and
    // the next SetView(TextKind) makes a new view.
    if (m_shown == TextKind)
        setFocusProxy(nullptr);
    delete m_text.data();
}

void CSplitView::DestroyHexView()
{
    // m_shown still says hex afterwards, so callers follow with SetView to put another view in
    // place.
    if (m_shown == HexKind)
        setFocusProxy(nullptr);
    delete m_hex.data();
}

void CSplitView::InitTextView(CDocument& doc, int splitIndex)
{
    if (m_text == nullptr)
        SetView(TextKind);
    // The second half shares text that is already loaded; the lexer and the read-only mark belong
    // to the document and are set by the first half alone.
    if (splitIndex != 0) {
        m_text->ShareDocument(doc, splitIndex);
        return;
    }
    m_text->AttachDocument(doc, 0);
    LexerInfo* lexer = doc.GetLexer();
    // The limit itself still gets colours: with a maximum of 1000 lines, 1000 are highlighted and
    // 1001 are not.
    if (Settings->noSynHilightForLarge && m_text->GetLineCount() > Settings->synHilightMaxLine)
        lexer = nullptr;
    doc.SetLexer(lexer);
    FileStatus status;
    // If the file is untitled, cannot be queried or does not exist, the read-only mark is left as
    // it was.
    if (!doc.IsUntitled() && FileAccessFor(doc.Location()).Stat(doc.GetPathName(), status) && status.exists)
        doc.SetReadOnly(!status.writable);
}

void CSplitView::DockSecond(CSplitView* second, int kind)
{
    // Runs before the checks, so a null half or NotSplit still removes the present split.
    CloseSecond();
    if (second == nullptr || kind == NotSplit)
        return;
    m_second = second;
    m_splitter->setOrientation(kind == SplitBelow ? Qt::Vertical : Qt::Horizontal);
    // The splitter becomes the parent of the half, which was created without one.
    m_splitter->addWidget(second);
    second->show();
    const int whole = kind == SplitBelow ? m_splitter->height() : m_splitter->width();
    // The first half takes the odd pixel: 501 gives 251 and 250.
    m_splitter->setSizes({whole - whole / 2, whole / 2});
}

void CSplitView::CloseSecond()
{
    // The focus given to the page goes to the half that stays.
    SetSecondCurrent(false);
    // The destructor of the half takes it off the document's list, and m_second turns null by
    // itself. Without a split this does nothing.
    delete m_second.data();
}

void CSplitView::SplitDocument(CDocument& doc, int kind)
{
    CSplitView* first = Of(&doc, 0);
    // Hex mode has no text to share, so the request is ignored there and the split type stays
    // unchanged.
    if (first == nullptr || doc.IsHexMode())
        return;
    // The old split goes first whatever the kind, so NotSplit or an unknown number ends as a plain
    // removal.
    first->CloseSecond();
    doc.SetSplitType(NotSplit);
    if (kind != SplitBelow && kind != SplitRight)
        return;
    // The constructor registers the new half with the document under index 1, where Of can find
    // it.
    auto* second = new CSplitView(&doc, nullptr, 1);
    first->DockSecond(second, kind);
    second->InitTextView(doc, 1);
    // Recorded last, once the half is docked and shows the text; the split commands compare
    // against this value to decide between splitting and removing.
    doc.SetSplitType(kind);
}
