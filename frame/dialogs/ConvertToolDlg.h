// The number converter: typing in one field shows the number in the four others.
#pragma once

#include "controls/MyDialog.h"
#include "frame/dialogs/NumberConversion.h"

class QLineEdit;

class ConvertToolDlg : public CMyDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1232;
    static constexpr int kAsciiId = 1000;
    static constexpr int kDecId = 1005;
    static constexpr int kHexId = 1014;
    static constexpr int kOctId = 1017;
    static constexpr int kBinId = 1002;

    explicit ConvertToolDlg(QWidget* parent = nullptr);

protected:
    void CreateControls() override;

private:
    void Convert(NumberConversion::Field field);

    std::array<QLineEdit*, NumberConversion::FieldCount> m_edits{};
    bool m_updating = false;
};
