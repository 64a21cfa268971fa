// The "Color and Font" tab.
#include "options/pages/OptionPageStyleText.h"

#include "controls/ColorPicker.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds and fills the tab for text, brace, selection and caret colours, the default font and the
// caret's shape. CreateControls makes the controls and gives them ids, and Load later finds the
// caret controls and boxes by those ids. A user's change goes straight into Settings, and then the
// style change and the TextView section are announced, so nothing is left for Apply. Load fills
// the boxes with their signals blocked, so that showing a setting does not store it again.
constexpr std::pair<const char*, ColorBinding> kTextColors[] = {
    {"Default Text:", {1309, "TextEditor", "Default", false}},
    {"Default Background:", {1315, "TextEditor", "Default", true}},
    {"Matched Brace Foreground:", {1327, "TextEditor", "Matched Brace", false}},
    {"Matched Brace Background:", {1333, "TextEditor", "Matched Brace", true}},
    {"Bad Brace Foreground:", {1337, "TextEditor", "Bad Brace", false}},
    {"Bad Brace Background:", {1345, "TextEditor", "Bad Brace", true}},
    {"Selected Text Foreground:", {1357, "TextEditor", "Selected Text", false}},
    {"Selected Text Background:", {1362, "TextEditor", "Selected Text", true}},
    {"Searched Result File Title:", {1369, "TextEditor", "Search Result File Title", true}},
    {"Matched Xml/Html Tag:", {1373, "TextEditor", "Matched XML Tag", true}},
};
// CreateControls splits this table by position: the first entry goes below the caret group, the
// rest into the caret row. An entry added at the end therefore lands beside the caret width.
constexpr CheckOption kTextChecks[] = {
    {COptionPageStyleText::kCustomSelectionId, "Use customized foreground color for selected text",
     [](AppSettings& s) -> bool& { return s.textView.useCustSelBgColor; }},
    {COptionPageStyleText::kBlockCaretId, "Use block style", [](AppSettings& s) -> bool& { return s.textView.useBlockCaret; }},
};

} // namespace

COptionPageStyleText::COptionPageStyleText() : OptionPageStyleBase("Color and Font", {0, 0, 0}) {}

// Looks up the same style that the first two colour buttons are bound to.
ItemStyle* COptionPageStyleText::GetCurrentStyle()
{
    return FindStyle(QStringLiteral("TextEditor"), QStringLiteral("Default"));
}

void COptionPageStyleText::CreateControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < std::size(kTextColors); ++i) {
        // Two label and button pairs share a grid row. Entry 5, "Bad Brace Background:", gets row
        // 2 and column 2, with its button in column 3.
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(kTextColors[i].first), page), row, column);
        grid->addWidget(AddColorPicker(page, kTextColors[i].second), row, column + 1);
    }
    layout->addLayout(grid);
    AddFontBlock(page, layout, false, 3);

    auto* caret = new QGroupBox(QStringLiteral("Caret"), page);
    auto* caretRow = new QHBoxLayout(caret);
    caretRow->addWidget(new QLabel(QStringLiteral("Color:"), caret));
    caretRow->addWidget(AddColorPicker(caret, {1440, "TextEditor", "Caret", true}));
    caretRow->addWidget(new QLabel(QStringLiteral("Width:"), caret));
    auto* width = new QComboBox(caret);
    Win32xx::SetDlgCtrlID(width, kCaretWidthId);
    width->addItems({"1", "2", "3"});
    caretRow->addWidget(width);
    // Live, like the colours; Cancel keeps them.
    const auto store = [page] {
        // Writes both boxes whichever one was toggled. The settings are stored before the two
        // announcements, so that a listener reading them finds the new values.
        StoreChecks(page, kTextChecks);
        NotifyStylesChanged();
        AnnounceSettingsChanged(SettingsSection::TextView);
    };
    // A toggle that arrives while the page has no widget stores nothing.
    AddChecks(caret, caretRow, std::span<const CheckOption>(kTextChecks).subspan(1), [this, store] { if (Widget()) store(); });
    caretRow->addStretch(1);
    layout->addWidget(caret);
    auto* selection = new QVBoxLayout;
    AddChecks(page, selection, std::span<const CheckOption>(kTextChecks).first(1), [this, store] { if (Widget()) store(); });
    layout->addLayout(selection);
    layout->addStretch(1);
    // activated fires for a user's choice but not for setCurrentIndex, so Load cannot trigger a
    // store here. The entry index is one less than the width: choosing "3" gives index 2 and
    // stores 3.
    QObject::connect(width, &QComboBox::activated, page, [](int index) {
        if (index < 0)
            return;
        Settings->textView.caretWidth = index + 1;
        NotifyStylesChanged();
        AnnounceSettingsChanged(SettingsSection::TextView);
    });
    FollowStyleChanges(page);
}

void COptionPageStyleText::Load()
{
    auto* width = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(Widget(), kCaretWidthId));
    const int caret = Settings->textView.caretWidth;
    // A width outside 1 to 3 shows as no selection and stays stored until the user picks one.
    width->setCurrentIndex(caret >= 1 && caret <= 3 ? caret - 1 : -1);
    {
        // Storing writes both boxes at once. Unblocked, a change to the first box could save the
        // second one's state before that box has been loaded.
        const QSignalBlocker blockSelection(Win32xx::FindDlgItem(Widget(), kCustomSelectionId));
        const QSignalBlocker blockCaret(Win32xx::FindDlgItem(Widget(), kBlockCaretId));
        LoadChecks(Widget(), kTextChecks);
    }
    TakeCopies({QStringLiteral("TextEditor")});
    ShowColors();
    ShowStyleFont();
}
