// The window library's dock container: the tabbed holder of panels. In this program it is a CMyTab,
// so every container paints through the program's tab control.
#pragma once

#include "controls/MyTab.h"
#include "platform/Win32xx/ToolBar.h"

#include <QPointer>

class QVBoxLayout;

namespace Win32xx {

class CDocker;

class CDockContainer : public CMyTab {
    Q_OBJECT
public:
    // The page that holds a container's toolbar above its view.
    class CViewPage : public QWidget, public CWndBase {
    public:
        explicit CViewPage(QWidget* parent = nullptr);
        virtual CToolBar& GetToolBar() { return m_toolBar; }
        void SetView(QWidget* view);
        QWidget* GetView() const { return m_view; }
        // Places the toolbar (hidden while it has no buttons) and the view.
        void Arrange();

    private:
        CToolBar m_toolBar;
        QVBoxLayout* m_layout;
        QPointer<QWidget> m_view;
    };

    explicit CDockContainer(QWidget* parent = nullptr);
    ~CDockContainer() override;

    using CTab::GetTabText;
    using CTab::SetTabText;
    using CTab::GetView;
    void SetTabText(const QString& text);
    QString GetTabText() const { return m_tabText; }
    void SetDockCaption(const QString& caption);
    QString GetDockCaption() const { return m_caption; }
    void SetTabIcon(int iconId);
    int GetTabIcon() const { return m_tabIconId; }
    void SetView(QWidget* view);
    QWidget* GetView() const { return m_view; }

    virtual CViewPage& GetViewPage() { return m_viewPage; }
    virtual CToolBar& GetToolBar() { return GetViewPage().GetToolBar(); }

    // Sets the container up once (page, toolbar, its own tab) and runs OnAttach.
    void Create();
    bool IsCreated() const { return m_created; }

    // Takes another container's page in as a tab of this group, and selects it.
    void AddContainer(CDockContainer* container);
    // Gives a container of this group its page back.
    void RemoveContainer(CDockContainer* container);
    CDockContainer* GetContainerParent() const { return m_containerParent; }
    // This group's containers in tab order (the parent first).
    QList<CDockContainer*> GetAllContainers() const;
    // The container whose page is selected in the group.
    CDockContainer* GetActiveContainer() const;
    // The container of this group that holds a view.
    CDockContainer* GetContainerFromView(const QWidget* view) const;

    // While on, a group of one shows no tab strip.
    void SetHideSingleTab(bool hide);
    bool IsHideSingleTab() const { return m_hideSingleTab; }

    CDocker* GetDocker() const;
    void SetDocker(CDocker* docker);

    void OnAttach() override;

signals:
    void ActiveContainerChanged();

protected:
    // Fills the toolbar; run once when the container is set up.
    virtual void SetupToolBar() {}
    bool IsStripHidden() const override;

private:
    void RefreshImages();

    CViewPage m_viewPage;
    QString m_tabText;
    QString m_caption;
    int m_tabIconId = -1;
    QPointer<QWidget> m_view;
    bool m_created = false;
    bool m_hideSingleTab = false;
    CDockContainer* m_containerParent;
    QList<CDockContainer*> m_children;
    QPointer<CDocker> m_docker;  // a docker can be deleted while its container is tabbed into another
};

} // namespace Win32xx
