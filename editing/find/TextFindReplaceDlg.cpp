// The base of the find, replace and find-in-folder pages.
#include "editing/find/TextFindReplaceDlg.h"

#include "controls/ArrowButton.h"
#include "controls/DualProgressDlg.h"
#include "controls/IconButton.h"
#include "controls/InformationDlg.h"
#include "controls/MyEditCtrl.h"
#include "controls/ProgressDlg.h"
#include "controls/Separator.h"
#include "core/document/Document.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "editing/find/FindAdvModeView.h"
#include "editing/find/FindProgress.h"
#include "editing/find/OpenFilesSearch.h"
#include "editing/find/PanelResultSink.h"
#include "editing/find/TextFinder.h"
#include "platform/UiThread.h"
#include "platform/WorkKeyHold.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <span>

namespace {

// The find regular-expression menu: the inserted text is the caption up to its tab.
const char* const kFindRegexItems[] = {
    ".\tAny character", "^\tBegin of line", "$\tEnd of line", "\\<\tStart of word", "\\>\tEnd of word",
    "\\d\tDecimal digits", "\\D\tAny char except decimal digits", "\\w\tAlphanumeric & underscore",
    "\\W\tAny char except alphanumeric & underscore", "\\s\tWhitespace(space, \\t \\n \\r \\f \\v)",
    "\\S\tAny char except whitespace", nullptr, "*\t0 or more matches", "+\t1 or more matches",
    "?\t0 or 1 match", nullptr, "[]\tCharactor in range", "[^]\tCharactor not in range",
    "[-]\tCharactor from ... to ...", "()\tGroup",
};
// Laid out as the find list: a nullptr entry becomes a separator, and choosing "\1", tab, "Tagged
// expression 1" inserts just \1.
const char* const kReplaceRegexItems[] = {
    "\\0\tAll matched expression", nullptr, "\\1\tTagged expression 1", "\\2\tTagged expression 2",
    "\\3\tTagged expression 3", "\\4\tTagged expression 4", "\\5\tTagged expression 5", "\\6\tTagged expression 6",
    "\\7\tTagged expression 7", "\\8\tTagged expression 8", "\\9\tTagged expression 9",
};

constexpr int kBookmarkMarker = 24;
// These two bound the indicators that merged result lists cycle through in FindAllInDocument, both
// ends included, so 11 to 20 gives ten different values.
constexpr int kFirstHitIndicator = 11;
constexpr int kLastHitIndicator = 20;

// The CDocument* parameter of NotifyPanel only carries the pointer here. Callers pass the address
// of the FindOptions or of a QString, so the receiver must tell from the code what it points to
// and cast it back.
void NotifyFindResultWith(int code, const void* first, sptr_t second = 0)
{
    Services::Frame().NotifyPanel(PanelFindResult, code, static_cast<CDocument*>(const_cast<void*>(first)), second);
}

// Here the pointer parameter carries a plain number, such as a code page or a 0/1 flag, and must
// not be dereferenced.
void NotifyFindResult(int code, sptr_t first, sptr_t second = 0)
{
    Services::Frame().NotifyPanel(PanelFindResult, code, reinterpret_cast<CDocument*>(first), second);
}

// The active text view and its document's path, read on the UI thread.
std::pair<CTextEditView*, QString> ActiveViewAndPath()
{
    // Without an active view the pair holds null and an empty path. A view without a document also
    // gives an empty path, so callers test the view and not the path.
    return Platform::CallOnUi([] {
        CTextEditView* view = Services::Frame().GetActiveTextView();
        CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
        QString path;
        if (doc != nullptr)
            path = OpenFilesSearch::ResultName(*doc);
        return std::make_pair(view, path);
    });
}

} // namespace

CTextFindReplaceDlg::CTextFindReplaceDlg(int resourceId, bool docked, QWidget* parent)
    : CBannerDialog(resourceId, parent), m_docked(docked)
{
}

CTextFindReplaceDlg::~CTextFindReplaceDlg() = default;

