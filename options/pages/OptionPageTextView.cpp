// The "Visual Helper" tab.
#include "options/pages/OptionPageTextView.h"

#include "controls/ColorPicker.h"
#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// One row: a box with the setting it shows, then the colour buttons of its styles.
struct TextViewRow {
    // Its id also decides in CreateControls which extra fields the row gets.
    CheckOption box;
    std::vector<std::pair<const char*, ColorBinding>> colors;
};

const std::vector<TextViewRow>& TextViewRows()
{
    // Built on the first call and kept until the program ends, so the spans and references taken
    // to its entries stay valid. The order here is the order on the page.
    static const std::vector<TextViewRow> rows = {
        {{1076, "Show Line Number:", [](AppSettings& s) -> bool& { return s.textView.showLineNumber; }},
         {{"Text Color:", {1381, "TextEditor", "Line Number Margin|Line Number", false}},
          {"BackGround Color:", {1384, "TextEditor", "Line Number Margin|Line Number", true}}}},
        {{1074, "Show Fold Margin:", [](AppSettings& s) -> bool& { return s.textView.showFold; }},
         {{"Fold Margin FgColor:", {1308, "TextEditor", "Fold Margin", false}},
          {"Fold Margin BgColor:", {1314, "TextEditor", "Fold Margin", true}},
          {"Fold Symbol FgColor:", {1326, "TextEditor", "Fold Symbol|Fold Marker", false}},
          {"Fold Symbol BgColor:", {1332, "TextEditor", "Fold Symbol|Fold Marker", true}},
          {"Active Fold Color:", {1437, "TextEditor", "Active Fold Block|Selected Fold Marker", true}}}},
        {{1072, "Show Changed Bar:", [](AppSettings& s) -> bool& { return s.textView.showChangeBar; }},
         {{"Saved Color:", {1344, "TextEditor", "Change Bar Saved|Saved Change", true}},
          {"UnSaved Color:", {1361, "TextEditor", "Change Bar UnSaved|Unsaved Change", true}}}},
        {{1075, "Show Indent Guide:", [](AppSettings& s) -> bool& { return s.textView.showIndentGuid; }},
         {{"Indent Guide Color:", {1377, "TextEditor", "Indent Guide", true}}}},
        {{1077, "Show Underline for Hyperlink:", [](AppSettings& s) -> bool& { return s.textView.showHyperlink; }},
         {{"Underline Color:", {1378, "TextEditor", "Hyperlink", true}}}},
        {{1073, "Highlight Active Line:", [](AppSettings& s) -> bool& { return s.textView.hilightCurLine; }},
         {{"Active Line Color:", {1368, "TextEditor", "Current Line", true}}}},
        {{1079, "Show Vertical Edge:", [](AppSettings& s) -> bool& { return s.textView.showRightEdge; }},
         {{"Edge Color:", {1386, "TextEditor", "Edge|Right Edge", true}}}},
        {{1071, "Show Bookmark:", [](AppSettings& s) -> bool& { return s.textView.showBookmark; }},
         {{"Bookmark FgColor:", {1432, "TextEditor", "Bookmark", false}},
          {"Bookmark BgColor:", {1433, "TextEditor", "Bookmark", true}}}},
    };
    return rows;
}

// Used by position: the first entry belongs to the active line row, the second to the vertical
// edge row. Load also enables the first one by its index, so the two must not change places.
constexpr CheckOption kViewExtraChecks[] = {
    {1351, "Still Highlight Even Lose Focus", [](AppSettings& s) -> bool& { return s.textView.alwaysHilightCurLine; }},
    {1339, "Use Background Color Mode", [](AppSettings& s) -> bool& { return s.textView.bgColorEdgeMode; }},
};

std::vector<CheckOption> TextViewRowChecks()
{
    // Flattens the row boxes so that Load and Apply can treat them as one table. The boxes of
    // kViewExtraChecks are not among them and are loaded and stored separately.
    std::vector<CheckOption> checks;
    for (const TextViewRow& row : TextViewRows())
        checks.push_back(row.box);
    return checks;
}

// The index is the entry in the position list, the value is what wrapSymPos stores. 0 is absent
// because it means that no wrap symbol is shown.
constexpr int kViewWrapPositions[] = {1, 2, 4};

} // namespace

COptionPageTextView::COptionPageTextView() : OptionPageStyleBase("Visual Helper", {0, 0, 0}) {}

int COptionPageTextView::WrapEntryOf(int wrapSymPos)
{
    // Position 4 gives entry 2, "Line Number Margin". Values outside the table, such as 0 or 3,
    // give -1, which the combo box shows as no selection.
    const auto* it = std::find(std::begin(kViewWrapPositions), std::end(kViewWrapPositions), wrapSymPos);
    return it == std::end(kViewWrapPositions) ? -1 : static_cast<int>(it - std::begin(kViewWrapPositions));
}

