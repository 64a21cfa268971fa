// The Sort Lines dialog: direction and options of sorting the selected lines.
#pragma once

#include "controls/BannerDialog.h"
#include "core/textview/HeldTextView.h"
#include "editing/tools/LineSorter.h"

#include <memory>

class CTextEditView;

class CLineSortDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1248;
    static constexpr int kByColumnId = 1097;
    static constexpr int kLogicalId = 1098;
    static constexpr int kMergeId = 1099;
    static constexpr int kCaseId = 1100;
    static constexpr int kAscendingId = 1213;
    static constexpr int kDescendingId = 1214;

    // Sorts the active text view, taken when the dialog opens.
    explicit CLineSortDlg(int resourceId, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    const LineSortOptions& Options() const { return m_options; }

protected:
    void CreateControls() override;

private:
    std::unique_ptr<HeldTextView> m_view;
    LineSortOptions m_options;
};