void CTextFindReplaceDlg::SetEnabled(int id, bool enabled)
{
    // An id the page does not have is skipped. Shared code relies on this when it addresses
    // controls that only some pages create, such as the replace menu button.
    if (QWidget* control = GetDlgItem(id))
        control->setEnabled(enabled);
}

QAbstractButton* CTextFindReplaceDlg::Button(int id) const
{
    // The result is null both for an id that does not exist and for a control that is not a
    // button. SetChecked then does nothing and IsChecked reports false.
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

QPushButton* CTextFindReplaceDlg::AddButton(QVBoxLayout& column, int id, const QString& text, int icon)
{
    CIconButton* button = CIconButton::Create(this, id, text, icon);
    column.addWidget(button);
    return button;
}

// Builds one grid row with the label, combo and narrow button in columns 0, 1 and 2. row is
// advanced only with the last widget, so the three share a row and the caller gets the next free
// one.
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
    m_findCombo->SetHistory(&Settings->searchHistory.findStrings);
    // What the user types or picks is the find text at once, so other controls keep it.
    connect(m_findCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // m_updating is set while code rather than the user refills the combo, so a reloaded
        // history cannot overwrite the find text. In advanced mode the pattern comes from the
        // editor, and the combo must not replace it.
        if (!m_updating && !m_advanced)
            GlobalFindOptions.findText = text;
    });
    if (HasReplace()) {
        m_replaceCombo = AddComboRow(*grid, row, QStringLiteral("Replace with:"), IdReplaceCombo,
                                     CMyComboBox::HistoryCompletion, IdReplaceRegexMenu, QStringLiteral("=>"));
        m_replaceCombo->SetHistory(&Settings->searchHistory.replaceStrings);
    }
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
    // The folder page returns false here and so has no scope radios. UpdateControls still sets
    // them by id, which does nothing when they are missing.
    if (HasScope()) {
        auto* scope = new QGroupBox(QStringLiteral("Scope"), this);
        auto* scopeLayout = new QVBoxLayout(scope);
        const std::pair<int, const char*> radios[] = {
            {IdInSelection, "In Selection"}, {IdCurrentFile, "In Current File"}, {IdInAllFiles, "In All Opened Files"}};
        for (const auto& [id, text] : radios) {
            // The radios share the group box as their parent, and Qt makes radio buttons with the
            // same parent exclude each other.
            auto* radio = new QRadioButton(QString::fromUtf8(text), scope);
            Win32xx::SetDlgCtrlID(radio, id);
            scopeLayout->addWidget(radio);
        }
        groups->addWidget(scope);
    }
    grid->addLayout(groups, row++, 0, 1, 3);

    // The advanced mode: multi-line editors in place of the combos (floating pages only).
    auto* advancedRow = new QHBoxLayout;
    auto* advancedButton = new CArrowButton(CArrowButton::Down, this);
    advancedButton->setText(QStringLiteral("Advanced Mode"));
    Win32xx::SetDlgCtrlID(advancedButton, IdAdvancedMode);
    advancedRow->addWidget(advancedButton);
    auto* separator = new CSeparator(QString(), Qt::AlignLeft, this);
    Win32xx::SetDlgCtrlID(separator, IdSeparator);
    advancedRow->addWidget(separator, 1);
    grid->addLayout(advancedRow, row++, 0, 1, 3);
    // One container holds the editors with their labels, so SetAdvancedMode can show or hide them
    // all with a single call.
    m_advancedPart = new QWidget(this);
    auto* advancedLayout = new QVBoxLayout(m_advancedPart);
    advancedLayout->setContentsMargins(0, 0, 0, 0);
    const auto addEditor = [&](int id, const QString& label) {
        advancedLayout->addWidget(new QLabel(label, m_advancedPart));
        auto* editor = new CFindAdvModeView(m_advancedPart);
        editor->Create(m_advancedPart);
        Win32xx::SetDlgCtrlID(editor, id);
        editor->setMinimumHeight(60);
        advancedLayout->addWidget(editor);
        return editor;
    };
    m_findEditor = addEditor(IdFindEditor, QStringLiteral("Find what:"));
    if (HasReplace())
        m_replaceEditor = addEditor(IdReplaceEditor, QStringLiteral("Replace with:"));
    grid->addWidget(m_advancedPart, row++, 0, 1, 3);
    m_advancedPart->hide();
    // A docked page still creates these controls and only hides them. SetAdvancedMode turns any
    // request for a docked page into off, so the editors stay hidden as well.
    if (m_docked) {
        advancedButton->hide();
        separator->hide();
    }

    auto* column = new QVBoxLayout;
    // Enter in the page's fields searches on, as Next does; the page stays open.
    AddButton(*column, IdNext, QStringLiteral("Next"), 268)->setDefault(true);
    AddButton(*column, IdPrevious, QStringLiteral("Previous"), 267);
    // The page's own buttons follow Next and Previous, and the stretch added after them keeps the
    // whole column at the top.
    AddPageButtons(*column);
    column->addStretch(1);
    body->addLayout(column);
    setMinimumWidth(480);
}