int COptionPageTextView::WrapSymPosOf(int entry)
{
    // The reverse of WrapEntryOf: entry 2 gives 4, and no selection gives -1. The limit 3 has to
    // follow the size of the table.
    return entry >= 0 && entry < 3 ? kViewWrapPositions[entry] : -1;
}

void COptionPageTextView::CreateControls(QWidget* page)
{
    const auto changed = [this] { MarkChanged(); };
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    // Counts grid lines, not table rows, since one row may take several lines.
    int line = 0;
    for (const TextViewRow& row : TextViewRows()) {
        auto* boxLayout = new QVBoxLayout;
        QCheckBox* box = AddChecks(page, boxLayout, std::span<const CheckOption>(&row.box, 1), changed).front();
        grid->addLayout(boxLayout, line, 0);
        int column = 1;
        for (const auto& [text, binding] : row.colors) {
            // A line holds two label and button pairs, at columns 1 and 3. The five fold colours
            // therefore take three lines: two pairs, two pairs, then one.
            if (column > 4) {
                ++line;
                column = 1;
            }
            grid->addWidget(new QLabel(QString::fromLatin1(text), page), line, column);
            grid->addWidget(AddColorPicker(page, binding), line, column + 1);
            column += 2;
        }
        // The fields a box enables.
        QWidget* dependent = nullptr;
        // Extra fields go on a new line below the row's colours: the line is advanced once, and
        // the widgets that follow reuse it. Of these fields, only the one put in dependent is
        // switched on and off by the row's box.
        if (row.box.id == 1076) {
            m_lineNumberWidth = new QLineEdit(page);
            Win32xx::SetDlgCtrlID(m_lineNumberWidth, kLineNumberWidthId);
            BindNumber(m_lineNumberWidth, [](AppSettings& s) -> int& { return s.textView.lineNumberWidth; });
            grid->addWidget(new QLabel(QStringLiteral("Line number margin width (Pixels):"), page), ++line, 1);
            grid->addWidget(m_lineNumberWidth, line, 2);
            dependent = m_lineNumberWidth;
        } else if (row.box.id == 1073) {
            auto* still = new QVBoxLayout;
            dependent = AddChecks(page, still, std::span<const CheckOption>(kViewExtraChecks, 1), changed).front();
            grid->addLayout(still, ++line, 1, 1, 2);
        } else if (row.box.id == 1079) {
            m_edgeColumn = new QLineEdit(page);
            Win32xx::SetDlgCtrlID(m_edgeColumn, kEdgeColumnId);
            BindNumber(m_edgeColumn, [](AppSettings& s) -> int& { return s.textView.rigtEdgeWidth; });
            grid->addWidget(new QLabel(QStringLiteral("Edge at Column:"), page), ++line, 1);
            grid->addWidget(m_edgeColumn, line, 2);
            auto* mode = new QVBoxLayout;
            AddChecks(page, mode, std::span<const CheckOption>(kViewExtraChecks + 1, 1), changed);
            // This box is not made dependent, so it stays usable while the edge is hidden.
            grid->addLayout(mode, line, 3, 1, 2);
            dependent = m_edgeColumn;
        } else if (row.box.id == 1074) {
            // Leaves dependent null, so the fold style can be chosen even while the fold margin is
            // off.
            m_foldStyle = new QComboBox(page);
            Win32xx::SetDlgCtrlID(m_foldStyle, kFoldStyleId);
            m_foldStyle->addItems({QStringLiteral("BoxWithRectCorner"), QStringLiteral("CircleWithCurveCorner"),
                                   QStringLiteral("BoxWithCurveCorner"), QStringLiteral("CircleWithRectCorner")});
            grid->addWidget(new QLabel(QStringLiteral("Fold Style:"), page), ++line, 1);
            grid->addWidget(m_foldStyle, line, 2, 1, 2);
        }
        // Covers later toggles only; Load sets the state the page opens with.
        if (dependent != nullptr)
            QObject::connect(box, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
        ++line;
    }
    auto* wrapLayout = new QVBoxLayout;
    // Not part of the row table, because its setting is a number instead of a bool. Load and Apply
    // translate it by hand.
    m_wrapShown = new QCheckBox(QStringLiteral("Show Wrap Symbol:"), page);
    Win32xx::SetDlgCtrlID(m_wrapShown, kWrapShownId);
    wrapLayout->addWidget(m_wrapShown);
    grid->addLayout(wrapLayout, line, 0);
    m_wrapPosition = new QComboBox(page);
    Win32xx::SetDlgCtrlID(m_wrapPosition, kWrapPositionId);
    // The entries must stay in the order of kViewWrapPositions, which turns their index into the
    // stored value.
    m_wrapPosition->addItems({QStringLiteral("Line End"), QStringLiteral("Line Start"), QStringLiteral("Line Number Margin")});
    grid->addWidget(new QLabel(QStringLiteral("Symbol Position:"), page), line, 1);
    grid->addWidget(m_wrapPosition, line, 2, 1, 2);
    layout->addLayout(grid);
    AddFontBlock(page, layout, false, 2);
    layout->addStretch(1);

    QObject::connect(m_wrapShown, &QCheckBox::toggled, m_wrapPosition, &QWidget::setEnabled);
    QObject::connect(m_wrapShown, &QCheckBox::toggled, page, changed);
    QObject::connect(m_wrapPosition, &QComboBox::activated, page, changed);
    // Both fields are created in the loop above, by the rows with ids 1076 and 1079. Without those
    // rows the pointers would still be null here.
    for (QLineEdit* edit : {m_lineNumberWidth, m_edgeColumn})
        QObject::connect(edit, &QLineEdit::textEdited, page, changed);
    // The fold style goes live.
    QObject::connect(m_foldStyle, &QComboBox::activated, page, [](int index) {
        if (index < 0)
            return;
        // Stored at once, unlike the other fields here, which wait for Apply. The entry index
        // itself is the stored style, 0 to 3, so the list order is fixed.
        Settings->textView.foldStyle = index;
        NotifyStylesChanged();
    });
    FollowStyleChanges(page);
}

void COptionPageTextView::Load()
{
    const TextViewSettings& tv = Settings->textView;
    const std::vector<CheckOption> checks = TextViewRowChecks();
    LoadChecks(Widget(), checks);
    LoadChecks(Widget(), kViewExtraChecks);
    // A style outside 0 to 3 shows as no selection and stays stored until the user picks another.
    m_foldStyle->setCurrentIndex(tv.foldStyle >= 0 && tv.foldStyle <= 3 ? tv.foldStyle : -1);
    // One number feeds both controls: 0 clears the box and disables the position list, while 2
    // checks the box and selects "Line Start".
    m_wrapShown->setChecked(tv.wrapSymPos != 0);
    m_wrapPosition->setEnabled(tv.wrapSymPos != 0);
    m_wrapPosition->setCurrentIndex(WrapEntryOf(tv.wrapSymPos));
    m_lineNumberWidth->setText(QString::number(static_cast<unsigned>(tv.lineNumberWidth)));
    m_edgeColumn->setText(QString::number(static_cast<unsigned>(tv.rigtEdgeWidth)));
    // The toggled connections stay silent when a box already has the right state, so the dependent
    // fields are set directly. These lines must match the dependents chosen in CreateControls.
    m_lineNumberWidth->setEnabled(tv.showLineNumber);
    m_edgeColumn->setEnabled(tv.showRightEdge);
    // Found by its id because no member keeps this box.
    Win32xx::FindDlgItem(Widget(), kViewExtraChecks[0].id)->setEnabled(tv.hilightCurLine);
    TakeCopies({QStringLiteral("TextEditor")});
    ShowColors();
    ShowStyleFont();
}

ItemStyle* COptionPageTextView::GetCurrentStyle()
{
    // The same style that the two colour buttons of the line number row are bound to.
    return FindStyle(QStringLiteral("TextEditor"), QStringLiteral("Line Number Margin|Line Number"));
}

void COptionPageTextView::Apply()
{
    // The tab group calls Apply on each tab; one without a widget has nothing to read and changes
    // nothing.
    if (Widget() == nullptr)
        return;
    const std::vector<CheckOption> checks = TextViewRowChecks();
    StoreChecks(Widget(), checks);
    StoreChecks(Widget(), kViewExtraChecks);
    TextViewSettings& tv = Settings->textView;
    // Text that is no number is stored as 0, since toUInt returns 0 on failure.
    tv.lineNumberWidth = static_cast<int>(m_lineNumberWidth->text().toUInt());
    tv.rigtEdgeWidth = static_cast<int>(m_edgeColumn->text().toUInt());
    // Clearing the box stores 0, whatever position is selected. With the box checked, entry 1
    // stores 2. If no position is selected, WrapSymPosOf gives -1 and the old value stays, so
    // checking the box alone does not turn a stored 0 into a position.
    if (!m_wrapShown->isChecked())
        tv.wrapSymPos = 0;
    else if (WrapSymPosOf(m_wrapPosition->currentIndex()) > 0)
        tv.wrapSymPos = WrapSymPosOf(m_wrapPosition->currentIndex());
}
