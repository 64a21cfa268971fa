// The progress dialog for two-level work: a total bar and a bar for the current item.
#pragma once

#include "controls/ProgressDlg.h"

class CDualProgressDlg : public CProgressDlg {
    Q_OBJECT
public:
    explicit CDualProgressDlg(int resourceId = kDualBarDialog, QWidget* parent = nullptr)
        : CProgressDlg(resourceId, parent)
    {
    }
    QProgressBar* GetSecondProgressBar() const override { return m_secondBar != nullptr ? m_secondBar : GetProgressBar(); }
};
