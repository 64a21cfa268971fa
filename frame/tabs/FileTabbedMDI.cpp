// One tab group of documents.
#include "frame/tabs/FileTabbedMDI.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "frame/splitview/SplitView.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/TabGroupArea.h"

#include <QMouseEvent>
#include <QVBoxLayout>

// Holds one tab group: a strip that fills the widget and has split views as its pages. Selections
// reported by the strip go on to the TabGroupArea together with this group, so the area knows
// which of its groups is meant. AddMDIChild holds the strip's signals back until the new tab has
// its document, then has the selection reported. The calls on views just pass through to the split
// view.
CFileTabbedMDI::CFileTabbedMDI(TabGroupArea* area, QWidget* parent) : QWidget(parent), m_area(area), m_tab(new CFileTab(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tab);
    connect(m_tab, &Win32xx::CTab::PageSelected, this, [this](int index) { m_area->OnTabSelected(this, index); });
}

CFileTabbedMDI::~CFileTabbedMDI() = default;

CSplitView* CFileTabbedMDI::AddMDIChild(CSplitView* view, const QString& text)
{
    CDocument* doc = view->GetDocument();
    if (doc != nullptr)
        m_area->Watch(*doc);
    // The document is known to the tab before the tab is selected.
    const bool blocked = m_tab->blockSignals(true);
    const int index = m_tab->AddTabPage(view, text);
    m_tab->blockSignals(blocked);
    m_tab->SetTabParam(index, reinterpret_cast<quintptr>(doc));
    m_tab->RefreshTabLook();
    m_area->SetActiveGroup(this);
    // If the tab became current while signals were blocked, nobody has heard of it, so the area is
    // told directly. Otherwise SelectPage makes the strip report it.
    if (m_tab->GetCurSel() == index)
        m_area->OnTabSelected(this, index);
    else
        m_tab->SelectPage(index);
    return view;
}

int CFileTabbedMDI::ShowChildView(CSplitView* view, int kind)
{
    view->SetView(kind);
    return 1;
}

int CFileTabbedMDI::DestroyChildViews(CSplitView* view)
{
    const CDocument* doc = view->GetDocument();
    if (doc != nullptr && doc->IsHexMode())
        view->DestroyTextView();
    else
        view->DestroyHexView();
    return 1;
}

int CFileTabbedMDI::DestroyTextView(CSplitView* view)
{
    view->DestroyTextView();
    return 1;
}

int CFileTabbedMDI::DestroyHexView(CSplitView* view)
{
    view->DestroyHexView();
    return 1;
}

int CFileTabbedMDI::Count() const
{
    return m_tab->GetItemCount();
}

CDocument* CFileTabbedMDI::ActiveDocument() const
{
    return m_tab->GetTabDocument(m_tab->GetCurSel());
}

CSplitView* CFileTabbedMDI::ActiveSplitView() const
{
    // Null when no page is active or the page is not a split view.
    return qobject_cast<CSplitView*>(m_tab->GetActiveView());
}

void CFileTabbedMDI::mousePressEvent(QMouseEvent* event)
{
    m_area->SetActiveGroup(this);
    QWidget::mousePressEvent(event);
}

// The first press of the double click has already made this group active through mousePressEvent,
// so the command finds it active.
void CFileTabbedMDI::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The group's empty area: a new document.
    if (event->button() == Qt::LeftButton && m_area->Host().sendCommand)
        m_area->Host().sendCommand(CommandId::New);
}
