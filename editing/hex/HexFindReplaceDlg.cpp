// The hex find and replace pages.
#include "editing/hex/HexFindReplaceDlg.h"

#include "controls/IconButton.h"
#include "controls/InformationDlg.h"
#include "controls/MyComboBox.h"
#include "controls/ProgressDlg.h"
#include "core/settings/AppSettings.h"
#include "editing/hex/HexDataType.h"
#include "platform/hexview/HexControl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs the hex find and replace pages, from typed text to a search in the active view. Both pages
// work on one HexSearchState, which holds the texts, the parsed pattern and the options, so what
// is entered on one page appears on the other when RestoreControls runs. A button reaches
// OnCommand, then a method such as OnFindNext or OnReplace, which calls PrepareFind or
// PrepareReplace to parse the combos and pick the view. When these succeed, RunOperation carries
// out the search under a modal progress dialog and shows the resulting message. The controls must
// exist before texts are put into them or a search is prepared from a visible page.
constexpr int kFindBannerIcon = 288;
constexpr int kReplaceBannerIcon = 287;
// Selected bytes put into the find combo: at most this many, in at most 511 characters.
constexpr int kSelectionBytes = 256;
constexpr int kSelectionTextCapacity = 511;

HexSearchState& State()
{
    return HexSearchState::Global();
}

} // namespace

// Match case and the search type come from the settings into the shared state, so creating a
// second page loads them again. The state's dataType is 0 for hex and 1 for a string. In Selection
// and Wrap Around are not read from the settings here.
CHexFindReplaceDlg::CHexFindReplaceDlg(int resourceId, bool replacePage, ActiveHexView activeView, QWidget* parent)
    : CBannerDialog(resourceId, parent), m_replacePage(replacePage), m_activeView(std::move(activeView)),
      m_notice(&CInformationDlg::ShowNotice)
{
    State().matchCase = Settings->hexSearch.matchCase;
    State().dataType = Settings->hexSearch.searchType ? 1 : 0;
}

QPushButton* CHexFindReplaceDlg::AddButton(QVBoxLayout& column, int id, const QString& text, int icon)
{
    CIconButton* button = CIconButton::Create(this, id, text, icon);
    column.addWidget(button);
    return button;
}

// False also when the page has no such control or it is not a button, so callers need not know
// which page they are on.
bool CHexFindReplaceDlg::IsChecked(int id) const
{
    const auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return button != nullptr && button->isChecked();
}

void CHexFindReplaceDlg::SetChecked(int id, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        button->setChecked(checked);
}

