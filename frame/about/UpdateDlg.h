// "Check for updates": tells of a new build and offers the download and history pages.
#pragma once

#include "controls/BannerDialog.h"

class QLabel;

class CUpdateDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 262;
    static constexpr int kMessageId = 1483;
    static constexpr int kWhatsNewId = 1481;
    static constexpr int kDownloadId = 1484;

    explicit CUpdateDlg(const QString& message, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    QString Message() const { return m_message; }

    static QUrl HomePage();
    static QUrl HistoryPage();

protected:
    void CreateControls() override;

private:
    QString m_message;
    QLabel* m_text = nullptr;
};
