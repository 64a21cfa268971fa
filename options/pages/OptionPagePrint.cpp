// The Print page.
#include "options/pages/OptionPagePrint.h"

#include "core/ids/OptionsPageIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the Print page and moves print settings between its controls and Settings->print.
// CreateControls makes the controls once, Load fills them from the settings and Apply writes them
// back; until Apply runs, the edits live in the controls alone. The tables here pair control ids
// with accessors into AppSettings, so the same table serves creating, loading and storing a check
// box. Tool tips are registered with the main frame rather than with the page, which is why the
// destructor has to take them off again.
constexpr CheckOption kPrintHeaderFooter[] = {
    {1467, "Print Header", [](AppSettings& s) -> bool& { return s.print.printHeader; }},
    {1468, "Print Footer", [](AppSettings& s) -> bool& { return s.print.printFooter; }},
    {1466, "Draw line for header and footer", [](AppSettings& s) -> bool& { return s.print.drawLine; }},
};
constexpr CheckOption kPrintMisc[] = {
    {1465, "Print line number", [](AppSettings& s) -> bool& { return s.print.printLineNo; }},
    {1477, "Print line wrap symbol", [](AppSettings& s) -> bool& { return s.print.printLineWrap; }},
};
// The position in this array is both the button id within m_colorMode and the number stored in
// print.colorMode, so reordering the names would change the meaning of saved settings. The loop
// that makes the radio buttons runs to a fixed 5 and must grow along with the list.
constexpr const char* kPrintColorModes[] = {"Default", "Invert", "Black on White", "Color on White",
                                       "Color on White Except Line Number"};
constexpr const char* kPrintMarginNames[] = {"Left", "Top", "Right", "Bottom"};
const QString kPrintPatternTip = QStringLiteral("Please input an element parameter and following with an align parameter.");
const QString kPrintLineTip = QStringLiteral("The option indicates whether to draw a line for header or footer.");
// Has to equal the id of the draw-line entry in kPrintHeaderFooter, because the tool tip finds
// that check box by this number.
constexpr int kPrintDrawLineId = 1466;

// Gives the page's loops one index for four separate fields: 0 left, 1 top, 2 right, 3 bottom, the
// order of kPrintMarginNames and kMarginIds. The index is not checked, so callers must stay within
// 0 to 3.
int& PrintMargin(PrintSettings& print, int index)
{
    int* margins[] = {&print.marginLeft, &print.marginTop, &print.marginRight, &print.marginBottom};
    return *margins[index];
}

// Bakes the index into the function itself, since a plain function pointer taking only AppSettings
// has no room to carry one.
template <int index>
int& PrintMarginSetting(AppSettings& settings)
{
    return PrintMargin(settings.print, index);
}
constexpr int& (*kPrintMarginSettings[])(AppSettings&) = {PrintMarginSetting<0>, PrintMarginSetting<1>,
                                                            PrintMarginSetting<2>, PrintMarginSetting<3>};

} // namespace

COptionPagePrint::COptionPagePrint() : OptionPage("Print", {OptionsPagePrint, 0, 13}) {}

COptionPagePrint::~COptionPagePrint()
{
    // The base part of the object still exists at this point, so Widget() can still be asked for
    // the page the tips belong to.
    RemoveToolTips();
}

QStringList COptionPagePrint::PlaceholderEntries()
{
    // A tab splits each entry into the code that goes into the pattern and the description shown
    // beside it. The null strings become separators in ShowPlaceholderMenu.
    return {QStringLiteral("%f\tFile Name"),    QStringLiteral("%d\tFile Path"),    QString(),
            QStringLiteral("%D\tFile Date"),    QStringLiteral("%T\tFile Time"),    QString(),
            QStringLiteral("%c\tCurrent Date"), QStringLiteral("%t\tCurrent Time"), QString(),
            QStringLiteral("%p\tCurrent Page"), QStringLiteral("%P\tPage Count"),   QString(),
            QStringLiteral("%L\tAlign Left"),   QStringLiteral("%C\tAlign Center"), QStringLiteral("%R\tAlign Right")};
}

void COptionPagePrint::InsertPlaceholder(QLineEdit& edit, const QString& chosenEntry)
{
    // Section 0 is the text before the first tab: "%f\tFile Name" inserts "%f".
    edit.insert(chosenEntry.section(QLatin1Char('\t'), 0, 0));
    edit.setFocus();
}

