// "Run Macro Multiple Times": a macro chosen by name, run a given number of times.
#pragma once

#include "controls/BannerDialog.h"
#include "core/settings/SettingsMacro.h"

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

class CMacroRunDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 240;
    static constexpr int kComboId = 1392;
    static constexpr int kCountId = 1322;
    using Runner = std::function<bool(const MacroInfo&)>;  // false: the run stopped, and so do the repeats

    // The recorded macro is offered when it has steps, as "Current recorded macro"; runner plays one run.
    CMacroRunDlg(const MacroInfo& recorded, const std::vector<MacroInfo>& saved, Runner runner,
                 QWidget* parent = nullptr);

    QComboBox* GetCombo() const { return m_combo; }
    QLineEdit* GetCountEdit() const { return m_count; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void CreateControls() override;

private:
    const MacroInfo& m_recorded;
    const std::vector<MacroInfo>& m_saved;
    Runner m_runner;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_count = nullptr;
};
