// Chooses the character set a document is read in again.
#pragma once

#include "controls/BannerDialog.h"

class QComboBox;

class CCharSetSelectionDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1234;
    static constexpr int kComboId = 1109;

    // current: the document's character set, selected when the table has it.
    explicit CCharSetSelectionDlg(const QString& current, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    // The chosen set's converter name after OK; empty when none was selected.
    QString GetSelectedCharset() const { return m_selected; }

protected:
    void CreateControls() override;

private:
    QString m_current;
    QString m_selected;
    QComboBox* m_combo = nullptr;
};
