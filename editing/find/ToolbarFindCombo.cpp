// The quick-find combo of the main toolbar.
#include "editing/find/ToolbarFindCombo.h"

#include "core/document/Document.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "editing/find/TextFindReplaceDlg.h"

#include <QLineEdit>

// Turns Enter or a chosen list item into a search of the active document. Both signals lead to
// FindText, which records the text in the history and then either hands it to the hex find, when
// no text view is active, or puts it in the shared find options and runs the page's Find Next.
// Either callback may be empty; the search is then skipped, but the history keeps the text.
CToolbarFindCombo::CToolbarFindCombo(PageSource findPage, HexFind hexFind, QWidget* parent)
    : CMyThemeComboBox(parent), m_findPage(std::move(findPage)), m_hexFind(std::move(hexFind))
{
    Create(parent);
    SetHistory(&Settings->searchHistory.findStrings);
    if (lineEdit() != nullptr)
        connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { FindText(true); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { FindText(false, index); });
}

void CToolbarFindCombo::FindText(bool useEditText, int chosenIndex)
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    // Copied before the history calls below, so a change they make to the list cannot alter which
    // item chosenIndex meant.
    const QString text = useEditText || chosenIndex < 0 ? currentText() : itemText(chosenIndex);
    if (text.isEmpty())
        return;
    AddHistoryItem(text, 0);
    SyncHistory();
    if (view == nullptr) {
        // A document in hex mode has no active text view.
        if (m_hexFind)
            m_hexFind(text);
        return;
    }
    CTextFindReplaceDlg* page = m_findPage ? m_findPage() : nullptr;
    if (page == nullptr)
        return;
    // OnFindNext is given no text, so the options must be set before it is called.
    GlobalFindOptions.findText = text;
    page->OnFindNext(false, true);
    setEditText(text);
    if (lineEdit() != nullptr)
        lineEdit()->selectAll();
    setFocus();
}
