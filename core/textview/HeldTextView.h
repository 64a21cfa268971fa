// A text view that a dialog or popup keeps while it is open: the view can be closed meanwhile (a split
// remade, the document closed or switched to hex), so it is asked for again at each use.
#pragma once

#include "core/document/HeldDocument.h"

#include <QPointer>

class CTextEditView;

class HeldTextView {
public:
    explicit HeldTextView(CTextEditView* view);

    // The view to act on now: the one given while it lives and shows the same document; after it closed,
    // the text view of that document the commands act on now; none once the document is closed or shows
    // no text.
    CTextEditView* Present() const;

private:
    QPointer<CTextEditView> m_view;
    HeldDocument m_doc;
};
