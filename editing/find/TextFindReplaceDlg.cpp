// The base of the find, replace and find-in-folder pages.
#include "editing/find/TextFindReplaceDlg.h"

#include "controls/IconButton.h"
#include "controls/InformationDlg.h"
#include "controls/MyEditCtrl.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "editing/find/TextFinder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <span>

namespace {

// The find regular-expression menu: the inserted text is the caption up to its tab.
const char* const kFindRegexItems[] = {
    ".\tAny charactor", "^\tBegin of line", "$\tEnd of line", "\\<\tStart of word", "\\>\tEnd of word",
    "\\d\tDecimal digits", "\\D\tAny char except decimal digits", "\\w\tAlphanumeric & underscore",
    "\\W\tAny char except alphanumeric & underscore", "\\s\tWhitespace(space, \\t \\n \\r \\f \\v)",
    "\\S\tAny char except whitespace", nullptr, "*\t0 or more matches", "+\t1 or more matches",
    "?\t0 or 1 match", nullptr, "[]\tCharactor in range", "[^]\tCharactor not in range",
    "[-]\tCharactor from ... to ...", "()\tGroup",
};
const char* const kReplaceRegexItems[] = {
    "\\0\tAll matched expression", nullptr, "\\1\tTagged expression 1", "\\2\tTagged expression 2",
    "\\3\tTagged expression 3", "\\4\tTagged expression 4", "\\5\tTagged expression 5", "\\6\tTagged expression 6",
    "\\7\tTagged expression 7", "\\8\tTagged expression 8", "\\9\tTagged expression 9",
};

} // namespace

CTextFindReplaceDlg::CTextFindReplaceDlg(int resourceId, bool docked, QWidget* parent)
    : CBannerDialog(resourceId, parent), m_docked(docked)
{
}

QAbstractButton* CTextFindReplaceDlg::Button(int id) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(id));
}

void CTextFindReplaceDlg::SetChecked(int id, bool checked)
{
    if (QAbstractButton* button = Button(id))
        button->setChecked(checked);
}

bool CTextFindReplaceDlg::IsChecked(int id) const
{
    const QAbstractButton* button = Button(id);
    return button != nullptr && button->isChecked();
}

void CTextFindReplaceDlg::AddButton(QVBoxLayout& column, int id, const QString& text, int icon)
{
    auto* button = new CIconButton(this);
    button->setText(text);
    button->SetIcon(icon);
    Win32xx::SetDlgCtrlID(button, id);
    column.addWidget(button);
}

CMyComboBox* CTextFindReplaceDlg::AddComboRow(QGridLayout& grid, int& row, const QString& label, int comboId, int mode,
                                              int buttonId, const QString& buttonText)
{
    grid.addWidget(new QLabel(label, this), row, 0);
    auto* combo = new CMyComboBox(mode, this);
    Win32xx::SetDlgCtrlID(combo, comboId);
    combo->Create(this);
    grid.addWidget(combo, row, 1);
    auto* button = new QPushButton(buttonText, this);
    button->setMaximumWidth(32);
    Win32xx::SetDlgCtrlID(button, buttonId);
    grid.addWidget(button, row++, 2);
    return combo;
}

void CTextFindReplaceDlg::CreateControls()
{
    auto* outer = new QVBoxLayout(this);
    if (m_docked)
        m_banner.hide();
    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    auto* grid = new QGridLayout;
    body->addLayout(grid, 1);
    grid->setColumnStretch(1, 1);
    int row = 0;
    m_findCombo = AddComboRow(*grid, row, QStringLiteral("Find what:"), IdFindCombo, CMyComboBox::HistoryCompletion,
                              IdFindRegexMenu, QStringLiteral("=>"));
    if (Settings != nullptr)
        m_findCombo->SetHistory(&Settings->searchHistory.findStrings);
    AddPageRows(*grid, row);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    const std::pair<int, const char*> boxes[] = {
        {IdMatchCase, "Match Case"}, {IdWholeWord, "Whole Word"}, {IdRegex, "Regex"}, {IdWrapAround, "Wrap Around"}};
    for (const auto& [id, text] : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(text), options);
        Win32xx::SetDlgCtrlID(box, id);
        optionsLayout->addWidget(box);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(options);
    if (HasScope()) {
        auto* scope = new QGroupBox(QStringLiteral("Scope"), this);
        auto* scopeLayout = new QVBoxLayout(scope);
        const std::pair<int, const char*> radios[] = {
            {IdInSelection, "In Selection"}, {IdCurrentFile, "In Current File"}, {IdInAllFiles, "In All Opened Files"}};
        for (const auto& [id, text] : radios) {
            auto* radio = new QRadioButton(QString::fromUtf8(text), scope);
            Win32xx::SetDlgCtrlID(radio, id);
            scopeLayout->addWidget(radio);
        }
        groups->addWidget(scope);
    }
    grid->addLayout(groups, row++, 0, 1, 3);

    auto* column = new QVBoxLayout;
    AddButton(*column, IdNext, QStringLiteral("Next"), 268);
    AddButton(*column, IdPrevious, QStringLiteral("Previous"), 267);
    AddPageButtons(*column);
    column->addStretch(1);
    body->addLayout(column);
    setMinimumWidth(480);
}

