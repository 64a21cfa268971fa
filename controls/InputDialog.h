// Asks for one line of text under a banner (names, passwords, the text of a line tool, a script's prompt).
#pragma once

#include "controls/BannerDialog.h"

class QLabel;
class QLineEdit;

class CInputDialog : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1238;
    static constexpr int kLabelId = 1217;
    static constexpr int kEditId = 1137;

    CInputDialog(const QString& bannerTitle, const QString& bannerCaption, const QString& text, bool password,
                 int resourceId = kResourceId, QWidget* parent = nullptr);

    // The entered text after the dialog returned IDOK; the initial text otherwise.
    virtual QString GetInputText() const { return m_text; }
    QLineEdit* GetEdit() const { return m_edit; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void CreateControls() override;

private:
    QString m_bannerTitle;
    QString m_bannerCaption;
    QString m_text;
    bool m_password;
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
};
