// The Find page: Find Next and Previous, and List, Count, Mark and Select All with the merge choice.
#pragma once

#include "editing/find/TextFindReplaceDlg.h"

class CTextFindDlg : public CTextFindReplaceDlg {
    Q_OBJECT
public:
    enum ControlId { IdCountAll = 1118, IdListAll = 1154, IdMarkAll = 1197, IdMerge = 1353, IdSelectAll = 1462 };
    static constexpr int kResourceId = 1254;

    explicit CTextFindDlg(bool docked = false, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void UpdateControls() override;

protected:
    void AddPageButtons(QVBoxLayout& column) override;
    void AddPageRows(QGridLayout& grid, int& row) override;
    void OnScopeChanged() override;
};
