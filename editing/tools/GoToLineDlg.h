// The Go To Line dialog: moves the caret of a text view to the line entered.
#pragma once

#include "controls/BannerDialog.h"
#include "core/textview/HeldTextView.h"

class CTextEditView;
class QLabel;
class QLineEdit;

class CGoToLineDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1256;
    static constexpr int kEditId = 1013;
    static constexpr int kLabelId = 1024;

    CGoToLineDlg(int resourceId, CTextEditView* view, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void CreateControls() override;

private:
    HeldTextView m_view;
    QLineEdit* m_edit = nullptr;
    QLabel* m_label = nullptr;
};
