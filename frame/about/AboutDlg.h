// The About box: version, web site and support links, and the notice.
#pragma once

#include "controls/BannerDialog.h"

// A modal box built in two steps: CreateControls makes the widgets, then OnInitDialog fills the
// banner and the notice, with the control ids fixed as class constants.
class CHyperlink;
class QPlainTextEdit;

class CAboutDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1233;
    static constexpr int kWebLinkId = 1449;
    static constexpr int kMailLinkId = 1450;
    static constexpr int kWebIconId = 1447;
    static constexpr int kMailIconId = 1446;
    static constexpr int kNoticeId = 1151;

    explicit CAboutDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    void CreateControls() override;

private:
    // These stay null until CreateControls runs; the dialog owns the widgets as their Qt parent.
    CHyperlink* m_webLink = nullptr;
    CHyperlink* m_mailLink = nullptr;
    QPlainTextEdit* m_notice = nullptr;
};
