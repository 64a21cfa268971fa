// The Hex Editor page: the hex view's font, colours and display options (live), and the rules that
// open a file in hex mode (stored on OK).
#pragma once

#include "options/pages/OptionPageStyleBase.h"

class QComboBox;
class QLineEdit;

class COptionPageHexEdit : public OptionPageStyleBase {
public:
    static constexpr int kColumnsId = 1111;
    static constexpr int kFileSizeId = 1135;
    static constexpr int kExceptExtId = 1317;

    COptionPageHexEdit();

    void Apply() override;
    ItemStyle* GetCurrentStyle() override;

    // The bytes-per-row entry of a hexColumn: hexColumn / 8 - 1, or -1 outside the list.
    static int ColumnEntryOf(int hexColumn);

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    QComboBox* m_columns = nullptr;
    QLineEdit* m_fileSize = nullptr;
    QLineEdit* m_exceptExt = nullptr;
};
