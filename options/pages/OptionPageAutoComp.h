// The Auto-Completion page: completion, call-tip and auto-close options, stored the moment they change.
#pragma once

#include "options/pages/OptionPage.h"

class QComboBox;

class COptionPageAutoComp : public OptionPage {
public:
    static constexpr int kCountComboId = 1108;
    static constexpr int kIgnoreCaseId = 1082;
    static constexpr int kFuzzyId = 1342;
    static constexpr int kTagTriggerId = 1348;

    COptionPageAutoComp();

    // Everything is stored as it changes, and Cancel keeps it.
    void Apply() override {}
    void Cancel() override {}

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    void UpdateEnabled();

    QComboBox* m_count = nullptr;
};
