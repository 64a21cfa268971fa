// The Hex Editor page.
#include "options/pages/OptionPageHexEdit.h"

#include "controls/ColorPicker.h"
#include "core/ids/OptionsPageIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Builds the Hex Editor page on top of the shared style page, which supplies the font block and
// the colour pickers. Its options fall into two groups. The display checks and the bytes per row
// go into Settings as soon as they are used and are announced to the hex view, while the rules for
// opening files are only marked as changed and wait for Apply. Load fills both groups, then takes
// copies of the HexEditor styles and shows their colours and font.
constexpr std::pair<const char*, ColorBinding> kHexColors[] = {
    {"Default Text:", {1307, "HexEditor", "Default", false}},
    {"Default Background:", {1313, "HexEditor", "Default", true}},
    {"Selected:", {1325, "HexEditor", "Selected", true}},
    {"Address Column:", {1331, "HexEditor", "Address Column", false}},
    {"Odd Column:", {1336, "HexEditor", "Odd Column", false}},
    {"Odd Selected:", {1356, "HexEditor", "Odd Selected", false}},
    {"Even Column:", {1343, "HexEditor", "Even Column", false}},
    {"Even Selected:", {1360, "HexEditor", "Even Selected", false}},
    {"ASCII Column:", {1372, "HexEditor", "Ascii Column", false}},
    {"ASCII Selected:", {1367, "HexEditor", "Ascii Selected", false}},
    {"Modified Bytes:", {1376, "HexEditor", "Modified Bytes", false}},
    {"Modified Selected:", {1380, "HexEditor", "Modified Selected", false}},
};
// Shown at once.
constexpr CheckOption kHexLive[] = {
    {1094, "Use lowercase for hex value", [](AppSettings& s) -> bool& { return s.textView.lowercaseHex; }},
    {1087, "Use decimal offset", [](AppSettings& s) -> bool& { return s.textView.decimalOffset; }},
    {1092, "Use hex format information on status bar", [](AppSettings& s) -> bool& { return s.textView.hexSatusInforamtion; }},
};
// Stored by OK.
constexpr CheckOption kHexRules[] = {
    {1088, "Use overstrike as default edit mode", [](AppSettings& s) -> bool& { return s.hexOverstikeEditMode; }},
    {1091, "Open file in hex mode if file exceeds", [](AppSettings& s) -> bool& { return s.hexModeForLarge; }},
    {1095, "Open file in hex mode for those unknown languages except those files with the following extensions:",
     [](AppSettings& s) -> bool& { return s.hexModeForUnknown; }},
};

} // namespace

COptionPageHexEdit::COptionPageHexEdit() : OptionPageStyleBase("Hex Editor", {OptionsPageHexEditor, 0, 8}) {}

// Whole-number division rounds down, so 16 gives entry 1 and 20 gives entry 1 as well. Values
// below 8 and from 40 up fall outside the four entries and give -1, which leaves the combo box
// without a selection.
int COptionPageHexEdit::ColumnEntryOf(int hexColumn)
{
    const int entry = hexColumn / 8 - 1;
    return entry >= 0 && entry < 4 ? entry : -1;
}

// This page has no list of styles to pick from, so the current style is fixed to the Default entry
// of HexEditor.
ItemStyle* COptionPageHexEdit::GetCurrentStyle()
{
    return FindStyle(QStringLiteral("HexEditor"), QStringLiteral("Default"));
}

