// The common part of the options pages.
#include "options/pages/OptionPage.h"

#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"

#include <QBoxLayout>
#include <QCheckBox>

QWidget* OptionPage::Build(QWidget* parent)
{
    auto* page = new QWidget(parent);
    m_widget = page;
    CreateControls(page);
    Load();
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
        QObject::connect(box, &QCheckBox::toggled, page, [onToggle] { onToggle(); });
        layout->addWidget(box);
        boxes.push_back(box);
    }
    return boxes;
}

void OptionPage::LoadChecks(QWidget* page, std::span<const CheckOption> options)
{
    for (const CheckOption& option : options) {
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
