// The Output panel's docker: the log and the tools' output in one read-only view.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "panels/Output/OutputView.h"

class COutputDocker : public CMyDocker {
    Q_OBJECT
public:
    static constexpr int kViewId = 1480;

    COutputDocker();
    ~COutputDocker() override;

    // 50014 appends the text (second word, zero-terminated UTF-16) in the level's style (first word);
    // 50013 applies the theme again.
    void OnPanelNotify(const PanelNotification& record) override;
    void AppendText(int level, const QString& text);
    COutputView& View() { return m_view; }

private:
    CMyDockContainer m_container;
    COutputView m_view;
};
