// Panel creation, placement rules, lock and reset, and notification delivery.
#include "frame/panels/PanelManager.h"

#include "controls/docking/DockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"
#include "frame/panels/PanelStandIn.h"
#include "frame/panels/PanelTable.h"
#include "platform/UiThread.h"

#include <QMainWindow>
#include <QTabWidget>

#include <algorithm>

namespace {

const QString kFindResultText = QStringLiteral("Find Result");
constexpr const char* kPanelIdProperty = "panelId";
// Marks the Find Result windows made beside the first one: they close with the program.
constexpr const char* kExtraWindowProperty = "extraFindResultWindow";
constexpr const char* kPlacedProperty = "panelPlaced";

// The default factory. It gives null for an id with no registered panel, as well as for a panel
// whose widget is of another type.
CMyDocker* MakeRegisteredDocker(int id)
{
    IPanel* panel = Registries::Panels().Find(id);
    QDockWidget* widget = panel != nullptr ? panel->CreateDocker() : nullptr;
    auto* docker = qobject_cast<CMyDocker*>(widget);
    if (docker == nullptr)
        delete widget;  // not a docking panel: the panel does not exist
    return docker;
}

} // namespace

// An empty factory selects the registry. The frame is the QObject parent, so it destroys the
// manager along with itself.
PanelManager::PanelManager(QMainWindow* frame, Factory factory)
    : QObject(frame), m_frame(frame), m_factory(factory ? std::move(factory) : Factory(MakeRegisteredDocker))
{
}

PanelManager::~PanelManager() = default;

CMyDocker* PanelManager::GetDockerByID(int id) const
{
    const auto it = m_panels.find(id);
    CMyDocker* docker = it != m_panels.end() ? it->second.data() : nullptr;
    if (docker != nullptr && !IsClosed(docker))
        return docker;
    // Its close button took it out of its group, or closed its group: the panel is gone, as when a docked one is
    // closed.
    if (docker != nullptr)
        docker->deleteLater();
    // An extra Find Result window that went (closed, or dropped at exit) leaves the panel to the newest window
    // still open: the next search, Show and the menu's mark reach that one rather than making another beside it.
    for (auto other = m_dockers.rbegin(); other != m_dockers.rend(); ++other) {
        if (*other != nullptr && *other != docker && PanelIdOf(*other) == id && !IsClosed(*other))
            return other->data();
    }
    return nullptr;
}

void PanelManager::MarkPlaced(CMyDocker* docker)
{
    docker->setProperty(kPlacedProperty, true);
}

// Only the outermost head's visibility counts, so a tab that is not the one shown is still open. A
// widget that was never shown also reports itself hidden; the placed mark keeps a docker just made
// from being taken for closed.
bool PanelManager::IsClosed(const CMyDocker* docker)
{
    const Win32xx::CDocker* head = docker;
    while (head->GetTabbedInto() != nullptr)
        head = head->GetTabbedInto();
    return head->property(kPlacedProperty).toBool() && head->isHidden();
}

void PanelManager::Register(int id, CMyDocker* docker)
{
    // QMainWindow matches dock widgets by object name when it saves and restores its state, so the
    // name must stay stable for an id; id 12 gives "panel-12".
    docker->setObjectName(QStringLiteral("panel-%1").arg(id));
    docker->setProperty(kPanelIdProperty, id);
    // Closing a docker destroys it, and its pointer goes with it.
    docker->setAttribute(Qt::WA_DeleteOnClose);
    m_panels[id] = docker;
    m_dockers.emplace_back(docker);
    // A panel dragged to another side takes that side's tab position.
    connect(docker, &QDockWidget::dockLocationChanged, this, [this, docker] { ApplyTabPosition(docker); });
}

CMyDocker* PanelManager::NewDockerFromID(int id)
{
    if (!IsPanelId(id))
        return nullptr;
    CMyDocker* docker = m_factory(id);
    if (docker != nullptr)
        Register(id, docker);
    return docker;
}

bool PanelManager::IsStandIn(const CMyDocker* docker)
{
    return dynamic_cast<const CPanelStandIn*>(docker) != nullptr;
}

CMyDocker* PanelManager::NewStandInFromID(int id)
{
    IPanel* panel = IsPanelId(id) ? Registries::Panels().Find(id) : nullptr;
    if (panel == nullptr)
        return NewDockerFromID(id);
    auto* standIn = new CPanelStandIn(QString::fromUtf8(panel->Info().caption), panel->TabIcon());
    Register(id, standIn);
    panel->Defer();
    return standIn;
}