void COptionPagePrint::CreateControls(QWidget* page)
{
    const auto changed = [this] { MarkChanged(); };
    auto* layout = new QVBoxLayout(page);
    auto* colorGroup = new QGroupBox(QStringLiteral("Color Mode"), page);
    auto* colorLayout = new QVBoxLayout(colorGroup);
    m_colorMode = new QButtonGroup(colorGroup);
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kPrintColorModes[i]), colorGroup);
        Win32xx::SetDlgCtrlID(radio, kFirstRadioId + i);
        m_colorMode->addButton(radio, i);
        colorLayout->addWidget(radio);
    }
    // idClicked comes from user clicks only, so checking a radio button in Load does not mark the
    // page as changed.
    QObject::connect(m_colorMode, &QButtonGroup::idClicked, page, changed);
    layout->addWidget(colorGroup);

    auto* marginGroup = new QGroupBox(QStringLiteral("Margins(mm)"), page);
    auto* marginLayout = new QGridLayout(marginGroup);
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QLineEdit(marginGroup);
        Win32xx::SetDlgCtrlID(m_margins[i], kMarginIds[i]);
        BindNumber(m_margins[i], kPrintMarginSettings[i]);
        // Two characters limit a typed margin to 99.
        m_margins[i]->setMaxLength(2);
        // textEdited is not emitted by setText, so filling the margins in Load does not count as
        // an edit.
        QObject::connect(m_margins[i], &QLineEdit::textEdited, page, changed);
        // Label and edit alternate along a single row: Right, with i = 2, has its label in column
        // 4 and its edit in column 5.
        marginLayout->addWidget(new QLabel(QString::fromLatin1(kPrintMarginNames[i]), marginGroup), 0, 2 * i);
        marginLayout->addWidget(m_margins[i], 0, 2 * i + 1);
    }
    layout->addWidget(marginGroup);

    auto* hfGroup = new QGroupBox(QStringLiteral("Header and Footer"), page);
    auto* hfLayout = new QGridLayout(hfGroup);
    // Makes one label, edit and menu button row and returns the edit for the caller to keep. The
    // clicked handler copies the button and edit pointers, because the lambda's locals are gone by
    // the time the user clicks.
    const auto patternRow = [&](int row, const char* label, int editId, int buttonId) {
        auto* edit = new QLineEdit(hfGroup);
        Win32xx::SetDlgCtrlID(edit, editId);
        QObject::connect(edit, &QLineEdit::textChanged, page, changed);
        auto* button = new QToolButton(hfGroup);
        Win32xx::SetDlgCtrlID(button, buttonId);
        button->setArrowType(Qt::RightArrow);
        button->setText(QStringLiteral(">>"));
        QObject::connect(button, &QToolButton::clicked, page, [this, button, edit] { ShowPlaceholderMenu(button, *edit); });
        hfLayout->addWidget(new QLabel(QString::fromLatin1(label), hfGroup), row, 0);
        hfLayout->addWidget(edit, row, 1);
        hfLayout->addWidget(button, row, 2);
        return edit;
    };
    m_header = patternRow(0, "Header:", kHeaderId, kHeaderMenuId);
    m_footer = patternRow(1, "Footer:", kFooterId, kFooterMenuId);
    auto* hfChecks = new QVBoxLayout;
    AddChecks(hfGroup, hfChecks, kPrintHeaderFooter, changed);
    hfLayout->addLayout(hfChecks, 2, 0, 1, 3);
    layout->addWidget(hfGroup);

    auto* miscGroup = new QGroupBox(QStringLiteral("Miscellaneous"), page);
    AddChecks(miscGroup, new QVBoxLayout(miscGroup), kPrintMisc, changed);
    layout->addWidget(miscGroup);
    layout->addStretch(1);

    IMainFrame& frame = Services::Frame();
    // Each tip is registered under the page and a control id, the same three ids RemoveToolTips
    // goes through; a tip added here needs its id there too.
    frame.AddControlToolTip(page, kHeaderId, kPrintPatternTip);
    frame.AddControlToolTip(page, kFooterId, kPrintPatternTip);
    frame.AddControlToolTip(page, kPrintDrawLineId, kPrintLineTip);
}

void COptionPagePrint::RemoveToolTips()
{
    QWidget* page = Widget();
    // A page that was never built has no widget and registered no tips.
    if (page == nullptr)
        return;
    for (const int id : {kHeaderId, kFooterId, kPrintDrawLineId})
        Services::Frame().RemoveControlToolTip(page, id);
}

void COptionPagePrint::Load()
{
    const PrintSettings& print = Settings->print;
    // A stored mode outside 0 to 4 has no button, so no radio button gets checked; Apply then
    // turns that state into mode 0.
    if (QAbstractButton* radio = m_colorMode->button(print.colorMode))
        radio->setChecked(true);
    LoadChecks(Widget(), kPrintHeaderFooter);
    LoadChecks(Widget(), kPrintMisc);
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setText(QString::number(static_cast<unsigned>(PrintMargin(Settings->print, i))));
    m_header->setText(print.header);
    m_footer->setText(print.footer);
}

void COptionPagePrint::ShowPlaceholderMenu(QWidget* button, QLineEdit& edit)
{
    QMenu menu(button);
    for (const QString& entry : PlaceholderEntries()) {
        if (entry.isEmpty())
            menu.addSeparator();
        else
            menu.addAction(entry);
    }
    // exec blocks until the menu closes and returns null when it is dismissed, hence the test
    // before the text is read. The chosen action belongs to the local menu, so its text must be
    // used before this method returns.
    const QAction* chosen = menu.exec(button->mapToGlobal(button->rect().topRight()));
    InsertPlaceholder(edit, chosen != nullptr ? chosen->text() : QString());
}

void COptionPagePrint::Apply()
{
    // Without a built page there are no controls to read, and the stored settings stay as they
    // are.
    if (Widget() == nullptr)
        return;
    PrintSettings& print = Settings->print;
    // checkedId is -1 while no button is checked; max turns that into 0, the Default mode.
    print.colorMode = std::max(m_colorMode->checkedId(), 0);
    StoreChecks(Widget(), kPrintHeaderFooter);
    StoreChecks(Widget(), kPrintMisc);
    // toUInt gives 0 for text that is not a number, so an emptied margin is stored as 0.
    for (int i = 0; i < 4; ++i)
        PrintMargin(print, i) = static_cast<int>(m_margins[i]->text().toUInt());
    print.header = m_header->text();
    print.footer = m_footer->text();
}
