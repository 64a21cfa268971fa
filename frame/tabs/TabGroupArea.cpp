// The document area: the tab groups, moving documents between them, rotating and merging them.
#include "frame/tabs/TabGroupArea.h"

#include "core/document/Document.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/splitview/SplitView.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "platform/FileNameBytes.h"

#include <QSplitter>
#include <QVBoxLayout>

// Keeps the open documents in one or two tab groups inside a splitter. m_main is there from
// construction on, m_second only while a second group is in use, and m_active is one of them;
// adding, switching and moving start from the active group. Selections end in OnTabSelected, which
// tells the host the active document. The area is also a view of its documents, so their changes
// redraw the tabs. Closing and moving finish with MergeTabGroups, which drops a group left empty
// beside another.
TabGroupArea::TabGroupArea(TabGroupHost host, QWidget* parent)
    : QWidget(parent), m_host(std::move(host)), m_splitter(new QSplitter(this)), m_main(nullptr), m_active(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_splitter->setChildrenCollapsible(false);
    m_main = NewGroup();
    m_active = m_main;
}

TabGroupArea::~TabGroupArea()
{
    // The loop counts on RemoveView calling OnDocumentDetached, which takes the document out of
    // m_watched. The list changes during the call, so the last entry is read afresh each time
    // instead of iterating.
    while (!m_watched.empty())
        m_watched.back()->RemoveView(this);
}

CFileTabbedMDI* TabGroupArea::NewGroup()
{
    auto* group = new CFileTabbedMDI(this, m_splitter);
    // A group made later has to take over the present tab position, since ApplyTabPositions
    // reaches only the groups that exist when it runs.
    group->GetTab()->SetTabsAtTop(m_tabsOnTop);
    m_splitter->addWidget(group);
    return group;
}

void TabGroupArea::DropGroup(CFileTabbedMDI* group)
{
    // The group may be the sender of the event that emptied it: it goes once that event is over, and
    // with the area at the latest.
    group->hide();
    // The new parent takes the group out of the splitter at once, so the remaining group gets the
    // room although the widget still lives.
    group->setParent(this);
    group->deleteLater();
}

void TabGroupArea::SetActiveGroup(CFileTabbedMDI* group)
{
    // A group that is neither of the two, such as one already dropped but not yet deleted, is
    // ignored, so m_active cannot come to point at it.
    if (group == m_main || (group != nullptr && group == m_second))
        m_active = group;
}

void TabGroupArea::AddDocument(CDocument* doc, CSplitView* view, const QString& text)
{
    if (view == nullptr)
        return;
    m_active->AddMDIChild(view, text);
}

bool TabGroupArea::ActivateDocument(CDocument* doc)
{
    CFileTabbedMDI* group = GroupOf(doc);
    if (group == nullptr)
        return false;
    m_active = group;
    const int index = group->GetTab()->FindDocumentTab(doc);
    // Selecting the tab that is already current would bring no page change to report, so the
    // activation is run by hand.
    if (group->GetTab()->GetCurSel() == index)
        OnTabSelected(group, index);
    else
        group->GetTab()->SelectPage(index);
    return true;
}

CDocument* TabGroupArea::ActiveDocument() const
{
    return m_active->ActiveDocument();
}

CSplitView* TabGroupArea::ActiveSplitView() const
{
    return m_active->ActiveSplitView();
}

CFileTabbedMDI* TabGroupArea::GroupOf(const CDocument* doc) const
{
    if (doc == nullptr)
        return nullptr;
    for (CFileTabbedMDI* group : {m_main, m_second}) {
        if (group != nullptr && group->GetTab()->FindDocumentTab(doc) >= 0)
            return group;
    }
    return nullptr;
}

std::vector<CDocument*> TabGroupArea::Documents() const
{
    std::vector<CDocument*> docs;
    for (CFileTabbedMDI* group : {m_main, m_second}) {
        // The main group's documents come first, each group's in tab order.
        for (int i = 0; group != nullptr && i < group->Count(); ++i)
            docs.push_back(group->GetTab()->GetTabDocument(i));
    }
    return docs;
}

int TabGroupArea::TabCount() const
{
    return m_main->Count() + (m_second != nullptr ? m_second->Count() : 0);
}

void TabGroupArea::CloseDocument(CDocument* doc)
{
    CFileTabbedMDI* group = GroupOf(doc);
    if (group == nullptr)
        return;
    m_active = group;
    // The tab goes first, so GroupOf no longer finds the document if a notice arrives while the
    // area detaches from it. The strip only hands the page back; it is deleted here, after
    // RemoveView.
    QWidget* page = group->GetTab()->RemoveTabPage(group->GetTab()->FindDocumentTab(doc));
    doc->RemoveView(this);
    delete page;
    // MergeTabGroups changes m_active when the group just emptied is dropped in favour of the
    // other; comparing with the old value shows whether that happened.
    CFileTabbedMDI* wasActive = m_active;
    MergeTabGroups();
    // A promoted group brings its own selected document.
    if (m_active != wasActive)
        OnTabSelected(m_active, m_active->GetTab()->GetCurSel());
}

