// The base of every panel's container: themed container tabs (icon, text, frame), no strip for a single panel.
#pragma once

#include "controls/MyToolBar.h"
#include "controls/docking/DockContainer.h"

class CMyDockContainer : public Win32xx::CDockContainer {
    Q_OBJECT
public:
    // The page with the panel's toolbar and view; passes its children's notifications to the panel's docker.
    class CMyViewPage : public CViewPage {
    public:
        explicit CMyViewPage(CMyDockContainer* container) : m_container(container) {}
        intptr_t OnNotify(quintptr wParam, Win32xx::NotifyHeader* header) override;
        // Toolbar commands go to this page's own container, also when the page sits in another's group.
        bool OnCommand(int id, int code) override;
        Win32xx::CToolBar& GetToolBar() override { return m_toolBar; }
        CMyToolBar& GetMyToolBar() { return m_toolBar; }

    private:
        CMyDockContainer* m_container;
        CMyToolBar m_toolBar;
    };

    explicit CMyDockContainer(QWidget* parent = nullptr);

    void OnAttach() override;
    CViewPage& GetViewPage() override { return m_myViewPage; }
    CMyToolBar& GetToolBar() override { return m_myViewPage.GetMyToolBar(); }

protected:
    void DrawTabIcon(int index, QPainter& painter) override;
    void DrawTabText(int index, QPainter& painter) override;
    void DrawTabBorder(QPainter& painter, const QRect& page) override;

private:
    CMyViewPage m_myViewPage;
};