void PanelManager::WatchStandIn(CMyDocker* standIn)
{
    CMyDocker* head = DockAncestor(standIn);
    if (head == nullptr || head == standIn || head->GetContainer() == nullptr)
        return;
    // The group may outlive this manager while the window goes down.
    const QPointer<PanelManager> self(this);
    connect(head->GetContainer(), &Win32xx::CDockContainer::ActiveContainerChanged, standIn, [self, standIn] {
        if (self == nullptr)
            return;
        QMetaObject::invokeMethod(self, [self, watched = QPointer<CMyDocker>(standIn)] {
            const Win32xx::CDockContainer* container = watched != nullptr ? watched->GetContainer() : nullptr;
            // A stand-in whose group went is a closed panel: it is not made.
            if (!self->m_closing && container != nullptr && watched->GetTabbedInto() != nullptr &&
                container->GetContainerParent() != container && container->GetActiveContainer() == container)
                self->ReplaceStandIn(watched);
        }, Qt::QueuedConnection);
    });
}

CMyDocker* PanelManager::ReplaceStandIn(CMyDocker* standIn)
{
    const int id = PanelIdOf(standIn);
    CMyDocker* head = DockAncestor(standIn);
    Win32xx::CDockContainer* group = head != standIn ? head->GetContainer() : nullptr;
    if (group == nullptr) {
        // Not a tab of a group (never so as made): the panel docks anew on its side.
        delete standIn;
        CMyDocker* docker = NewDockerFromID(id);
        if (docker != nullptr)
            PlaceNew(id, docker);
        return docker;
    }
    // The tab strip only appends: the tabs after the stand-in step out and come back behind the panel.
    const QList<Win32xx::CDockContainer*> all = group->GetAllContainers();
    const QList<Win32xx::CDockContainer*> after = all.mid(all.indexOf(standIn->GetContainer()) + 1);
    for (Win32xx::CDockContainer* container : after)
        group->RemoveContainer(container);
    // The container leaves the group before its docker is deleted, so the group is not left
    // holding a destroyed page.
    group->RemoveContainer(standIn->GetContainer());
    // Style and features carry the layout lock over to the panel; without them a panel made in a
    // locked layout could be moved or closed.
    const int style = standIn->GetDockStyle();
    const QDockWidget::DockWidgetFeatures features = standIn->features();
    delete standIn;
    CMyDocker* docker = NewDockerFromID(id);
    if (docker != nullptr) {
        docker->DockAsTab(head);
        MarkPlaced(docker);
        docker->SetDockStyle(style);
        docker->setFeatures(features);
        ApplyTabPosition(docker);
    }
    // The later tabs come back even when the panel could not be made.
    for (Win32xx::CDockContainer* container : after)
        group->AddContainer(container);
    // Activation waits until the tabs are back, since removing and adding them can change the
    // active page.
    if (docker != nullptr)
        ActivatePage(docker);
    return docker;
}

CMyDocker* PanelManager::GetMadeDocker(int id) const
{
    CMyDocker* docker = GetDockerByID(id);
    return IsStandIn(docker) ? nullptr : docker;
}

CMyDocker* PanelManager::MakePanel(int id)
{
    CMyDocker* docker = GetDockerByID(id);
    return IsStandIn(docker) ? ReplaceStandIn(docker) : docker;
}

// The result is a snapshot of plain pointers. Callers may delete dockers while walking it, but
// must not keep it across a return to the event loop.
std::vector<CMyDocker*> PanelManager::Dockers() const
{
    std::vector<CMyDocker*> alive;
    for (const QPointer<CMyDocker>& docker : m_dockers) {
        if (docker != nullptr)
            alive.push_back(docker.data());
    }
    return alive;
}

// Follows nested tabbing to the top: C tabbed into B, itself tabbed into A, gives A.
CMyDocker* PanelManager::DockAncestor(CMyDocker* docker) const
{
    if (docker == nullptr)
        return nullptr;
    auto* ancestor = qobject_cast<CMyDocker*>(docker->GetTabbedInto());
    return ancestor != nullptr ? DockAncestor(ancestor) : docker;
}

CMyDocker* PanelManager::FindDockerOnSide(Qt::DockWidgetArea side) const
{
    for (CMyDocker* docker : Dockers()) {
        // Tabbed dockers are skipped because the window's layout knows the group by its head. With
        // several heads on a side, the one made first wins.
        if (docker->GetTabbedInto() == nullptr && docker->IsDocked() && m_frame->dockWidgetArea(docker) == side)
            return docker;
    }
    return nullptr;
}