void CTextFindReplaceDlg::showEvent(QShowEvent* event)
{
    // Options may have changed while the page was hidden, so the controls are refilled from
    // GlobalFindOptions on every show.
    UpdateControls();
    CBannerDialog::showEvent(event);
}

void CTextFindReplaceDlg::UpdateControls()
{
    const FindOptions& o = GlobalFindOptions;
    // Setting the combo texts below fires editTextChanged, and this flag keeps that handler from
    // storing them as typed text. The rollback restores the earlier value on leaving the method.
    const QScopedValueRollback updating(m_updating, true);
    // Whole word does not apply to a regex, so the box shows clear while regex is on, even if the
    // option is still set.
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
    SetEnabled(IdReplaceRegexMenu, o.regex);
    m_findCombo->ReloadHistory();
    // With no find text the box shows entry 0 of the history. Because m_updating is set, findText
    // itself stays empty until the user edits the box or ReadFindText runs.
    if (!o.findText.isEmpty())
        m_findCombo->setEditText(o.findText);
    else if (m_findCombo->count() > 0)
        m_findCombo->setCurrentIndex(0);
    if (m_findCombo->lineEdit() != nullptr)
        m_findCombo->lineEdit()->selectAll();
    m_findCombo->setFocus();
    if (m_replaceCombo != nullptr) {
        m_replaceCombo->ReloadHistory();
        // Unlike the find text, an empty replace text is shown as it is, since replacing with
        // nothing is a valid choice that an old history entry must not hide.
        m_replaceCombo->setEditText(o.replaceText);
    }
}

void CTextFindReplaceDlg::SetAdvancedMode(bool on)
{
    // Docked pages have no advanced mode, so a request to switch it on becomes a request to switch
    // it off.
    if (m_docked)
        on = false;
    m_advanced = on;
    m_findCombo->setEnabled(!on);
    if (m_replaceCombo != nullptr)
        m_replaceCombo->setEnabled(!on);
    if (auto* arrow = qobject_cast<CArrowButton*>(GetDlgItem(IdAdvancedMode)))
        arrow->SetDirection(on ? CArrowButton::Up : CArrowButton::Down);
    if (on) {
        // The editors start from what the combos hold.
        if (m_findEditor->Text().isEmpty())
            m_findEditor->SetText(m_findCombo->currentText());
        // As with the find editor, only an empty editor is filled. If it holds "bar" from earlier
        // and the combo holds "foo", "bar" stays.
        if (m_replaceEditor != nullptr && m_replaceEditor->Text().isEmpty())
            m_replaceEditor->SetText(m_replaceCombo->currentText());
    }
    m_advancedPart->setVisible(on);
    // The window is first fitted to its new content. On leaving the mode its height is then cut to
    // the layout's minimum, so that no gap remains where the editors were, while the width stays
    // as adjustSize left it.
    adjustSize();
    if (!on)
        resize(width(), minimumSizeHint().height());
}