void CTextFindReplaceDlg::showEvent(QShowEvent* event)
{
    UpdateControls();
    CBannerDialog::showEvent(event);
}

void CTextFindReplaceDlg::UpdateControls()
{
    const FindOptions& o = GlobalFindOptions;
    SetChecked(IdWholeWord, o.wholeWord && !o.regex);
    SetChecked(IdMatchCase, o.matchCase);
    SetChecked(IdRegex, o.regex);
    SetChecked(IdInSelection, o.scope == FindOptions::ScopeSelection);
    SetChecked(IdCurrentFile, o.scope == FindOptions::ScopeCurrentFile);
    SetChecked(IdInAllFiles, o.scope == FindOptions::ScopeOpenFiles);
    SetChecked(IdWrapAround, o.wrapAround);
    if (QWidget* wholeWord = GetDlgItem(IdWholeWord))
        wholeWord->setEnabled(!o.regex);
    if (QWidget* menu = GetDlgItem(IdFindRegexMenu))
        menu->setEnabled(o.regex);
    m_findCombo->ReloadHistory();
    if (!o.findText.isEmpty())
        m_findCombo->setEditText(o.findText);
    else if (m_findCombo->count() > 0)
        m_findCombo->setCurrentIndex(0);
    if (m_findCombo->lineEdit() != nullptr)
        m_findCombo->lineEdit()->selectAll();
    m_findCombo->setFocus();
}

void CTextFindReplaceDlg::ReadFindText()
{
    GlobalFindOptions.findText = m_findCombo->currentText();
    m_findCombo->AddHistoryItem(GlobalFindOptions.findText, 0);
    m_findCombo->SyncHistory();
}

int CTextFindReplaceDlg::OnFindNext(bool backward, bool optionsRead)
{
    FindOptions& o = GlobalFindOptions;
    o.forward = !backward;
    if (!optionsRead)
        ReadFindText();
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return -1;
    CTextFinder finder(&o, view);
    const auto found = static_cast<int>(finder.FindNext(true, false));
    if (found < 0)
        CTextFinder::ShowNotFound();
    return found;
}

void CTextFindReplaceDlg::ShowRegexMenu(int buttonId, bool replace)
{
    QWidget* button = GetDlgItem(buttonId);
    CMyComboBox* combo = replace ? qobject_cast<CMyComboBox*>(GetDlgItem(1113)) : m_findCombo;
    if (button == nullptr || combo == nullptr)
        return;
    QMenu menu(this);
    for (const char* item : replace ? std::span<const char* const>(kReplaceRegexItems) : std::span<const char* const>(kFindRegexItems)) {
        if (item == nullptr)
            menu.addSeparator();
        else
            menu.addAction(QString::fromUtf8(item).replace(u'\t', QStringLiteral("\t")));
    }
    const QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    if (chosen == nullptr)
        return;
    const QString text = chosen->text().section(u'\t', 0, 0);
    // The caret goes inside the brackets of a range or a group.
    const int back = text == QLatin1String("[^]") ? 2 : (text == QLatin1String("[]") || text == QLatin1String("[-]") || text == QLatin1String("()")) ? 1 : 0;
    combo->InsertText(text, back > 0 ? static_cast<int>(text.size()) - back : 0);
}

void CTextFindReplaceDlg::HideUnlessDocked()
{
    if (!m_docked)
        hide();
}

bool CTextFindReplaceDlg::OnCommand(int id, int code)
{
    FindOptions& o = GlobalFindOptions;
    switch (id) {
    case IdNext:
    case IdPrevious:
        OnFindNext(id == IdPrevious);
        return true;
    case IdMatchCase:
        o.matchCase = IsChecked(id);
        return true;
    case IdWholeWord:
        o.wholeWord = IsChecked(id);
        return true;
    case IdRegex:
        o.regex = IsChecked(id);
        if (o.regex) {
            o.wholeWord = false;
            o.forward = true;
            SetChecked(IdWholeWord, false);
        }
        if (QWidget* wholeWord = GetDlgItem(IdWholeWord))
            wholeWord->setEnabled(!o.regex);
        if (QWidget* menu = GetDlgItem(IdFindRegexMenu))
            menu->setEnabled(o.regex);
        if (QWidget* menu = GetDlgItem(1290))
            menu->setEnabled(o.regex);
        return true;
    case IdWrapAround:
        o.wrapAround = IsChecked(id);
        return true;
    case IdInSelection:
    case IdCurrentFile:
    case IdInAllFiles:
        o.scope = id == IdInSelection ? FindOptions::ScopeSelection
            : id == IdCurrentFile     ? FindOptions::ScopeCurrentFile
                                      : FindOptions::ScopeOpenFiles;
        UpdateControls();
        return true;
    case IdFindRegexMenu:
        ShowRegexMenu(id, false);
        return true;
    default:
        return CBannerDialog::OnCommand(id, code);
    }
}

void CTextFindReplaceDlg::OnCancel()
{
    hide();
    if (MainWindowHandle != nullptr)
        MainWindowHandle->setFocus();
}
