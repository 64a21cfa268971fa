// The Insert Numbers dialog: the first number, the step and the format of the column it writes.
#pragma once

#include "controls/BannerDialog.h"
#include "core/textview/HeldTextView.h"

#include <memory>

class CTextEditView;
class QCheckBox;
class QLineEdit;

class CInsertNumberDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1231;
    static constexpr int kInitialId = 1104;
    static constexpr int kStepId = 1102;
    static constexpr int kHexId = 1101;
    static constexpr int kLeadingZeroId = 1287;

    // Acts on the active text view, taken when the dialog opens.
    explicit CInsertNumberDlg(int resourceId, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void CreateControls() override;

private:
    CTextEditView* PresentView() const;

    std::unique_ptr<HeldTextView> m_view;
    QLineEdit* m_initial = nullptr;
    QLineEdit* m_step = nullptr;
    QCheckBox* m_hexBox = nullptr;
    QCheckBox* m_zeroBox = nullptr;
    bool m_hex = false;
    bool m_leadingZeros = false;
};

// The Insert Numbers command: the dialog over a rectangular selection of two lines or more, else a
// message. Returns 1 after OK and the message, 0 after Cancel.
int RunInsertNumbers(CTextEditView* view, QWidget* parent);