// Reads m_docked to decide on the banner, as OnInitDialog does later, so SetDocked has to be
// called before the controls are created.
void CHexFindReplaceDlg::CreateControls()
{
    setWindowTitle(m_replacePage ? QStringLiteral("Hex Replace") : QStringLiteral("Hex Find"));
    auto* outer = new QVBoxLayout(this);
    if (m_docked)
        m_banner.hide();
    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    body->addLayout(grid, 1);
    // Builds one label and combo row. The control ids are what GetDlgItem and OnCommand go by, and
    // the buddy link lets the label's & shortcut move the focus to the combo. SetHistory receives
    // a pointer to a list inside Settings, so that list has to outlive the combo.
    const auto addCombo = [this, grid](int row, const QString& label, int labelId, int comboId, QStringList* history) {
        auto* text = new QLabel(label, this);
        Win32xx::SetDlgCtrlID(text, labelId);
        grid->addWidget(text, row, 0);
        auto* combo = new CMyComboBox(CMyComboBox::HistoryCompletion, this);
        Win32xx::SetDlgCtrlID(combo, comboId);
        combo->Create(this);
        text->setBuddy(combo);
        if (history != nullptr)
            combo->SetHistory(history);
        grid->addWidget(combo, row, 1);
        return combo;
    };
    SearchHistory* history = &Settings->searchHistory;
    m_findCombo = addCombo(0, QStringLiteral("&Find What:"), 0, IdFindCombo, &history->hexFindStrings);
    // On the find page m_replaceCombo stays null, and the later methods use that to tell whether
    // there is a replacement field to handle.
    if (m_replacePage) {
        m_replaceCombo = addCombo(1, QStringLiteral("&Replace With:"), IdReplaceLabel, IdReplaceCombo,
                                  &history->hexReplaceStrings);
    }
    auto* matchCase = new QCheckBox(QStringLiteral("&Match Case"), this);
    Win32xx::SetDlgCtrlID(matchCase, IdMatchCase);
    grid->addWidget(matchCase, 2, 1);

    // The buttons become children of their group box. Qt makes radio buttons with the same parent
    // exclude one another, so Hex and String form one choice without a button group, while the
    // check boxes stay independent.
    const auto addGroup = [this](int id, const QString& title, std::initializer_list<std::pair<int, const char*>> items,
                                 bool radios) {
        auto* group = new QGroupBox(title, this);
        Win32xx::SetDlgCtrlID(group, id);
        auto* layout = new QVBoxLayout(group);
        for (const auto& [itemId, text] : items) {
            QAbstractButton* button = radios ? static_cast<QAbstractButton*>(new QRadioButton(QString::fromUtf8(text), group))
                                             : new QCheckBox(QString::fromUtf8(text), group);
            Win32xx::SetDlgCtrlID(button, itemId);
            layout->addWidget(button);
        }
        return group;
    };
    auto* groups = new QHBoxLayout;
    groups->addWidget(addGroup(IdTypeGroup, QStringLiteral("Find Type"), {{IdHex, "Hex"}, {IdString, "String"}}, true));
    groups->addWidget(addGroup(IdOptionsGroup, QStringLiteral("Find Options"),
                               {{IdInSelection, "In Selection"}, {IdWrapAround, "Wrap Around"}}, false));
    grid->addLayout(groups, 3, 0, 1, 2);

    auto* column = new QVBoxLayout;
    AddButton(*column, IdPrevious, QStringLiteral("Previous"), 267);
    // Enter in the page's fields searches on, as Next does; the page stays open.
    AddButton(*column, IdNext, QStringLiteral("Next"), 268)->setDefault(true);
    if (m_replacePage) {
        AddButton(*column, IdReplace, QStringLiteral("Replace"), 167);
        AddButton(*column, IdReplaceAll, QStringLiteral("Replace All"), 274);
    } else {
        AddButton(*column, IdCount, QStringLiteral("Count"), 269);
    }
    if (auto* next = qobject_cast<QPushButton*>(GetDlgItem(IdNext)))
        next->setDefault(true);
    column->addStretch(1);
    body->addLayout(column);
    setMinimumWidth(460);
}

bool CHexFindReplaceDlg::OnInitDialog()
{
    // A docked page has its banner hidden in CreateControls, so icon and texts are set for the
    // free-standing dialog alone.
    if (!m_docked) {
        m_banner.SetIcon(m_replacePage ? kReplaceBannerIcon : kFindBannerIcon,
                         CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
        m_banner.SetTitle(m_replacePage ? QStringLiteral("Replace in File") : QStringLiteral("Find in File"));
        m_banner.SetCaption(m_replacePage ? QStringLiteral("You can replace hex value or string in current file.")
                                          : QStringLiteral("You can search hex value or string in current file."));
    }
    // What the user types or picks becomes the kept text; the page's own updates of the combos do not.
    const auto keep = [this](CMyComboBox* combo, QString HexSearchState::*text) {
        if (combo == nullptr)
            return;
        // The field is passed as a pointer to member, so the same slot serves both texts. It
        // relies on activated and textEdited, which Qt sends for user actions and not for
        // setEditText or setCurrentIndex; textChanged would also store the page's own updates.
        const auto store = [combo, text] { State().*text = combo->currentText(); };
        connect(combo, &QComboBox::activated, this, store);
        if (combo->lineEdit() != nullptr)
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, store);
    };
    keep(m_findCombo, &HexSearchState::findText);
    keep(m_replaceCombo, &HexSearchState::replaceText);
    // Has to run before the page is used, as the combos and buttons do not yet show the shared
    // state.
    RestoreControls();
    m_findCombo->setFocus();
    return CBannerDialog::OnInitDialog();
}

void CHexFindReplaceDlg::RestoreControls()
{
    const HexSearchState& state = State();
    const QString findText = state.findText;
    const QString replaceText = state.replaceText;
    m_findCombo->ReloadHistory();
    // Set after the history is reloaded, so the field ends up with the kept text whatever the
    // reload leaves in it.
    m_findCombo->setEditText(findText);
    if (m_replaceCombo != nullptr) {
        m_replaceCombo->ReloadHistory();
        m_replaceCombo->setEditText(replaceText);
    }
    SetChecked(IdInSelection, state.inSelection);
    SetChecked(IdWrapAround, state.wrapAround);
    // Both calls are needed. Qt ignores unchecking the checked button of an exclusive pair, so it
    // is the call with true that moves the choice, and which of the two that is depends on
    // dataType.
    SetChecked(IdHex, state.dataType == 0);
    SetChecked(IdString, state.dataType != 0);
    SetChecked(IdMatchCase, state.matchCase);
    // Letter case means nothing for hex digits, so the box is disabled for type 0 but keeps its
    // tick for a return to String.
    if (QWidget* box = GetDlgItem(IdMatchCase))
        box->setEnabled(state.dataType != 0);
}

