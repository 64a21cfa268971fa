// A borderless grey notice with large white text that closes itself after a moment.
#pragma once

#include "controls/MyDialog.h"

#include <QTimer>

class QLabel;

class CInformationDlg : public CMyDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 236;
    static constexpr int kTimerId = 1034;

    explicit CInformationDlg(int resourceId = kResourceId, QWidget* parent = nullptr);

    // Shows the notice until it has closed itself (about 1.2 s). From a worker thread the notice is
    // shown on the UI thread and the call returns at once. Notices show one after the other.
    void ShowInfo(const QString& message);
    // The same for code that has no notice object: widgets cannot be built on a worker thread.
    static void ShowNotice(const QString& message);
    QString GetMessage() const { return m_message; }

    bool OnInitDialog() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Collapse();

    QLabel* m_static = nullptr;
    QString m_message;
    QTimer m_closeTimer;
    bool m_closing = false;
};