int PanelManager::DockSize(const CMyDocker* docker) const
{
    // The cast only satisfies DockAncestor's signature; nothing is changed through it.
    auto* ancestor = DockAncestor(const_cast<CMyDocker*>(docker));
    if (ancestor == nullptr)
        return 0;
    const Qt::DockWidgetArea area = m_frame->dockWidgetArea(ancestor);
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? ancestor->width() : ancestor->height();
}

// Expects the head of a group, as resizeDocks works on docks that the window itself lays out. On
// the left and right the size is a width, elsewhere a height.
void PanelManager::SetDockSize(CMyDocker* docker, int size)
{
    const Qt::DockWidgetArea area = m_frame->dockWidgetArea(docker);
    const Qt::Orientation orientation =
        area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Horizontal : Qt::Vertical;
    m_frame->resizeDocks({docker}, {size}, orientation);
}

void PanelManager::ActivatePage(CMyDocker* docker)
{
    CMyDocker* ancestor = DockAncestor(docker);
    Win32xx::CDockContainer* group = ancestor != nullptr ? ancestor->GetContainer() : nullptr;
    // A null docker has no ancestor and so no group, which ends the method before the docker is
    // used.
    if (group == nullptr || docker->GetContainer() == nullptr)
        return;
    // The container's place in the group's list serves as its page number; -1 means it is not in
    // the group.
    const int index = static_cast<int>(group->GetAllContainers().indexOf(docker->GetContainer()));
    if (index >= 0)
        group->SelectPage(index);
}

void PanelManager::SetTabPositions(bool verticalOnTop, bool horizontalOnTop)
{
    // The settings are stored before they are applied, because ApplyTabPosition reads them, now
    // and for panels docked later. "Vertical" stands for the left and right sides.
    m_verticalTabsOnTop = verticalOnTop;
    m_horizontalTabsOnTop = horizontalOnTop;
    const auto position = [](bool onTop) { return onTop ? QTabWidget::North : QTabWidget::South; };
    // Panels the user tabs onto each other in the window's own dock tabs.
    m_frame->setTabPosition(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, position(verticalOnTop));
    m_frame->setTabPosition(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, position(horizontalOnTop));
    for (CMyDocker* docker : Dockers())
        ApplyTabPosition(docker);
}

void PanelManager::ApplyTabPosition(CMyDocker* docker)
{
    CMyDocker* ancestor = DockAncestor(docker);
    if (ancestor == nullptr || ancestor->isFloating() || docker->GetContainer() == nullptr)
        return;
    // The side is the head's, while the setting goes to the docker's own container, so each tab of
    // a group has to be handled in turn.
    switch (m_frame->dockWidgetArea(ancestor)) {
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea: docker->GetContainer()->SetTabsAtTop(m_verticalTabsOnTop); break;
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea: docker->GetContainer()->SetTabsAtTop(m_horizontalTabsOnTop); break;
    default: break;
    }
}

// The docker must be new and undocked. Marking follows docking, and activation comes last because
// it needs the tab to be in the group.
void PanelManager::PlaceNew(int id, CMyDocker* docker)
{
    const Qt::DockWidgetArea side = PanelSide(id);
    if (CMyDocker* group = FindDockerOnSide(side)) {
        docker->DockAsTab(group);
        MarkPlaced(docker);
        ApplyTabPosition(docker);
        ActivatePage(docker);
    } else {
        docker->DockIn(m_frame, side, kDefaultSize);
        MarkPlaced(docker);
        SetDockSize(docker, kDefaultSize + 1);
        ApplyTabPosition(docker);
    }
}

int PanelManager::ShowPanel(int id, CMyDocker* docker)
{
    if (docker == nullptr) {
        docker = MakePanel(id);
        if (docker == nullptr) {
            if ((docker = NewDockerFromID(id)) != nullptr)
                PlaceNew(id, docker);
            return 1;
        }
    }
    if (IsStandIn(docker))
        docker = ReplaceStandIn(docker);
    if (docker == nullptr)
        return 1;
    // A group squeezed to 30 goes back to 250, while one at exactly 50 keeps its size. The
    // ancestor is not null here, because the docker is not.
    if (CMyDocker* ancestor = DockAncestor(docker); ancestor->IsDocked() && DockSize(ancestor) < kMinShownSize) {
        SetDockSize(ancestor, kDefaultSize);
    }
    ActivatePage(docker);
    return 1;
}