void CTextFindReplaceDlg::ReadReplaceText()
{
    // A page without a replace combo leaves the stored replace text alone.
    if (m_replaceCombo == nullptr)
        return;
    // Text from the advanced editor goes straight into the options and, unlike the combo's text,
    // is not added to the replace history.
    if (m_advanced && m_replaceEditor != nullptr) {
        GlobalFindOptions.replaceText = m_replaceEditor->Text();
        return;
    }
    GlobalFindOptions.replaceText = m_replaceCombo->currentText();
    m_replaceCombo->AddHistoryItem(GlobalFindOptions.replaceText, 0);
    m_replaceCombo->SyncHistory();
}

void CTextFindReplaceDlg::ReadFindText()
{
    // The advanced editor's whole text is the pattern, however long.
    const QString text = m_advanced ? m_findEditor->Text() : m_findCombo->currentText();
    {
        // Updating the history may change the combo's text, and the guard keeps such a change from
        // being taken for typing. findText is set afterwards from the copy read above.
        const QScopedValueRollback updating(m_updating, true);
        m_findCombo->AddHistoryItem(text, 0);
        m_findCombo->SyncHistory();
    }
    GlobalFindOptions.findText = text;
}

// Returns the finder's result for the active view, negative when nothing is found or there is no
// view. For the open files it returns -1 whatever happens, and the real result is in
// m_foundInOpenFiles. Pass optionsRead as true when GlobalFindOptions already holds the text to
// find, so that the page is not read over it.
int CTextFindReplaceDlg::OnFindNext(bool backward, bool optionsRead)
{
    FindOptions& o = GlobalFindOptions;
    o.forward = !backward;
    if (!optionsRead)
        ReadFindText();
    m_operation = OpFindNext;
    if (o.scope == FindOptions::ScopeOpenFiles) {
        // Reset first, so that the result of an earlier search cannot be taken for this one's.
        m_foundInOpenFiles = -1;
        RunWithProgress();
        return -1;
    }
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return -1;
    // FindAllInDocument compares the active view with this one to decide whether a new list may be
    // merged into the old one.
    m_targetView = view;
    const auto found = static_cast<int>(CTextFinder::OfView(*view).FindNext(true, false));
    if (found < 0)
        CTextFinder::ShowNotFound();
    return found;
}

void CTextFindReplaceDlg::RunWithProgress()
{
    const FindOptions& o = GlobalFindOptions;
    // This is the starting code page for the results. When a single document is searched,
    // FindAllInDocument sends the view's own code page afterwards.
    if (m_operation == OpListAll)
        NotifyFindResult(NotifySetResultCodePage, 65001);
    HideUnlessDocked();
    CProgressDlg* dialog = o.scope == FindOptions::ScopeOpenFiles
        ? new CDualProgressDlg(CProgressDlg::kDualBarDialog, MainWindowHandle)
        : new CProgressDlg(CProgressDlg::kSingleBarDialog, MainWindowHandle);
    // The routine uses this page: DoModal returns only once it has returned, also after Cancel.
    dialog->SetWorkRoutine([this](const std::shared_ptr<ProgressOperation>& operation) {
        // The procedure has several early returns, so Finish is called here, once, after whichever
        // of them was taken.
        FindReplaceProgressProc(operation);
        operation->Finish();
    });
    dialog->DoModal(MainWindowHandle);
    // The work routine has returned by now, so the panels are told only after the last result or
    // bookmark, and m_message can be read without racing it.
    if (m_operation == OpListAll)
        NotifyFindResult(NotifySearchEnded, 0);
    else if (m_operation == OpMarkAll)
        Services::Frame().NotifyPanel(PanelBookmarkList, NotifyBookmarksChanged, nullptr, 0);
    // The error is passed as an argument and not as the format, so a percent sign in it, perhaps
    // from the user's pattern, is not interpreted. An empty message shows nothing, which is how
    // List, Mark and Select All end when they succeed.
    if (m_messageIsError)
        ShowMessage(MessageError, "%ls", qUtf16Printable(m_message));
    else if (!m_message.isEmpty())
        CInformationDlg::ShowNotice(m_message);
}

