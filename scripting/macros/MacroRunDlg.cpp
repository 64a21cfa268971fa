// The run-many-times dialog.
#include "scripting/macros/MacroRunDlg.h"

#include "controls/ProgressDlg.h"
#include "core/util/AppGlobals.h"
#include "core/util/ElideMiddle.h"
#include "platform/UiThread.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRunBannerIcon = 284;
// How many characters of a name the closed list shows.
constexpr int kShownNameLength = 32;
// How many characters of a name the open list shows: a longer one is shortened in its middle, so the
// list stays narrower than the screen.
constexpr int kListedNameLength = 64;
const QString kRecordedEntry = QStringLiteral("Current recorded macro");
// How long the runs of one slice keep the window from repainting and from seeing Cancel.
constexpr qint64 kSliceMs = 50;

// Plays the macro count times under the progress dialog: the runs go to the UI thread in slices, so
// the window repaints between them and Cancel stops the playback after the run in progress.
void RunUnderProgress(const MacroInfo& macro, qulonglong count, const CMacroRunDlg::Runner& runner)
{
    auto* dialog = new CProgressDlg(CProgressDlg::kSingleBarDialog, MainWindowHandle);
    constexpr int kBarSteps = 1000;
    // The routine uses the macro and the runner: DoModal returns only once it has returned.
    dialog->SetWorkRoutine([&](const std::shared_ptr<ProgressOperation>& operation) {
        operation->SetRange(0, 0, kBarSteps);
        qulonglong done = 0;
        bool stopped = false;
        while (done < count && !stopped && !operation->IsCancelled()) {
            Platform::CallOnUi([&] {
                QElapsedTimer slice;
                slice.start();
                do {
                    stopped = !runner(macro);
                } while (!stopped && ++done < count && slice.elapsed() < kSliceMs);
            });
            operation->SetPos(0, static_cast<int>(done * kBarSteps / count));
        }
        operation->Finish();
    });
    dialog->DoModal(MainWindowHandle);
}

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
    // A long name is elided (whole in its tool tip) rather than widening the dialog past the screen.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(kShownNameLength);
    m_combo->view()->setTextElideMode(Qt::ElideMiddle);
    m_count = new QLineEdit(this);
    Win32xx::SetDlgCtrlID(m_count, kCountId);
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_count));
    form->addRow(QStringLiteral("Macro to run:"), m_combo);
    form->addRow(QStringLiteral("Times to run:"), m_count);
    layout->addLayout(form);
    AddOkCancelRow(layout);
    // The row's own button: the icon button that takes its place at initialisation copies its text.
    if (auto* run = qobject_cast<QPushButton*>(GetDlgItem(Win32xx::IDOK)))
        run->setText(QStringLiteral("Run"));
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
    for (const QString& name : names) {
        m_combo->addItem(ElideMiddle(name, kListedNameLength), name);
        m_combo->setItemData(m_combo->count() - 1, name, Qt::ToolTipRole);
    }
    m_combo->setCurrentIndex(names.isEmpty() ? -1 : 0);
    m_banner.SetIcon(kRunBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Run Macro"));
    m_banner.SetCaption(QStringLiteral("Please select a macro to run."));
    return CBannerDialog::OnInitDialog();
}

void CMacroRunDlg::OnOK()
{
    const QString name = m_combo->currentData().toString();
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
    const bool runs = macro != nullptr && valid && count > 0 && count <= 2147483647u;
    const MacroInfo copy = runs ? *macro : MacroInfo();
    EndDialog(Win32xx::IDOK);
    if (runs)
        RunUnderProgress(copy, count, m_runner);
}
