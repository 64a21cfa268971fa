// The base of every panel's docker: the program's caption close button and a 4-pixel splitter bar.
#pragma once

#include "controls/docking/Docker.h"
#include "controls/docking/PanelNotification.h"

class CMyDocker : public Win32xx::CDocker {
    Q_OBJECT
public:
    // The caption bar with the program's close button.
    class CMyDockClient : public CDockClient {
    public:
        explicit CMyDockClient(CDocker* docker) : CDockClient(docker) {}

        // The close button's state: 0 normal, 1 under the cursor, 2 pressed.
        int CloseButtonState() const;

    protected:
        void DrawCloseButton(QPainter& painter, bool focused) override;
    };

    explicit CMyDocker(QWidget* parent = nullptr);
    ~CMyDocker() override;

    void OnInitialUpdate() override;
    // A notification from the main window; each panel reacts to the codes it knows.
    virtual void OnPanelNotify(const PanelNotification& record) {}
    // The main window closes: what the panel holds for the whole process (a session, say) ends now, since
    // the panel itself may outlive the window.
    virtual void OnWindowClosing() {}
    CDockClient& GetDockClient() override { return m_myDockClient; }

private:
    CMyDockClient m_myDockClient;
};
