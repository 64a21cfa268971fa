// The main window's docking panels: one docker per panel number, made on demand, placed on its side,
// locked or reset, and told about events through one notification routine. A panel in a tab that is not
// shown holds a stand-in until its tab is first shown or a command asks for it.
#pragma once

#include "controls/docking/PanelNotification.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <vector>

class CMyDocker;
class QMainWindow;

class PanelManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 250;
    // A docker narrower than this is widened back to the default when shown again.
    static constexpr int kMinShownSize = 50;
    static constexpr int kDockNoClose = 0x400;
    static constexpr int kDockNoUndock = 0x800;

    // Makes the docker of a panel number; the default asks the panel registered for it.
    using Factory = std::function<CMyDocker*(int id)>;

    explicit PanelManager(QMainWindow* frame, Factory factory = nullptr);
    ~PanelManager() override;

    // Null for 10, numbers outside the ids and panels that do not exist; a panel not made yet gives its
    // stand-in.
    CMyDocker* GetDockerByID(int id) const;
    // The panel's own docker, null while it does not exist or is a stand-in.
    CMyDocker* GetMadeDocker(int id) const;
    // The panel's own docker, made in place of its stand-in when needed; null when it does not exist.
    CMyDocker* MakePanel(int id);
    // A new docker for the id (also the active Find Result panel for 12), or null for an unknown id.
    CMyDocker* NewDockerFromID(int id);
    // Shows the panel, making and placing it when it does not exist; returns 1.
    int ShowPanel(int id, CMyDocker* docker = nullptr);
    // The first docker docked directly on the side, or null.
    CMyDocker* FindDockerOnSide(Qt::DockWidgetArea side) const;
    void CreateDefaultPanels();
    // Closes every docker and builds the default layout again; returns 1.
    int ResetPanelLayout();
    bool IsPanelLayoutLocked() const;
    int LockPanelLayout(bool lock);
    int NewFindResultWindow();
    // Removes the extra find-result panels, so a saved layout holds the first one only.
    void RemoveClosedDockers();
    // The ids of the panels that exist.
    std::set<int> ExistingPanels() const;
    // The tab strips of the panels docked left or right go to the top when verticalOnTop is set, those
    // docked at the top or bottom when horizontalOnTop is; panels placed later follow.
    void SetTabPositions(bool verticalOnTop, bool horizontalOnTop);
    // The docked groups, each as its panel ids in tab order, the group's own docker first.
    std::vector<std::vector<int>> PanelGroups() const;
    // Makes and docks the groups (a stored layout); unknown ids are skipped.
    void RestorePanelGroups(const std::vector<std::vector<int>>& groups);
    // The panel whose tab each group shows, a group at a time.
    std::vector<int> ShownPanels() const;
    // Shows each panel's tab in its group, making it if it waits as a stand-in; panels that do not exist
    // are skipped.
    void ShowTabs(const std::vector<int>& ids);
    // The panel number of a docker made here, 0 for any other.
    static int PanelIdOf(const CMyDocker* docker);
    // The dock size of a docker: its group's width on the left, height at the bottom.
    int DockSize(const CMyDocker* docker) const;
    // The docker a tabbed docker's group belongs to, or the docker itself.
    CMyDocker* DockAncestor(CMyDocker* docker) const;

    // Delivers on the UI thread, also when called from a worker (which waits for it). Dropped once
    // closing; 12 creates the Find Result panel first; other missing panels and stand-ins hear nothing
    // (a panel reads the current state when it is made).
    void NotifyPanel(int id, int code, sptr_t first, sptr_t second);
    // Sends the code to every panel that hears it, in the order of the routing table.
    void NotifyPanels(int code, sptr_t first, sptr_t second);
    // From here on no panel hears a notification; each panel hears the window's close once.
    void SetClosing();
    bool IsClosing() const { return m_closing; }

private:
    void Register(int id, CMyDocker* docker);
    static bool IsStandIn(const CMyDocker* docker);
    // A stand-in for a registered panel, or the panel itself when it has none (not registered).
    CMyDocker* NewStandInFromID(int id);
    // Makes the stand-in's panel when its tab is the one shown in its group (later: the signal comes
    // while the tab strip changes).
    void WatchStandIn(CMyDocker* standIn);
    // Puts the panel's own docker at the stand-in's place in its group and deletes the stand-in.
    CMyDocker* ReplaceStandIn(CMyDocker* standIn);
    // Docks a new docker on its side: as a tab of the group there, or alone.
    void PlaceNew(int id, CMyDocker* docker);
    // Makes and docks each group on its first panel's side, the first panel made heading it; panels
    // that exist already are skipped.
    void DockGroups(const std::vector<std::vector<int>>& groups, bool applyTabPositions);
    // The dockers that head a group, docked or floating, that shows.
    std::vector<CMyDocker*> GroupHeads() const;
    // Docked alone or as a tab: from then on a hidden docker outside any group is a closed panel, and so is every
    // tab of a group whose head was closed (the group goes as a whole, though its tabs still hang on it).
    static void MarkPlaced(CMyDocker* docker);
    static bool IsClosed(const CMyDocker* docker);
    void ActivatePage(CMyDocker* docker);
    // Puts the docker's tab strip where its side's setting says (nothing while it floats).
    void ApplyTabPosition(CMyDocker* docker);
    void SetDockSize(CMyDocker* docker, int size);
    void DeliverOnUi(int id, const PanelNotification& record);
    std::vector<CMyDocker*> Dockers() const;

    QMainWindow* m_frame;
    Factory m_factory;
    std::map<int, QPointer<CMyDocker>> m_panels;  // the docker of each panel number made
    std::vector<QPointer<CMyDocker>> m_dockers;  // every docker made, in order
    std::atomic<bool> m_closing = false;
    bool m_verticalTabsOnTop = false;
    bool m_horizontalTabsOnTop = false;
};
