// The window library's dialog: a QDialog built in code, whose controls keep numeric ids.
#pragma once

#include "platform/MessageBox.h"
#include "platform/Win32xx/WndBase.h"

#include <QDialog>

class QEventLoop;

namespace Win32xx {

constexpr int IDOK = Platform::IdOk;
constexpr int IDCANCEL = Platform::IdCancel;

class CDialog : public QDialog, public CWndBase {
    Q_OBJECT
public:
    explicit CDialog(int resourceId, QWidget* parent = nullptr);
    ~CDialog() override;

    int GetResourceId() const { return m_resourceId; }
    QWidget* GetDlgItem(int id) const { return FindDlgItem(this, id); }

    // Builds the controls and runs OnInitDialog once; also done by DoModal and DoModeless.
    void Create(QWidget* owner = nullptr);
    // Runs the dialog in its own event loop until EndDialog; returns the result (IDOK, IDCANCEL, ...).
    int DoModal(QWidget* owner = nullptr);
    // Shows the dialog without waiting.
    void DoModeless(QWidget* owner = nullptr);
    // Ends the dialog with a result; the window is gone afterwards (IsWindow is false).
    void EndDialog(int result);
    // True from Create until the dialog has ended.
    bool IsWindow() const { return m_created && !m_ended; }

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // Routes a command as the dialog procedure does: OnCommand first, then OK and Cancel.
    void DispatchCommand(int id, int code = 0);

protected:
    // Builds the dialog's controls; derived dialogs add them with their ids and captions.
    virtual void CreateControls() {}
    // Makes the owner the dialog's parent window; dialogs that must not be disabled with it override this.
    virtual void SetOwner(QWidget* owner);
    // False keeps DoModal from showing the window at once (it shows itself later).
    virtual bool ShowOnModal() const { return true; }

    void accept() override { DispatchCommand(IDOK); }
    void reject() override { DispatchCommand(IDCANCEL); }
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectButtons();

    int m_resourceId;
    bool m_created = false;
    bool m_ended = false;
    int m_result = 0;
    QEventLoop* m_loop = nullptr;
};

} // namespace Win32xx
