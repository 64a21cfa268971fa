// The common part of the options pages.
#include "options/pages/OptionPage.h"

#include "core/ids/MessageKinds.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"
#include "platform/Win32xx/WndBase.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>

// Carries the life cycle the pages share: Build creates the controls and then has Load fill them,
// tables of check boxes move booleans to and from the settings, and Validate checks the number
// edits bound by BindNumber. The order in Build matters, since Load writes into controls that
// CreateControls has made, and m_loading keeps those writes from counting as the user's.
QWidget* OptionPage::Build(QWidget* parent)
{
    auto* page = new QWidget(parent);
    m_widget = page;
    // CreateControls binds the edits anew, so bindings to the edits of an earlier widget must go
    // first.
    m_numbers.clear();
    CreateControls(page);
    m_loading = true;
    Load();
    m_loading = false;
    m_changed = false;
    return page;
}

std::vector<QCheckBox*> OptionPage::AddChecks(QWidget* page, QBoxLayout* layout, std::span<const CheckOption> options,
                                              const std::function<void()>& onToggle)
{
    std::vector<QCheckBox*> boxes;
    for (const CheckOption& option : options) {
        auto* box = new QCheckBox(QString::fromUtf8(option.text), page);
        Win32xx::SetDlgCtrlID(box, option.id);
        QObject::connect(box, &QCheckBox::toggled, page, [this, onToggle] {
            if (!m_loading)
                onToggle();
        });
        layout->addWidget(box);
        boxes.push_back(box);
    }
    return boxes;
}

void OptionPage::LoadChecks(QWidget* page, std::span<const CheckOption> options)
{
    for (const CheckOption& option : options) {
        // Boxes are found by control id; an option without a box on this page is skipped.
        if (auto* box = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(page, option.id)))
            box->setChecked(option.setting(*Settings));
    }
}

void OptionPage::StoreChecks(QWidget* page, std::span<const CheckOption> options)
{
    for (const CheckOption& option : options) {
        if (auto* box = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(page, option.id)))
            option.setting(*Settings) = box->isChecked();
    }
}

void OptionPage::BindNumber(QLineEdit* edit, int& (*setting)(AppSettings&), OutOfRange outOfRange)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    m_numbers.push_back({edit, setting, outOfRange});
}

QLineEdit* OptionPage::NumberFieldOf(const int& member) const
{
    for (const BoundNumber& bound : m_numbers)
        if (&bound.setting(*Settings) == &member)
            return bound.edit;
    return nullptr;
}

bool OptionPage::Validate()
{
    for (const auto& [edit, setting, outOfRange] : m_numbers) {
        // An edit already destroyed, or a setting without a range, is not checked.
        const std::optional<IntRange> range = edit != nullptr ? Settings->RangeOf(setting(*Settings)) : std::nullopt;
        if (!range)
            continue;
        bool ok = true;
        const QString text = edit->text().trimmed();
        // Empty text counts as 0 and so passes only when the range includes 0.
        const qlonglong value = text.isEmpty() ? 0 : text.toLongLong(&ok);
        if (ok && value >= range->min && value <= range->max)
            continue;
        if (outOfRange == OutOfRange::Clamp) {
            // A run of digits too long to read lies above any range; any other text reads as nothing.
            const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
            // With a range of 1 to 200, 500 becomes 200 and 0 becomes 1; thirty digits overflow
            // the conversion, leave ok false and give 200.
            const qlonglong clamped = ok ? std::clamp<qlonglong>(value, range->min, range->max)
                                      : digits ? range->max : range->min;
            edit->setText(QString::number(clamped));
            continue;
        }
        ShowMessageText(MessageError, QStringLiteral("Please enter a number from %1 to %2.").arg(range->min).arg(range->max));
        // Once the dialog shows the page again.
        QTimer::singleShot(0, edit, [edit = edit.data()] {
            edit->setFocus();
            edit->selectAll();
        });
        // The first refusal ends the check: edits clamped before it keep their new text, and later
        // ones are not looked at.
        return false;
    }
    return true;
}
