// The Auto-Completion page.
#include "options/pages/OptionPageAutoComp.h"

#include "core/ids/OptionsPageIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each of four tables ties the check boxes of one group box to boolean settings. A toggle by the
// user writes all the tables to the settings, refreshes which controls are enabled, marks the page
// changed and announces the section; the character-count combo does the same for its own setting.
// Load goes the other way, and the loading flag keeps it from storing or announcing anything.
constexpr CheckOption kAutoGeneral[] = {
    {COptionPageAutoComp::kIgnoreCaseId, "Ignore Case", [](AppSettings& s) -> bool& { return s.ignoreCase; }},
    {COptionPageAutoComp::kFuzzyId, "Fuzzy Match (Slow)", [](AppSettings& s) -> bool& { return s.fuzzyMatch; }},
};
constexpr CheckOption kAutoTag[] = {
    {COptionPageAutoComp::kTagTriggerId, "Show Tag Auto-Completion while inputting", [](AppSettings& s) -> bool& { return s.tagTrigByChar; }},
};
constexpr CheckOption kAutoWord[] = {
    {1349, "Include words in current document for Word Auto-Completion (Slow for large file)",
     [](AppSettings& s) -> bool& { return s.autoCompWordIncDocWords; }},
    {1347, "Include words in dictionary for Word Auto-Completion", [](AppSettings& s) -> bool& { return s.autoCompWordIncDicWords; }},
};
constexpr CheckOption kAutoMisc[] = {
    {1464, "Show call tip while inputting", [](AppSettings& s) -> bool& { return s.calltipTrigByChar; }},
    {1365, "Auto Complete Html/Xml Tag", [](AppSettings& s) -> bool& { return s.autoCompHtmlTag; }},
    {1339, "Auto close braces and quotes", [](AppSettings& s) -> bool& { return s.autoCompBraces; }},
};
// The order must match the titles in CreateControls, which are paired with these groups by index.
const std::span<const CheckOption> kAutoGroups[] = {kAutoGeneral, kAutoTag, kAutoWord, kAutoMisc};

} // namespace

COptionPageAutoComp::COptionPageAutoComp() : OptionPage("Auto-Completion", {OptionsPageAutoCompletion, 0, 5}) {}

void COptionPageAutoComp::CreateControls(QWidget* page)
{
    // A change is in force at once; the settings are written with the next save.
    const auto store = [this, page] {
        // The boxes sit inside group boxes but are looked up from the page. Boxes that were not
        // toggled write back the value they already show.
        for (const std::span<const CheckOption> group : kAutoGroups)
            StoreChecks(page, group);
        // Must follow the storing, because it reads the settings and not the boxes.
        UpdateEnabled();
        MarkChanged();
        AnnounceSettingsChanged(SettingsSection::AutoCompletion);
    };
    auto* layout = new QVBoxLayout(page);
    const char* titles[] = {"General", "Tag Auto-Completion", "Word Auto-Completion", "Miscellaneous"};
    for (size_t i = 0; i < std::size(kAutoGroups); ++i) {
        auto* group = new QGroupBox(QString::fromLatin1(titles[i]), page);
        auto* groupLayout = new QVBoxLayout(group);
        AddChecks(group, groupLayout, kAutoGroups[i], store);
        // The tag group is recognised by the address of its table. Only this branch creates
        // m_count, which is used after the loop, so the tag table has to stay among the groups.
        if (kAutoGroups[i].data() == kAutoTag) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("Show Tag Auto-Completion after input"), group));
            m_count = new QComboBox(group);
            Win32xx::SetDlgCtrlID(m_count, kCountComboId);
            m_count->addItems({"1", "2", "3", "4", "5"});
            row->addWidget(m_count);
            row->addWidget(new QLabel(QStringLiteral("characters"), group));
            row->addStretch(1);
            groupLayout->addLayout(row);
        }
        layout->addWidget(group);
    }
    layout->addStretch(1);
    QObject::connect(m_count, &QComboBox::currentIndexChanged, page, [this](int index) {
        // Without the index check, a cleared selection (-1) would be stored as 0.
        if (Loading() || index < 0)
            return;
        // The first entry, index 0, stands for 1 character and the last, index 4, for 5.
        Settings->trigFromCharNb = index + 1;
        MarkChanged();
        AnnounceSettingsChanged(SettingsSection::AutoCompletion);
    });
}

void COptionPageAutoComp::Load()
{
    for (const std::span<const CheckOption> group : kAutoGroups)
        LoadChecks(Widget(), group);
    // A stored count outside 1-5 leaves the combo unselected.
    m_count->setCurrentIndex(Settings->trigFromCharNb >= 1 && Settings->trigFromCharNb <= 5 ? Settings->trigFromCharNb - 1 : -1);
    // Boxes ticked by Load do not run the store step, so the enabled states are set here.
    UpdateEnabled();
}

void COptionPageAutoComp::UpdateEnabled()
{
    m_count->setEnabled(Settings->tagTrigByChar);
    // Fuzzy matching greys out Ignore Case but leaves its stored value alone. The box is used
    // without a null check, so kAutoGeneral must keep an entry with this id.
    Win32xx::FindDlgItem(Widget(), kIgnoreCaseId)->setEnabled(!Settings->fuzzyMatch);
}