void COptionPageHexEdit::CreateControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    AddFontBlock(page, layout, true, 0);
    auto* colors = new QGroupBox(QStringLiteral("Colors"), page);
    auto* grid = new QGridLayout(colors);
    // Lays out two label and picker pairs per row: entry 5, "Odd Selected:", goes to row 2 with
    // its label in column 2 and its picker in column 3. The table's order is thus the reading
    // order on the page.
    for (size_t i = 0; i < std::size(kHexColors); ++i) {
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(kHexColors[i].first), colors), row, column);
        grid->addWidget(AddColorPicker(colors, kHexColors[i].second), row, column + 1);
    }
    layout->addWidget(colors);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* optionLayout = new QVBoxLayout(options);
    // Any click stores the whole live group, then announces it. The order matters: whoever redraws
    // on the announcement must find the new values in Settings.
    AddChecks(options, optionLayout, kHexLive, [this] {
        if (Widget() == nullptr)
            return;
        StoreChecks(Widget(), kHexLive);
        MarkChanged();
        AnnounceSettingsChanged(SettingsSection::HexView);
    });
    // The rules are added one at a time because fields sit between them: the second check shares a
    // row with the file size, and the third stands above its list of extensions. Reordering
    // kHexRules would put the wrong check beside a field.
    const std::span<const CheckOption> rules(kHexRules);
    AddChecks(options, optionLayout, rules.first(1), [this] { MarkChanged(); });
    auto* sizeRow = new QHBoxLayout;
    AddChecks(options, sizeRow, rules.subspan(1, 1), [this] { MarkChanged(); });
    m_fileSize = new QLineEdit(options);
    Win32xx::SetDlgCtrlID(m_fileSize, kFileSizeId);
    BindNumber(m_fileSize, [](AppSettings& s) -> int& { return s.hexFileSize; }, OutOfRange::Clamp);
    sizeRow->addWidget(m_fileSize);
    sizeRow->addWidget(new QLabel(QStringLiteral("MB"), options));
    sizeRow->addStretch(1);
    optionLayout->addLayout(sizeRow);
    AddChecks(options, optionLayout, rules.subspan(2), [this] { MarkChanged(); });
    m_exceptExt = new QLineEdit(options);
    Win32xx::SetDlgCtrlID(m_exceptExt, kExceptExtId);
    optionLayout->addWidget(m_exceptExt);
    auto* columnRow = new QHBoxLayout;
    columnRow->addWidget(new QLabel(QStringLiteral("Bytes per row in hex mode:"), options));
    m_columns = new QComboBox(options);
    Win32xx::SetDlgCtrlID(m_columns, kColumnsId);
    m_columns->addItems({"8", "16", "24", "32"});
    columnRow->addWidget(m_columns);
    columnRow->addStretch(1);
    optionLayout->addLayout(columnRow);
    layout->addWidget(options);
    layout->addStretch(1);

    // Typing into the rule fields re-styles nothing: they wait for OK.
    for (QLineEdit* edit : {m_fileSize, m_exceptExt})
        QObject::connect(edit, &QLineEdit::textEdited, page, [this] { MarkChanged(); });
    QObject::connect(m_columns, &QComboBox::activated, page, [this](int index) {
        if (index < 0)
            return;
        // The reverse of ColumnEntryOf: entry 0 stands for 8 bytes and entry 3 for 32. A new entry
        // has to continue in steps of 8 and needs the limit in ColumnEntryOf raised too.
        Settings->textView.hexColumn = 8 * (index + 1);
        MarkChanged();
        AnnounceSettingsChanged(SettingsSection::HexView);
    });
    FollowStyleChanges(page);
}

void COptionPageHexEdit::Load()
{
    // Selecting by code does not send activated, so loading neither marks the page as changed nor
    // announces anything.
    m_columns->setCurrentIndex(ColumnEntryOf(Settings->textView.hexColumn));
    m_exceptExt->setText(Settings->hexModeExceptExt);
    // The size is shown as an unsigned number, the form in which Apply reads it back.
    m_fileSize->setText(QString::number(static_cast<unsigned>(Settings->hexFileSize)));
    LoadChecks(Widget(), kHexLive);
    LoadChecks(Widget(), kHexRules);
    TakeCopies({QStringLiteral("HexEditor")});
    ShowColors();
    ShowStyleFont();
}

// Stores just the rules for opening files; the display checks and the bytes per row are in
// Settings already.
void COptionPageHexEdit::Apply()
{
    if (Widget() == nullptr)
        return;
    // Text that does not read as an unsigned number, an empty field included, gives 0.
    Settings->hexFileSize = static_cast<int>(m_fileSize->text().toUInt());
    StoreChecks(Widget(), kHexRules);
    Settings->hexModeExceptExt = m_exceptExt->text();
}
