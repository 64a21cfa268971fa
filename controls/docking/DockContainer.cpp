// The window library's dock container and its view page.
#include "controls/docking/DockContainer.h"

#include "controls/docking/Docker.h"
#include "platform/Win32xx/Resource.h"

#include <QVBoxLayout>

namespace Win32xx {

CDockContainer::CViewPage::CViewPage(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

// The former view leaves the layout but is neither deleted nor hidden here. Null is accepted and
// leaves the toolbar alone on the page.
void CDockContainer::CViewPage::SetView(QWidget* view)
{
    if (m_view != nullptr && m_view != view)
        m_layout->removeWidget(m_view);
    m_view = view;
    Arrange();
}

// Can be run repeatedly: the indexOf tests keep the toolbar and the view from being added twice.
// The toolbar's visibility is worked out anew each time, so run it again after adding buttons.
void CDockContainer::CViewPage::Arrange()
{
    CToolBar& toolBar = GetToolBar();
    if (m_layout->indexOf(&toolBar) < 0)
        m_layout->insertWidget(0, &toolBar);
    toolBar.setVisible(toolBar.GetButtonCount() > 0);
    if (m_view != nullptr && m_layout->indexOf(m_view) < 0) {
        m_layout->addWidget(m_view, 1);
        m_view->show();
    }
}

// A container starts as the parent of its own group of one, so m_containerParent can be used
// without a null test.
CDockContainer::CDockContainer(QWidget* parent) : CMyTab(parent), m_containerParent(this)
{
    connect(this, &CTab::PageSelected, this, [this] { emit ActiveContainerChanged(); });
}

CDockContainer::~CDockContainer()
{
    // Containers of the group give their pages back before this one goes.
    const QList<CDockContainer*> children = m_children;
    for (CDockContainer* child : children)
        RemoveContainer(child);
    // This container's page (a member of the most derived class) is gone already, and with it its tab.
    if (m_containerParent != this && m_containerParent != nullptr) {
        m_containerParent->m_children.removeAll(this);
        emit m_containerParent->ActiveContainerChanged();
    }
}

void CDockContainer::SetTabText(const QString& text)
{
    m_tabText = text;
    // The page is titled as its tab: what it holds names itself by the panel it is in, wherever the page is
    // tabbed (a docker's title is its group's active panel's).
    GetViewPage().setWindowTitle(text);
    // The page may be a tab of another container, so the group's parent is searched. Before Create
    // there is no tab, and OnAttach uses the stored text later.
    const int index = m_containerParent->FindPage(&GetViewPage());
    if (index >= 0)
        m_containerParent->SetTabText(index, text);
}

void CDockContainer::SetDockCaption(const QString& caption)
{
    m_caption = caption;
    // The parent emits the signal for the whole group, whichever member's caption changed.
    emit m_containerParent->ActiveContainerChanged();
}

void CDockContainer::SetTabIcon(int iconId)
{
    m_tabIconId = iconId;
    if (m_created)
        m_containerParent->RefreshImages();
}

void CDockContainer::SetView(QWidget* view)
{
    m_view = view;
    if (m_created)
        GetViewPage().SetView(view);
}

void CDockContainer::Create()
{
    if (m_created)
        return;
    // Set before OnAttach, so a call to Create from inside it returns at once instead of adding
    // the tab twice.
    m_created = true;
    OnAttach();
}

void CDockContainer::OnAttach()
{
    GetViewPage().SetView(m_view);
    SetupToolBar();
    GetToolBar().Attach();
    // SetView arranged the page before SetupToolBar ran; arranging again shows the toolbar if it
    // now has buttons.
    GetViewPage().Arrange();
    AddTabPage(&GetViewPage(), m_tabText, 0);
    RefreshImages();
}

// Null, the container itself and a present member are ignored. Create and the removal from another
// group both leave the page in the container's own tabs, from where it is taken, so a page is
// never in two tab controls.
void CDockContainer::AddContainer(CDockContainer* container)
{
    if (container == nullptr || container == this || m_children.contains(container))
        return;
    container->Create();
    if (container->m_containerParent != container)
        container->m_containerParent->RemoveContainer(container);
    const int own = container->FindPage(&container->GetViewPage());
    if (own >= 0)
        container->RemoveTabPage(own);
    container->m_containerParent = this;
    // RefreshImages finds a tab's icon through this list, so the container must join it first.
    m_children.append(container);
    const int index = AddTabPage(&container->GetViewPage(), container->m_tabText);
    RefreshImages();
    SelectPage(index);
}

void CDockContainer::RemoveContainer(CDockContainer* container)
{
    if (container == nullptr || !m_children.contains(container))
        return;
    m_children.removeAll(container);
    const int index = FindPage(&container->GetViewPage());
    if (index >= 0)
        RemoveTabPage(index);
    // Must precede the container's RefreshImages, which looks up owners through m_containerParent
    // and would otherwise search the group just left.
    container->m_containerParent = container;
    container->AddTabPage(&container->GetViewPage(), container->m_tabText);
    container->RefreshImages();
    RefreshImages();
    emit ActiveContainerChanged();
}

// Any member gives the same list: with parent A and children B and C, asking C returns A, B, C.
QList<CDockContainer*> CDockContainer::GetAllContainers() const
{
    QList<CDockContainer*> all;
    all.append(m_containerParent);
    all.append(m_containerParent->m_children);
    return all;
}

CDockContainer* CDockContainer::GetActiveContainer() const
{
    const CDockContainer* parent = m_containerParent;
    QWidget* page = parent->GetActiveView();
    for (CDockContainer* c : GetAllContainers()) {
        if (&c->GetViewPage() == page)
            return c;
    }
    // Null when the selected page belongs to no container of the group, or no page is selected.
    return nullptr;
}

CDockContainer* CDockContainer::GetContainerFromView(const QWidget* view) const
{
    for (CDockContainer* c : GetAllContainers()) {
        if (c->GetView() == view)
            return c;
    }
    return nullptr;
}

void CDockContainer::SetHideSingleTab(bool hide)
{
    m_hideSingleTab = hide;
    RecalcLayout();
}

bool CDockContainer::IsStripHidden() const
{
    // The strip returns as soon as a second page joins, unless the base class hides it for its own
    // reasons.
    return CMyTab::IsStripHidden() || (m_hideSingleTab && GetItemCount() == 1);
}

void CDockContainer::RefreshImages()
{
    // One image per tab, in tab order: the tab icon of the container that owns the page.
    QList<QIcon> images;
    for (int i = 0; i < GetItemCount(); ++i) {
        int iconId = -1;
        for (CDockContainer* c : GetAllContainers()) {
            if (&c->GetViewPage() == CTab::GetView(i))
                iconId = c->m_tabIconId;
        }
        // A tab without an icon still gets an empty entry, so image and tab numbers stay equal.
        // Three tabs with no icon on the second get the images 0, -1 and 2.
        images << (iconId >= 0 ? LoadIconResource(iconId) : QIcon());
    }
    SetImageList(images);
    for (int i = 0; i < GetItemCount(); ++i)
        SetTabImage(i, images.at(i).isNull() ? -1 : i);
}

CDocker* CDockContainer::GetDocker() const
{
    // Null when no docker was set or once it has been deleted, so callers must test it.
    return m_docker.data();
}

void CDockContainer::SetDocker(CDocker* docker)
{
    m_docker = docker;
}

} // namespace Win32xx
