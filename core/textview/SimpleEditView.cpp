// The panel editor: occurrence highlights and indicator clicks, none of the document machinery.
#include "core/textview/SimpleEditView.h"

#include "core/document/Document.h"
#include "core/settings/SettingsTextView.h"

// Runs a text view on a document it owns, so editing works without an opened file. Of Scintilla's
// notifications it handles three: a double click marks the word's occurrences, an interface update
// re-marks the document's highlights, and an indicator click goes to the base class.
CSimpleEditView::CSimpleEditView(QWidget* parent)
    : CTextEditView(parent), m_privateDoc(std::make_unique<CDocument>(DocSaved, QString(), true))
{
    SetDocument(m_privateDoc.get());
}

CSimpleEditView::~CSimpleEditView()
{
    // Members are destroyed before the base destructor runs, so the view must let go of
    // m_privateDoc while it still exists.
    SetDocument(nullptr);
}

// Replaces the base options without calling them, so Scintilla keeps its default key bindings;
// UsePopUp(1) overrides the 0 set in OnAttach.
void CSimpleEditView::ApplyEditorOptions()
{
    const ScintillaCalls calls = Calls();
    calls.UsePopUp(1);
    calls.SetCaretLineVisible(false);
    calls.SetWrapMode(SC_WRAP_WORD);
    calls.SetEdgeMode(EDGE_NONE);
    ShowMargin(TextViewIds::MarginFold, false);
    ShowMargin(TextViewIds::MarginBookmark, false);
    ShowMargin(TextViewIds::MarginLineNumber, false);
}

sptr_t CSimpleEditView::OnNotifyReflect(SCNotification& scn)
{
    // RefreshHighlights dereferences the document, so notifications without one stop here.
    if (GetDocument() == nullptr)
        return 0;
    switch (scn.nmhdr.code) {
    case SCN_DOUBLECLICK_CODE: return OnDoubleClick();
    case SCN_UPDATEUI_CODE: return OnUpdateUI();
    case SCN_INDICATORCLICK_CODE: return OnIndicatorClick(scn);
    default: return 0;
    }
}

sptr_t CSimpleEditView::OnUpdateUI()
{
    RefreshHighlights();
    return 1;
}

sptr_t CSimpleEditView::OnDoubleClick()
{
    sptr_t start = 0;
    sptr_t end = 0;
    GetWordRange(GetCaret(), start, end);
    if (GetHighlightAt(start) == 0 && ViewSettings().highlightDoubleClick) {
        ClearHighlight(TextViewIds::IndicatorOccurrence);
        HighlightOccurrences(TextViewIds::IndicatorOccurrence, false);
    }
    return 1;
}

void CSimpleEditView::RefreshHighlights()
{
    sptr_t start = 0;
    sptr_t end = 0;
    // Marking just the visible range bounds the cost; text scrolled into view is marked by the
    // next update.
    GetVisibleRange(start, end);
    const MarkOptions options = InstantHighlightOptions();
    for (const auto& [text, indicator] : GetDocument()->Highlights())
        MarkAll(text, options, indicator, start, end);
}
