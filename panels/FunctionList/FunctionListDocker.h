// The Function List panel (panel 3): its docker, its container with the toolbar, and its registry entry.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/services/IPanel.h"
#include "panels/FunctionList/FunctionListDlg.h"

class CFunctionListDockContainer : public CMyDockContainer {
    Q_OBJECT
public:
    static constexpr int kTabIcon = 144;

    CFunctionListDockContainer();
    CFunctionListDlg& View() { return m_view; }
    bool OnCommand(int id, int code) override;

protected:
    void SetupToolBar() override;

private:
    CFunctionListDlg m_view;
};

class CFunctionListDocker : public CMyDocker {
    Q_OBJECT
public:
    CFunctionListDocker();

    void OnPanelNotify(const PanelNotification& record) override;
    void OnFileActivated();
    void OnDocumentSaved();
    CFunctionListDlg& View() { return m_container.View(); }
    QString ListedPath() const { return m_listedPath; }

private:
    QString ActivePath() const;
    // While the frame opens or closes a batch of documents nothing is parsed; true when skipped.
    bool SkipWhileBatch();

    CFunctionListDockContainer m_container;
    QString m_listedPath;
    bool m_refreshPending = false;
};

class FunctionListPanel : public IPanel {
public:
    const PanelInfo& Info() const override;
    QDockWidget* CreateDocker() override;
    int TabIcon() const override { return CFunctionListDockContainer::kTabIcon; }
};