// Runs as the work routine of the progress dialog, so it looks up the active view through CallOnUi
// and shows no message itself. It leaves its outcome in m_message, m_messageIsError and
// m_foundInOpenFiles for RunWithProgress and OnFindNext's callers.
void CTextFindReplaceDlg::FindReplaceProgressProc(const std::shared_ptr<ProgressOperation>& operation)
{
    FindOptions& o = GlobalFindOptions;
    // Cleared at the start, or the message of the previous run would be shown again after an
    // operation that sets none.
    m_message.clear();
    m_messageIsError = false;
    const bool allFiles = o.scope == FindOptions::ScopeOpenFiles;
    // OnFindNext comes here only for the open-files scope; it searches a single view directly,
    // without a progress dialog.
    if (m_operation == OpFindNext) {
        const CDocument* active = Platform::CallOnUi([]() -> CDocument* {
            CTextEditView* view = Services::Frame().GetActiveTextView();
            return view != nullptr ? view->GetDocument() : nullptr;
        });
        OpenFilesSearch search(o, OpenFilesSearch::Snapshot(false), operation);
        m_foundInOpenFiles = search.FindNext(active);
        // An error takes precedence over "Not Found!", since a search that failed says nothing
        // about whether there is a match.
        if (!search.Error().isEmpty())
            SetError(search.Error());
        else if (m_foundInOpenFiles < 0)
            m_message = QStringLiteral("Not Found!");
        return;
    }
    operation->SetStatusText(m_operation == OpReplaceAll ? QStringLiteral("Replacing...") : QStringLiteral("Searching..."));
    if (!allFiles) {
        if (m_operation == OpReplaceAll)
            ReplaceAllInDocument(operation);
        else
            FindAllInDocument(operation);
        return;
    }
    const bool needsTexts = m_operation == OpListAll || m_operation == OpCountAll;
    OpenFilesSearch search(o, OpenFilesSearch::Snapshot(needsTexts), operation);
    switch (m_operation) {
    case OpListAll: {
        // A list over the open files always starts afresh with the first indicator and cleared
        // results; m_merge is not consulted. The indicator must be set before the options are sent
        // two lines below.
        o.hitIndicator = kFirstHitIndicator;
        NotifyFindResult(NotifyClearResults, 0, 1);
        // Despite the code's name this goes out before the search starts, and it hands the panel
        // the options the coming results belong to.
        NotifyFindResultWith(NotifySearchFinished, &o);
        PanelResultSink sink;
        search.ListAll(sink);
        break;
    }
    case OpCountAll: {
        const int total = search.CountAll();
        m_message = QStringLiteral("%1 occurrences in %2 files found!").arg(total).arg(search.FilesWithMatches());
        break;
    }
    case OpMarkAll:
        search.MarkOrSelectAll(CTextFinder::OpMark, kBookmarkMarker);
        break;
    case OpSelectAll:
        search.MarkOrSelectAll(CTextFinder::OpSelect, kBookmarkMarker);
        break;
    case OpReplaceAll:
        m_message = QStringLiteral("%1 replaced!").arg(search.ReplaceAll());
        break;
    default:
        break;
    }
    // Checked last, so an error replaces a count such as "3 replaced!" that the switch has already
    // put into m_message.
    if (!search.Error().isEmpty())
        SetError(search.Error());
}

// Text and flag are set together, because RunWithProgress chooses between an error box and a plain
// notice by the flag alone.
void CTextFindReplaceDlg::SetError(const QString& error)
{
    m_message = error;
    m_messageIsError = true;
}