void PanelManager::CreateDefaultPanels()
{
    m_frame->setObjectName(QStringLiteral("MainDockWindow"));
    DockGroups(DefaultPanelGroups(), true);
}

int PanelManager::ResetPanelLayout()
{
    // Deletion must be immediate: it clears the guarded pointers in m_panels, so DockGroups finds
    // no panel and builds each anew. Dockers only scheduled for deletion would still be found and
    // skipped.
    for (CMyDocker* docker : Dockers())
        delete docker;
    m_dockers.clear();
    CreateDefaultPanels();
    return 1;
}

bool PanelManager::IsPanelLayoutLocked() const
{
    const std::vector<CMyDocker*> dockers = Dockers();
    // One docker carrying either flag is enough for the layout to count as locked.
    return std::any_of(dockers.begin(), dockers.end(), [](const CMyDocker* docker) {
        return (docker->GetDockStyle() & (kDockNoClose | kDockNoUndock)) != 0;
    });
}

int PanelManager::LockPanelLayout(bool lock)
{
    for (CMyDocker* docker : Dockers()) {
        const int style = docker->GetDockStyle();
        docker->SetDockStyle(lock ? style | kDockNoClose | kDockNoUndock : style & ~(kDockNoClose | kDockNoUndock));
        docker->setFeatures(lock ? QDockWidget::NoDockWidgetFeatures
                                 : QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                       QDockWidget::DockWidgetFloatable);
    }
    return 1;
}

int PanelManager::NewFindResultWindow()
{
    CMyDocker* active = GetDockerByID(PanelFindResult);
    if (active == nullptr)
        return ShowPanel(PanelFindResult);
    CMyDocker* ancestor = DockAncestor(active);
    // The new window joins the first group docked on the active window's side, or the active
    // window's own group when no docked head is found there.
    CMyDocker* target = FindDockerOnSide(m_frame->dockWidgetArea(ancestor));
    if (target == nullptr)
        target = ancestor;
    const std::vector<CMyDocker*> dockers = Dockers();
    // Counted before the new docker is made, so the first window itself has no number and the one
    // opened beside it is "Find Result 1".
    const auto count = std::count_if(dockers.begin(), dockers.end(), [](const CMyDocker* docker) {
        return PanelIdOf(docker) == PanelFindResult;
    });
    // Registration makes this window the current Find Result panel, so later lookups return it.
    CMyDocker* docker = NewDockerFromID(PanelFindResult);
    if (docker == nullptr)
        return 1;
    docker->setProperty(kExtraWindowProperty, true);
    const QString text = QStringLiteral("%1 %2").arg(kFindResultText).arg(count);
    if (Win32xx::CDockContainer* container = docker->GetContainer()) {
        container->SetTabText(text);
        container->SetDockCaption(text);
    }
    docker->DockAsTab(target);
    MarkPlaced(docker);
    ActivatePage(docker);
    return 1;
}

void PanelManager::SetClosing()
{
    // The exchange lets only the first call through. The flag is set before the dockers are told,
    // so anything they send through NotifyPanel while closing is dropped.
    if (m_closing.exchange(true))
        return;
    for (CMyDocker* docker : Dockers())
        docker->OnWindowClosing();
}

void PanelManager::RemoveClosedDockers()
{
    for (CMyDocker* docker : Dockers()) {
        // Known by their mark, not by their tab's text: a search names the first window's tab too.
        if (docker->property(kExtraWindowProperty).toBool()) {
            // A tabbed window leaves its group's strip before it is deleted; one that heads its
            // own group has no strip to leave.
            if (CMyDocker* ancestor = DockAncestor(docker); ancestor != docker && ancestor->GetContainer() != nullptr)
                ancestor->GetContainer()->RemoveContainer(docker->GetContainer());
            delete docker;
        }
    }
}

std::set<int> PanelManager::ExistingPanels() const
{
    std::set<int> ids;
    for (const auto& [id, docker] : m_panels) {
        // Asking GetDockerByID rather than testing the pointer leaves out closed panels, and lets
        // an open extra window stand for its id.
        if (GetDockerByID(id) != nullptr)
            ids.insert(id);
    }
    return ids;
}

int PanelManager::PanelIdOf(const CMyDocker* docker)
{
    // A docker that was not registered lacks the property, and an invalid QVariant converts to 0.
    return docker != nullptr ? docker->property(kPanelIdProperty).toInt() : 0;
}