int TabGroupArea::MoveToOtherTabGroup(bool vertical)
{
    // The direction counts only when the second group is made here. With two groups present the
    // document just crosses over and the layout stays.
    if (m_second == nullptr) {
        m_second = NewGroup();
        m_dock = vertical ? Right : Bottom;
        m_splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
        const int whole = vertical ? m_splitter->width() : m_splitter->height();
        // The first group takes the odd pixel: a width of 801 is split into 401 and 400.
        m_splitter->setSizes({whole - whole / 2, whole / 2});
    }
    // Held in a local because m_active can change during the move: detaching selects another tab
    // in this group, and AddMDIChild then makes the target group active.
    CFileTabbedMDI* from = m_active;
    CDocument* doc = from->ActiveDocument();
    if (doc != nullptr) {
        CFileTabbedMDI* to = from == m_main ? m_second : m_main;
        auto* page = qobject_cast<CSplitView*>(from->GetTab()->DetachTabPage(from->GetTab()->FindDocumentTab(doc)));
        to->AddMDIChild(page, doc->ShownTabName());
        page->setFocus();
    }
    // Drops the source group if its last document left. With no document to move, the second group
    // just made is empty and goes again.
    MergeTabGroups();
    return 1;
}

int TabGroupArea::RotateTabGroup()
{
    if (m_second == nullptr)
        return 1;
    m_dock = m_dock == Right ? Bottom : Right;
    m_splitter->setOrientation(m_dock == Right ? Qt::Horizontal : Qt::Vertical);
    const int whole = m_dock == Right ? m_splitter->width() : m_splitter->height();
    // The old sizes were measured along the other axis, so the room is halved afresh.
    m_splitter->setSizes({whole - whole / 2, whole / 2});
    return 1;
}

void TabGroupArea::MergeTabGroups()
{
    if (m_second == nullptr)
        return;
    // With tabs in both groups nothing changes. If only the second has tabs, it is promoted; if
    // the second is empty, it goes, even when the main group is empty too, so one group remains in
    // either case.
    if (m_second->Count() > 0) {
        if (m_main->Count() > 0)
            return;
        // The second group takes the main group's place.
        DropGroup(m_main);
        m_main = m_second;
    } else {
        DropGroup(m_second);
    }
    m_second = nullptr;
    m_dock = NoSecond;
    // m_active may still name the dropped group, so it is set in both cases.
    m_active = m_main;
}

int TabGroupArea::SwitchTab(bool forward)
{
    CFileTab* tab = m_active->GetTab();
    const int count = tab->GetItemCount();
    if (count == 0)
        return 1;
    // Adding count - 1 steps back without going below zero: with 4 tabs, back from 0 gives 3 % 4 =
    // 3, and forward from 3 gives 4 % 4 = 0. The test for no tabs above keeps the division from
    // being by zero.
    const int next = (tab->GetCurSel() + (forward ? 1 : count - 1)) % count;
    ActivateDocument(tab->GetTabDocument(next));
    // The hidden page had the keyboard: it goes to the page now shown.
    if (CSplitView* page = ActiveSplitView())
        page->setFocus();
    return 1;
}

void TabGroupArea::ApplyTabPositions(bool onTop)
{
    m_tabsOnTop = onTop;
    for (CFileTabbedMDI* group : {m_main, m_second}) {
        if (group != nullptr)
            group->GetTab()->SetTabsAtTop(onTop);
    }
}

void TabGroupArea::UpdateTabTitle(CDocument* doc)
{
    CFileTabbedMDI* group = GroupOf(doc);
    if (group == nullptr)
        return;
    // The preview's page title takes the file name's place while the preview shows.
    const QString title = PreviewTitle(doc);
    group->GetTab()->SetTabText(group->GetTab()->FindDocumentTab(doc), title.isEmpty() ? doc->ShownTabName() : ShownFileName(title));
    group->GetTab()->RefreshTabLook();
}

void TabGroupArea::RedrawTabs(CFileTabbedMDI* group)
{
    // A null group stands for both.
    for (CFileTabbedMDI* each : {m_main, m_second}) {
        if (each != nullptr && (group == nullptr || group == each))
            each->GetTab()->RefreshTabLook();
    }
}

void TabGroupArea::Watch(CDocument& doc)
{
    // The list m_watched is not touched here; OnDocumentAttached and OnDocumentDetached keep it.
    doc.AddView(this);
}

void TabGroupArea::OnDocumentAttached(CDocument* doc)
{
    m_watched.push_back(doc);
}

void TabGroupArea::OnDocumentDetached(CDocument* doc)
{
    std::erase(m_watched, doc);
}

void TabGroupArea::OnDocumentChanged(CDocument* doc, DocumentChange)
{
    // The kind of change is not looked at, and a document without a tab is passed over.
    if (CFileTabbedMDI* group = GroupOf(doc))
        RedrawTabs(group);
}

void TabGroupArea::OnTabSelected(CFileTabbedMDI* group, int index)
{
    // A negative index means no tab is current. While the host reports that it is busy, the
    // selection is passed over: m_active, the tab colours and the host's active document are left
    // alone.
    if (index < 0 || (m_host.isBusy && m_host.isBusy()))
        return;
    m_active = group;
    // Text colours depend on which tab is selected, so they are refreshed with each selection.
    group->GetTab()->RefreshTabLook();
    if (m_host.documentActivated)
        m_host.documentActivated(group->GetTab()->GetTabDocument(index));
}
