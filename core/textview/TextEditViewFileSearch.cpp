// Searches of a text broken for reading read the file's own text: a match may run across the end of a
// piece, where the view shows a line feed the file does not hold.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/textview/InvisibleTextView.h"

#include <algorithm>

CTextEditView& CTextEditView::SearchedView()
{
    const CDocument* doc = GetDocument();
    const ReadingBreaks* breaks = doc != nullptr ? doc->ShownReadingBreaks() : nullptr;
    if (breaks == nullptr) {
        m_fileTextView.reset();
        return *this;
    }
    if (m_fileTextView == nullptr) {
        auto view = std::make_unique<CInvisibleTextView>();
        view->Create(nullptr);
        view->hide();
        m_fileTextView = std::move(view);
        m_fileTextSerial = 0;
    }
    const ScintillaCalls calls = m_fileTextView->Calls();
    // The text cannot change while it is broken (it is read-only): it is copied once per breaking.
    if (m_fileTextSerial != breaks->Serial()) {
        const QByteArray text = FileText();
        calls.SetReadOnly(false);
        calls.SetUndoCollection(false);
        calls.SetCodePage(SC_CP_UTF8);
        calls.ClearAll();
        calls.AddText(text);
        calls.SetReadOnly(true);
        m_fileTextSerial = breaks->Serial();
    }
    // Whole words are this view's words, as its language sets them.
    const ScintillaCalls own = Calls();
    calls.SetWordChars(own.WordChars().constData());
    calls.SetWhitespaceChars(own.WhitespaceChars().constData());
    return *m_fileTextView;
}

void CTextEditView::ViewRangeOfSearched(sptr_t& start, sptr_t& end)
{
    const CDocument* doc = GetDocument();
    const ReadingBreaks* breaks = doc != nullptr ? doc->ShownReadingBreaks() : nullptr;
    if (breaks == nullptr || start < 0)
        return;
    // A match starts after an added line feed at its offset, and ends right after its own last byte.
    const sptr_t length = GetLength();
    const sptr_t first = std::min(length, breaks->BrokenPosition(start));
    end = end > start ? std::min(length, breaks->BrokenPosition(end - 1) + 1) : first;
    start = first;
}