std::vector<CMyDocker*> PanelManager::GroupHeads() const
{
    std::vector<CMyDocker*> heads;
    for (CMyDocker* head : Dockers()) {
        // A floating group is a group too: the window's state floats it again where it was.
        if (head->GetTabbedInto() == nullptr && !head->isHidden() &&
            qobject_cast<QMainWindow*>(head->parentWidget()) != nullptr && head->GetContainer() != nullptr)
            heads.push_back(head);
    }
    return heads;
}

std::vector<std::vector<int>> PanelManager::PanelGroups() const
{
    std::vector<std::vector<int>> groups;
    for (CMyDocker* head : GroupHeads()) {
        std::vector<int> ids;
        for (const Win32xx::CDockContainer* container : head->GetContainer()->GetAllContainers()) {
            if (const int id = PanelIdOf(qobject_cast<CMyDocker*>(container->GetDocker())); id != 0)
                ids.push_back(id);
        }
        if (!ids.empty())
            groups.push_back(ids);
    }
    return groups;
}

std::vector<int> PanelManager::ShownPanels() const
{
    std::vector<int> ids;
    for (CMyDocker* head : GroupHeads()) {
        const Win32xx::CDockContainer* active = head->GetContainer()->GetActiveContainer();
        if (const int id = PanelIdOf(active != nullptr ? qobject_cast<CMyDocker*>(active->GetDocker()) : nullptr); id != 0)
            ids.push_back(id);
    }
    return ids;
}

void PanelManager::ShowTabs(const std::vector<int>& ids)
{
    for (int id : ids) {
        // Only a panel of a restored group: a panel that is not there stays closed.
        if (GetDockerByID(id) == nullptr)
            continue;
        if (CMyDocker* docker = MakePanel(id))
            ActivatePage(docker);
    }
}

void PanelManager::RestorePanelGroups(const std::vector<std::vector<int>>& groups)
{
    DockGroups(groups, false);
}

void PanelManager::DockGroups(const std::vector<std::vector<int>>& groups, bool applyTabPositions)
{
    for (const std::vector<int>& group : groups) {
        CMyDocker* head = nullptr;
        for (int id : group) {
            if (GetDockerByID(id) != nullptr)
                continue;  // a number given twice
            // The head's tab is the one shown: the others wait as stand-ins.
            CMyDocker* docker = head == nullptr ? NewDockerFromID(id) : NewStandInFromID(id);
            if (docker == nullptr)
                continue;
            if (head == nullptr) {
                head = docker;
                // The head's side decides for the whole group, whatever sides the other panels
                // would have by themselves.
                head->DockIn(m_frame, PanelSide(id), kDefaultSize);
            } else {
                docker->DockAsTab(head);
            }
            MarkPlaced(docker);
            if (applyTabPositions)
                ApplyTabPosition(docker);
            if (IsStandIn(docker))
                WatchStandIn(docker);
        }
        if (head != nullptr)
            ActivatePage(head);
    }
}

void PanelManager::DeliverOnUi(int id, const PanelNotification& record)
{
    // Closing may have begun between the sending and this call.
    if (m_closing)
        return;
    CMyDocker* docker = GetDockerByID(id);
    if (id == PanelFindResult && (docker == nullptr || IsStandIn(docker))) {
        ShowPanel(PanelFindResult);
        docker = GetDockerByID(id);
    }
    if (docker != nullptr && !IsStandIn(docker))
        docker->OnPanelNotify(record);
}

void PanelManager::NotifyPanel(int id, int code, sptr_t first, sptr_t second)
{
    if (m_closing)
        return;
    // The record holds the two values as they are. A posted code is delivered after this method
    // returns, so its values must not refer to the sender's locals.
    const PanelNotification record{code, first, second};
    // The flag and the panel are checked again on the UI thread: a panel may go while a worker waits.
    // The project load is the one posted code.
    const QPointer<PanelManager> self(this);
    if (code == NotifyLoadProject) {
        Platform::PostToUi([self, id, record] {
            if (self != nullptr)
                self->DeliverOnUi(id, record);
        });
    } else {
        Platform::CallOnUi(self, [id, record](PanelManager& manager) { manager.DeliverOnUi(id, record); });
    }
}

void PanelManager::NotifyPanels(int code, sptr_t first, sptr_t second)
{
    // The panels are told one after another, and each send tests the closing flag again, so
    // closing midway stops the rest.
    for (int id : NotificationReceivers(code))
        NotifyPanel(id, code, first, second);
}
