// The run-many-times dialog.
#include "scripting/macros/MacroRunDlg.h"

#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRunBannerIcon = 284;
const QString kRecordedEntry = QStringLiteral("Current recorded macro");

} // namespace

CMacroRunDlg::CMacroRunDlg(const MacroInfo& recorded, const std::vector<MacroInfo>& saved, Runner runner,
                           QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_recorded(recorded), m_saved(saved), m_runner(std::move(runner))
{
}

void CMacroRunDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Run Macro Multiple Times"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_combo = new QComboBox(this);
    Win32xx::SetDlgCtrlID(m_combo, kComboId);
    m_count = new QLineEdit(this);
    Win32xx::SetDlgCtrlID(m_count, kCountId);
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_count));
    form->addRow(QStringLiteral("Macro to run:"), m_combo);
    form->addRow(QStringLiteral("Times to run:"), m_count);
    layout->addLayout(form);
    AddOkCancelRow(layout);
    GetOkButton().setText(QStringLiteral("Run"));
}

bool CMacroRunDlg::OnInitDialog()
{
    QStringList names;
    if (m_recorded.HasSteps())
        names << kRecordedEntry;
    for (const MacroInfo& macro : m_saved)
        names << macro.name;
    // A sorted list, as the names read.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    m_combo->addItems(names);
    m_combo->setCurrentIndex(names.isEmpty() ? -1 : 0);
    m_banner.SetIcon(kRunBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Run Macro"));
    m_banner.SetCaption(QStringLiteral("Please select a macro to run."));
    return CBannerDialog::OnInitDialog();
}

void CMacroRunDlg::OnOK()
{
    const QString name = m_combo->currentText();
    bool valid = false;
    const qulonglong count = m_count->text().toULongLong(&valid);
    const MacroInfo* macro = nullptr;
    if (name == kRecordedEntry && m_recorded.HasSteps()) {
        macro = &m_recorded;
    } else {
        const auto found = std::find_if(m_saved.begin(), m_saved.end(), [&name](const MacroInfo& m) { return m.name == name; });
        if (found != m_saved.end())
            macro = &*found;
    }
    // Each run is its own undo action; a count above the signed 32-bit range runs nothing.
    if (macro != nullptr && valid && count <= 2147483647u) {
        const MacroInfo copy = *macro;
        for (qulonglong i = 0; i < count; ++i)
            m_runner(copy);
    }
    EndDialog(Win32xx::IDOK);
}
