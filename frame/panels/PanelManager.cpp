// Panel creation, placement rules, lock and reset, and notification delivery.
#include "frame/panels/PanelManager.h"

#include "controls/docking/DockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"
#include "frame/panels/PanelTable.h"
#include "platform/UiThread.h"

#include <QMainWindow>
#include <QTabWidget>

#include <algorithm>

namespace {

const QString kFindResultText = QStringLiteral("Find Result");
constexpr const char* kPanelIdProperty = "panelId";
constexpr const char* kPlacedProperty = "panelPlaced";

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

PanelManager::PanelManager(QMainWindow* frame, Factory factory)
    : QObject(frame), m_frame(frame), m_factory(factory ? std::move(factory) : Factory(MakeRegisteredDocker))
{
}

PanelManager::~PanelManager() = default;

CMyDocker* PanelManager::GetDockerByID(int id) const
{
    const auto it = m_panels.find(id);
    CMyDocker* docker = it != m_panels.end() ? it->second.data() : nullptr;
    if (docker == nullptr || !IsClosedOutOfGroup(docker))
        return docker;
    // Its close button took it out of its group: the panel is gone, as when a docked one is closed.
    docker->deleteLater();
    return nullptr;
}

void PanelManager::MarkPlaced(CMyDocker* docker)
{
    docker->setProperty(kPlacedProperty, true);
}

bool PanelManager::IsClosedOutOfGroup(const CMyDocker* docker)
{
    return docker->property(kPlacedProperty).toBool() && docker->GetTabbedInto() == nullptr && docker->isHidden();
}

void PanelManager::Register(int id, CMyDocker* docker)
{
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

std::vector<CMyDocker*> PanelManager::Dockers() const
{
    std::vector<CMyDocker*> alive;
    for (const QPointer<CMyDocker>& docker : m_dockers) {
        if (docker != nullptr)
            alive.push_back(docker.data());
    }
    return alive;
}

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
        if (docker->GetTabbedInto() == nullptr && docker->IsDocked() && m_frame->dockWidgetArea(docker) == side)
            return docker;
    }
    return nullptr;
}

int PanelManager::DockSize(const CMyDocker* docker) const
{
    auto* ancestor = DockAncestor(const_cast<CMyDocker*>(docker));
    if (ancestor == nullptr)
        return 0;
    const Qt::DockWidgetArea area = m_frame->dockWidgetArea(ancestor);
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? ancestor->width() : ancestor->height();
}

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
    if (group == nullptr || docker->GetContainer() == nullptr)
        return;
    const int index = static_cast<int>(group->GetAllContainers().indexOf(docker->GetContainer()));
    if (index >= 0)
        group->SelectPage(index);
}

void PanelManager::SetTabPositions(bool verticalOnTop, bool horizontalOnTop)
{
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
    switch (m_frame->dockWidgetArea(ancestor)) {
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea: docker->GetContainer()->SetTabsAtTop(m_verticalTabsOnTop); break;
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea: docker->GetContainer()->SetTabsAtTop(m_horizontalTabsOnTop); break;
    default: break;
    }
}

int PanelManager::ShowPanel(int id, CMyDocker* docker)
{
    bool isNew = false;
    if (docker == nullptr) {
        docker = GetDockerByID(id);
        if (docker == nullptr) {
            docker = NewDockerFromID(id);
            isNew = true;
        }
    }
    if (docker == nullptr)
        return 1;
    if (isNew) {
        const Qt::DockWidgetArea side = PanelSide(id);
        if (CMyDocker* group = FindDockerOnSide(side)) {
            docker->DockAsTab(group);
            MarkPlaced(docker);
            ApplyTabPosition(docker);
        } else {
            docker->DockIn(m_frame, side, kDefaultSize);
            MarkPlaced(docker);
            SetDockSize(docker, kDefaultSize + 1);
            ApplyTabPosition(docker);
            return 1;
        }
    } else if (CMyDocker* ancestor = DockAncestor(docker); ancestor->IsDocked() && DockSize(ancestor) < kMinShownSize) {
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
    for (CMyDocker* docker : Dockers())
        delete docker;
    m_dockers.clear();
    CreateDefaultPanels();
    return 1;
}

bool PanelManager::IsPanelLayoutLocked() const
{
    const std::vector<CMyDocker*> dockers = Dockers();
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
    CMyDocker* target = FindDockerOnSide(m_frame->dockWidgetArea(ancestor));
    if (target == nullptr)
        target = ancestor;
    const std::vector<CMyDocker*> dockers = Dockers();
    const auto count = std::count_if(dockers.begin(), dockers.end(), [](const CMyDocker* docker) {
        return PanelIdOf(docker) == PanelFindResult;
    });
    CMyDocker* docker = NewDockerFromID(PanelFindResult);
    if (docker == nullptr)
        return 1;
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

void PanelManager::RemoveClosedDockers()
{
    for (CMyDocker* docker : Dockers()) {
        const Win32xx::CDockContainer* container = docker->GetContainer();
        if (PanelIdOf(docker) == PanelFindResult && container != nullptr &&
            container->GetTabText() != kFindResultText) {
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
        if (GetDockerByID(id) != nullptr)
            ids.insert(id);
    }
    return ids;
}

int PanelManager::PanelIdOf(const CMyDocker* docker)
{
    return docker != nullptr ? docker->property(kPanelIdProperty).toInt() : 0;
}

std::vector<std::vector<int>> PanelManager::PanelGroups() const
{
    std::vector<std::vector<int>> groups;
    for (CMyDocker* head : Dockers()) {
        if (head->GetTabbedInto() != nullptr || !head->IsDocked() || head->GetContainer() == nullptr)
            continue;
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
            CMyDocker* docker = NewDockerFromID(id);
            if (docker == nullptr)
                continue;
            if (head == nullptr) {
                head = docker;
                head->DockIn(m_frame, PanelSide(id), kDefaultSize);
            } else {
                docker->DockAsTab(head);
            }
            MarkPlaced(docker);
            if (applyTabPositions)
                ApplyTabPosition(docker);
        }
        if (head != nullptr)
            ActivatePage(head);
    }
}

void PanelManager::DeliverOnUi(int id, const PanelNotification& record)
{
    if (m_closing)
        return;
    CMyDocker* docker = GetDockerByID(id);
    if (docker == nullptr && id == PanelFindResult) {
        ShowPanel(PanelFindResult);
        docker = GetDockerByID(id);
    }
    if (docker != nullptr)
        docker->OnPanelNotify(record);
}

void PanelManager::NotifyPanel(int id, int code, sptr_t first, sptr_t second)
{
    if (m_closing)
        return;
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
    for (int id : NotificationReceivers(code))
        NotifyPanel(id, code, first, second);
}