// The other page may have changed the shared state while this one was hidden, so the controls are
// filled again before it appears. focusInEvent does the same for a page that stayed visible.
void CHexFindReplaceDlg::showEvent(QShowEvent* event)
{
    RestoreControls();
    CBannerDialog::showEvent(event);
}

void CHexFindReplaceDlg::focusInEvent(QFocusEvent* event)
{
    RestoreControls();
    CBannerDialog::focusInEvent(event);
}

// In Selection lasts for one showing of the page: the next showEvent finds it off, and a Find Next
// with the page hidden is not limited to a selection either.
void CHexFindReplaceDlg::hideEvent(QHideEvent* event)
{
    State().inSelection = false;
    CBannerDialog::hideEvent(event);
}

// Hiding instead of closing keeps the page and its controls, so a later Find Next can still go
// through it.
void CHexFindReplaceDlg::OnCancel()
{
    hide();
}

// Option buttons write straight into the shared state, so a search with the page hidden uses them
// too. Match case and the type also go into Settings; In Selection and Wrap Around live in the
// state alone. True means the command was handled, and unknown ids go to the base class.
bool CHexFindReplaceDlg::OnCommand(int id, int code)
{
    HexSearchState& state = State();
    switch (id) {
    case IdMatchCase:
        state.matchCase = IsChecked(id);
        Settings->hexSearch.matchCase = state.matchCase;
        return true;
    case IdInSelection:
        state.inSelection = IsChecked(id);
        return true;
    case IdWrapAround:
        state.wrapAround = IsChecked(id);
        return true;
    case IdHex:
    case IdString:
        // Either radio button leads here, and the Hex button alone decides: checked gives 0,
        // otherwise 1.
        state.dataType = IsChecked(IdHex) ? 0 : 1;
        Settings->hexSearch.searchType = state.dataType != 0;
        if (QWidget* box = GetDlgItem(IdMatchCase))
            box->setEnabled(state.dataType != 0);
        return true;
    case IdNext:
    case IdPrevious:
        OnFindNext(id == IdNext);
        return true;
    case IdCount:
        OnCount();
        return true;
    case IdReplace:
        OnReplace();
        return true;
    case IdReplaceAll:
        OnReplaceAll();
        return true;
    default:
        return CBannerDialog::OnCommand(id, code);
    }
}

// With a selection its bytes become the find text and the replace text stays. Without one, both
// combos fall back to the first entry of their history, if there is one.
void CHexFindReplaceDlg::SetFindTextFromSelection()
{
    Platform::HexControl* control = m_activeView ? m_activeView() : nullptr;
    QString text;
    if (control != nullptr && control->GetSelLength() > 0) {
        const QByteArray bytes = control->GetData(control->GetSelStart(), std::min<quint64>(control->GetSelLength(), kSelectionBytes));
        // Pane 0 is the hex pane, whose selection is written as hex pairs; a selection made in the
        // other pane is taken as text.
        HexData::BytesToText(bytes, control->GetCurrentEditPane() == 0 ? HexBytes : HexAnsiText, text, kSelectionTextCapacity);
        m_findCombo->setEditText(text);
    } else {
        m_findCombo->ReloadHistory();
        if (m_findCombo->count() > 0)
            m_findCombo->setCurrentIndex(0);
        if (m_replaceCombo != nullptr) {
            m_replaceCombo->ReloadHistory();
            if (m_replaceCombo->count() > 0)
                m_replaceCombo->setCurrentIndex(0);
        }
    }
    // setEditText and setCurrentIndex do not trigger the slots connected in OnInitDialog, so the
    // state has to be updated by hand. Otherwise the next RestoreControls would bring back the old
    // text.
    State().findText = m_findCombo->currentText();
    if (m_replaceCombo != nullptr) {
        State().replaceText = m_replaceCombo->currentText();
        if (m_replaceCombo->lineEdit() != nullptr)
            m_replaceCombo->lineEdit()->selectAll();
    }
    if (m_findCombo->lineEdit() != nullptr)
        m_findCombo->lineEdit()->selectAll();
    m_findCombo->setFocus();
}

