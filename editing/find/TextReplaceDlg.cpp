// The Replace page.
#include "editing/find/TextReplaceDlg.h"

#include "core/document/Document.h"
#include "core/ids/MessageKinds.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "editing/find/TextFinder.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {
constexpr int kReplaceIcon = 167;
} // namespace

CTextReplaceDlg::CTextReplaceDlg(bool docked, QWidget* parent) : CTextFindReplaceDlg(kResourceId, docked, parent) {}

void CTextReplaceDlg::AddPageButtons(QVBoxLayout& column)
{
    AddButton(column, IdReplace, QStringLiteral("&Replace"), kReplaceIcon);
    AddButton(column, IdReplaceAll, QStringLiteral("Replace &All"), 274);
}

bool CTextReplaceDlg::OnInitDialog()
{
    SetPageBanner(QStringLiteral("Replace"), kReplaceIcon, QStringLiteral("Replace in File"),
                  QStringLiteral("Replace the old word with a new one in files."));
    return CTextFindReplaceDlg::OnInitDialog();
}

void CTextReplaceDlg::UpdateControls()
{
    CTextFindReplaceDlg::UpdateControls();
    if (m_replaceCombo->lineEdit() != nullptr)
        m_replaceCombo->lineEdit()->selectAll();
}

void CTextReplaceDlg::ReplaceNext()
{
    FindOptions& o = GlobalFindOptions;
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr || SaysReadOnly(view))
        return;
    ReadFindText();
    ReadReplaceText();
    const sptr_t selStart = view->Calls().SelectionStart();
    const sptr_t selEnd = view->Calls().SelectionEnd();
    const sptr_t anchor = view->Calls().Anchor();
    const sptr_t caretBefore = view->Calls().CurrentPos();
    CTextFinder& own = CTextFinder::OfView(*view);
    // In the scope "selection" the selection is the range searched until it holds the match found last;
    // moving the caret would empty it.
    const bool inSelection = o.scope == FindOptions::ScopeSelection;
    const bool keepRange = inSelection && own.OnMatchInRange();
    if (!inSelection || keepRange) {
        const sptr_t caret = o.forward ? selStart : selEnd;
        view->Calls().GotoPos(caret);
        if (keepRange)
            own.ContinueInRangeAt(caret);
    }
    const bool backward = !o.forward;
    // The view can close while the search's progress window is open: nothing is replaced then.
    const QPointer<CTextEditView> alive(view);
    const int found = OnFindNext(backward, true);
    m_operation = OpReplace;
    if (alive == nullptr)
        return;
    // Nothing to replace: the selection stays as the user left it.
    if (found < 0 && !keepRange) {
        view->SetSel(anchor, caretBefore);
        return;
    }
    const sptr_t matchStart = view->Calls().SelectionStart();
    const sptr_t matchEnd = view->Calls().SelectionEnd();
    // The first press selects a match; a press on a selected match replaces it.
    if (found < 0 || matchStart != selStart || matchEnd != selEnd)
        return;
    const sptr_t lengthBefore = view->GetLength();
    CTextFinder finder(&o, view);
    if (finder.FindAll(false, CTextFinder::OpReplace, 0, matchStart, matchEnd) == 0 || alive == nullptr)
        return;
    const sptr_t replacementEnd = matchEnd + view->GetLength() - lengthBefore;
    const sptr_t caret = backward ? matchStart : replacementEnd;
    view->Calls().GotoPos(caret);
    if (inSelection) {
        own.MatchReplaced(matchStart, matchEnd, replacementEnd);
        own.ContinueInRangeAt(caret);
    }
    OnFindNext(backward, true);
    m_operation = OpReplace;
}

bool CTextReplaceDlg::SaysReadOnly(CTextEditView* view)
{
    CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
    if (doc == nullptr || !view->Calls().ReadOnly())
        return false;
    ShowMessageText(MessageInformation, doc->ReadOnlyNotice() + QStringLiteral("\nNothing was replaced."));
    return true;
}

void CTextReplaceDlg::ReplaceAll()
{
    // Open files are each replaced in unless read-only; the active document alone says why it cannot be.
    if (GlobalFindOptions.scope != FindOptions::ScopeOpenFiles && SaysReadOnly(Services::Frame().GetActiveTextView()))
        return;
    m_operation = OpReplaceAll;
    ReadFindText();
    ReadReplaceText();
    RunWithProgress();
}

bool CTextReplaceDlg::OnCommand(int id, int code)
{
    switch (id) {
    case IdReplace:
        ReplaceNext();
        return true;
    case IdReplaceAll:
        ReplaceAll();
        return true;
    default:
        return CTextFindReplaceDlg::OnCommand(id, code);
    }
}