void CTextFindReplaceDlg::FindAllInDocument(const std::shared_ptr<ProgressOperation>& operation)
{
    FindOptions& o = GlobalFindOptions;
    const auto [view, path] = ActiveViewAndPath();
    if (view == nullptr)
        return;
    // This has to be compared before the next line stores the view. The other way round every view
    // would look like the previous one, and results from different views would be merged.
    const bool sameView = view == m_targetView.data();
    Platform::CallOnUi([this, view] { m_targetView = view; });
    // The finder keeps a pointer to progress, so progress is declared first and is destroyed after
    // it.
    OperationFindProgress progress(operation);
    CTextFinder finder(&o, view);
    finder.SetProgress(&progress);
    switch (m_operation) {
    case OpListAll: {
        const bool keep = m_merge && sameView;
        // Each merged list gets the next indicator: 11 is followed by 12, and 20 wraps round to
        // 11. A list that is not merged starts at 11 again.
        o.hitIndicator = !keep ? kFirstHitIndicator : o.hitIndicator >= kLastHitIndicator ? kFirstHitIndicator : o.hitIndicator + 1;
        NotifyFindResult(NotifySetResultCodePage, view->Calls().CodePage());
        // The first number tells the panel whether to keep the earlier results: 1 when merging, 0
        // otherwise.
        NotifyFindResult(NotifyClearResults, keep ? 1 : 0, 0);
        NotifyFindResultWith(NotifySearchFinished, &o);
        PanelLineSink sink;
        finder.SetResultSink(&sink);
        const int count = finder.FindAll(false, CTextFinder::OpList);
        // Flushed before the path and the count are sent, so that lines the sink still holds reach
        // the panel ahead of that closing entry.
        sink.Flush();
        // path is a local of this method, so the address sent here is valid only until the method
        // returns.
        NotifyFindResultWith(NotifyAddResultText, &path, count);
        break;
    }
    case OpMarkAll:
        finder.FindAll(false, CTextFinder::OpMark, kBookmarkMarker);
        break;
    case OpSelectAll:
        finder.FindAll(false, CTextFinder::OpSelect, kBookmarkMarker);
        break;
    case OpCountAll:
        m_message = QStringLiteral("%1 occurrences found!").arg(finder.FindAll(false, CTextFinder::OpCount));
        break;
    default:
        break;
    }
    if (!finder.Error().isEmpty())
        SetError(finder.Error());
}

void CTextFindReplaceDlg::ReplaceAllInDocument(const std::shared_ptr<ProgressOperation>& operation)
{
    const auto [view, path] = ActiveViewAndPath();
    if (view == nullptr)
        return;
    // Replacing also makes this view the target, so a later List All in it counts as the same view
    // for merging.
    Platform::CallOnUi([this, view] { m_targetView = view; });
    OperationFindProgress progress(operation);
    CTextFinder finder(&GlobalFindOptions, view);
    finder.SetProgress(&progress);
    // One undo action: the engine wraps the whole replacement in it.
    m_message = QStringLiteral("%1 replaced!").arg(finder.FindAll(false, CTextFinder::OpReplace));
    if (!finder.Error().isEmpty())
        SetError(finder.Error());
}

// Returns the text to insert and how many characters the caret must move back from its end. "\d",
// tab, "Decimal digits" gives "\d" and 0, while "()", tab, "Group" gives "()" and 1. A caption
// without a tab is returned whole.
std::pair<QString, int> CTextFindReplaceDlg::RegexMenuInsertion(const QString& caption)
{
    const QString text = caption.section(u'\t', 0, 0);
    // The caret goes inside the brackets of a range or a group.
    const int back = text == QLatin1String("[^]") ? 2
        : (text == QLatin1String("[]") || text == QLatin1String("[-]") || text == QLatin1String("()")) ? 1
                                                                                                     : 0;
    return {text, back};
}