// Picks the view anew for each operation, as the active one may have changed. A visible page is
// read and parsed again each time; a hidden one goes on with the pattern of the last search and
// parses the kept text only if there is none. False means no view, text that does not parse or an
// empty pattern, and the caller then starts nothing.
bool CHexFindReplaceDlg::PrepareFind()
{
    m_control = m_activeView ? m_activeView() : nullptr;
    if (m_control == nullptr)
        return false;
    HexSearchState& state = State();
    if (isVisible()) {
        const QString text = m_findCombo->currentText();
        if (!state.ParseFindText(text))
            return false;
        // Added after parsing has succeeded, so text that cannot be searched for does not enter
        // the history.
        m_findCombo->AddHistoryItem(state.findText, 0);
        m_findCombo->SyncHistory();
        state.matchCase = IsChecked(IdMatchCase);
        state.inSelection = IsChecked(IdInSelection);
        state.wrapAround = IsChecked(IdWrapAround);
    } else if (state.pattern.isEmpty() && !state.findText.isEmpty()) {
        // Find Next before any search: the kept text, as the page would read it.
        state.ParseFindText(state.findText);
    }
    return !state.pattern.isEmpty();
}

bool CHexFindReplaceDlg::OnFindNext(bool forward)
{
    // Stored before the preparation, so the direction changes even when no search follows.
    State().backward = !forward;
    if (!PrepareFind())
        return false;
    RunOperation(forward ? HexOperation::FindForward : HexOperation::FindBackward);
    return true;
}

bool CHexFindReplaceDlg::OnCount()
{
    if (!PrepareFind())
        return false;
    RunOperation(HexOperation::Count);
    return true;
}

bool CHexFindReplaceDlg::PrepareReplace()
{
    // The order matters: PrepareFind sets m_control and fails when there is no view, so IsReadOnly
    // is never called on null.
    if (!PrepareFind() || m_control->IsReadOnly())
        return false;
    // A page without a replace combo goes on with the replacement already in the shared state.
    // Unlike the find text, the combo is read even while the page is hidden.
    if (m_replaceCombo != nullptr) {
        if (!State().ParseReplaceText(m_replaceCombo->currentText()))
            return false;
        m_replaceCombo->AddHistoryItem(State().replaceText, 0);
        m_replaceCombo->SyncHistory();
    }
    return true;
}

bool CHexFindReplaceDlg::OnReplace()
{
    if (!PrepareReplace())
        return false;
    RunOperation(HexOperation::Replace);
    return true;
}

bool CHexFindReplaceDlg::OnReplaceAll()
{
    if (!PrepareReplace())
        return false;
    RunOperation(HexOperation::ReplaceAll);
    return true;
}

void CHexFindReplaceDlg::RunOperation(HexOperation operation)
{
    // The progress dialog belongs to the window that owns the page's top-level window, or to that
    // window itself when it has no parent.
    QWidget* owner = window()->parentWidget() != nullptr ? window()->parentWidget()->window() : window();
    auto* progress = new CProgressDlg(CProgressDlg::kSingleBarDialog, owner);
    progress->GetProgressBar()->setRange(0, 100);
    // A QPointer copy, which turns null if the view is destroyed, instead of reading the member
    // m_control from inside the routine.
    const QPointer<Platform::HexControl> control = m_control;
    progress->SetWorkRoutine([control, operation](const std::shared_ptr<ProgressOperation>& running) {
        CHexSearch search(State(), control);
        search.SetCaption([running](const QString& caption) { running->SetTitle(caption); });
        // The percentage fits the 0 to 100 range set above. The return value carries the user's
        // cancel back into the search, so it has to be asked on each report.
        search.SetProgress([running](int percent) {
            running->SetPos(0, percent);
            return running->IsCancelled();
        });
        search.Run(operation);
        running->Finish();
    });
    progress->DoModal(owner);
    // Read after DoModal has returned, because the search leaves its result text in the shared
    // state.
    const QString message = State().message;
    if (!message.isEmpty() && m_notice)
        m_notice(message);
    // With a message the focus goes back to the find field, ready for another text. Without one,
    // or with the page hidden, it goes to the hex view; m_control is checked because the view may
    // have gone while the dialog was open.
    if (!State().message.isEmpty() && isVisible())
        m_findCombo->setFocus();
    else if (m_control != nullptr)
        m_control->setFocus();
}