void CTextFindReplaceDlg::ShowRegexMenu(int buttonId, bool replace)
{
    QWidget* button = GetDlgItem(buttonId);
    CMyComboBox* combo = replace ? m_replaceCombo : m_findCombo;
    // The combo is null when the replace menu is asked for on a page without a replace row.
    if (button == nullptr || combo == nullptr)
        return;
    QMenu menu(this);
    // The two arrays differ in length, so spans give both branches of the choice one type. QMenu
    // shows the part of a caption after the tab in its shortcut column, which lines up the
    // descriptions.
    for (const char* item : replace ? std::span<const char* const>(kReplaceRegexItems) : std::span<const char* const>(kFindRegexItems)) {
        if (item == nullptr)
            menu.addSeparator();
        else
            menu.addAction(QString::fromUtf8(item));
    }
    const QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    if (chosen == nullptr)
        return;
    // chosen points into the local menu, so its text is taken while the menu still exists.
    const auto [text, back] = RegexMenuInsertion(chosen->text());
    CFindAdvModeView* editor = replace ? m_replaceEditor : m_findEditor;
    if (m_advanced && editor != nullptr) {
        editor->InsertAtSelection(text);
        return;
    }
    // The caret is passed as an offset from the start of the inserted text. For "()" that is 2 - 1
    // = 1, between the brackets; items without brackets pass 0.
    combo->InsertText(text, back > 0 ? static_cast<int>(text.size()) - back : 0);
}

void CTextFindReplaceDlg::SetPageBanner(const QString& windowTitle, int icon, const QString& title, const QString& caption)
{
    setWindowTitle(windowTitle);
    m_banner.SetIcon(icon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(title);
    m_banner.SetCaption(caption);
}

bool CTextFindReplaceDlg::OnInitDialog()
{
    // A page in the Find Replace panel has no banner.
    const bool result = m_docked ? CMyDialog::OnInitDialog() : CBannerDialog::OnInitDialog();
    if (QWidget* advanced = GetDlgItem(IdAdvancedMode))
        advanced->setToolTip(QStringLiteral("Advanced Mode"));
    return result;
}

// The floating page is hidden rather than closed, so its controls and advanced editors keep their
// contents for the next time.
void CTextFindReplaceDlg::HideUnlessDocked()
{
    if (!m_docked)
        Platform::WorkKeyHold::HideHandingKeyboardBack(this);
}

bool CTextFindReplaceDlg::OnCommand(int id, int code)
{
    // Each option is written as soon as its control is clicked. There is no apply step, and Cancel
    // does not undo a change.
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
        // Whole word is cleared in the option and in the box, since the two exclude each other.
        // Switching regex off enables the box again but does not restore its earlier state.
        if (o.regex) {
            o.wholeWord = false;
            o.forward = true;
            SetChecked(IdWholeWord, false);
        }
        if (QWidget* wholeWord = GetDlgItem(IdWholeWord))
            wholeWord->setEnabled(!o.regex);
        if (QWidget* menu = GetDlgItem(IdFindRegexMenu))
            menu->setEnabled(o.regex);
        SetEnabled(IdReplaceRegexMenu, o.regex);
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
        // This hook lets a page adjust controls that depend on the scope, as the Find page does
        // with its merge box, and it must run after the new scope is stored.
        OnScopeChanged();
        return true;
    case IdFindRegexMenu:
        ShowRegexMenu(id, false);
        return true;
    case IdReplaceRegexMenu:
        ShowRegexMenu(id, true);
        return true;
    case IdAdvancedMode:
        SetAdvancedMode(!m_advanced);
        return true;
    default:
        return CBannerDialog::OnCommand(id, code);
    }
}

void CTextFindReplaceDlg::OnCancel()
{
    // Leaving advanced mode first means a floating page opens again in its small form. The
    // editors' text is kept and returns with the mode.
    if (m_advanced)
        SetAdvancedMode(false);
    // The keyboard goes back to where the main window had it. A page in the Find Replace panel stays; the
    // panel is closed as a panel.
    if (!m_docked)
        Platform::WorkKeyHold::HideHandingKeyboardBack(this);
    else if (MainWindowHandle != nullptr)
        MainWindowHandle->setFocus();
}
