// The page of a document's tab: its text view, hex view and preview, one of them shown, and the second
// half of a split text view.
#pragma once

#include "core/document/DocumentObserver.h"
#include "core/textview/TextEditView.h"
#include "editing/hex/HexEditView.h"

#include <QPointer>
#include <QWidget>

class CDocument;
class QSplitter;
class QStackedWidget;

// It watches its document: a split view closes over a document that is gone.
class CSplitView : public QWidget, public IDocumentWatcher {
    Q_OBJECT
public:
    enum ViewKind { TextKind = 0, HexKind = 1, PreviewKind = 2 };
    // How a document is split: none, the second half below, or at the right.
    enum SplitKind { NotSplit = 0, SplitBelow = 1, SplitRight = 2 };

    // The first (index 0) or the second half (1) of the document's page.
    explicit CSplitView(CDocument* doc, QWidget* parent = nullptr, int index = 0);
    ~CSplitView() override;

    // The document's split view of the index, found among those watching it; null when it has none.
    static CSplitView* Of(const CDocument* doc, int index = 0);

    CDocument* GetDocument() const { return m_doc; }
    CTextEditView* GetTextView() const { return m_text; }
    // Of a document's first split view: the text view of the half that has, or last had, the keyboard focus
    // (its own or the second half's), which the commands act on and the status bar shows. A focus given to
    // the page goes to that half.
    CTextEditView* CurrentTextView() const;
    // Made on first use: most documents never show hex.
    CHexEditView* GetHexView();
    CHexEditView* FindHexView() const { return m_hex; }
    // Null until the preview pane exists.
    QWidget* GetWebView() const { return m_preview; }
    // Shows the text, hex or preview view; the preview only once one is set.
    void SetView(int kind);
    int ShownView() const { return m_shown; }
    bool IsShowingText() const { return m_shown == TextKind; }
    // Hands the preview pane to the split view (it takes ownership).
    void SetWebView(QWidget* preview);
    void DestroyTextView();
    void DestroyHexView();

    // Shows the document's text after a load (first split view) or beside the first one (second): the
    // freshly loaded text counts as saved; a second view only shares it.
    void InitTextView(CDocument& doc, int splitIndex);

    // The second half of a split document, docked below or at the right; null when not split.
    CSplitView* GetSecond() const { return m_second; }
    void DockSecond(CSplitView* second, int kind);
    // Undocks and destroys the second half.
    void CloseSecond();
    QSplitter* GetSplitter() const { return m_splitter; }
    // Splits the document's text view below (1) or at the right (2), or removes its split (0).
    static void SplitDocument(CDocument& doc, int kind);
    // Closes a completion list open in either half of the document's text: a command, a save or a dialog
    // ends the typing that opened it, and a later Enter must not take an item left behind.
    static void CloseCompletionLists(const CDocument* doc);

    void OnDocumentAttached(CDocument* doc) override { m_doc = doc; }
    void OnDocumentDetached(CDocument* doc) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first half follows which of its halves took the focus last.
    void SetSecondCurrent(bool second);

    CDocument* m_doc;
    const int m_index;
    QSplitter* m_splitter;
    QStackedWidget* m_stack;
    QPointer<CTextEditView> m_text;
    QPointer<CHexEditView> m_hex;
    QPointer<QWidget> m_preview;
    QPointer<CSplitView> m_second;
    int m_shown = TextKind;
    bool m_secondCurrent = false;
};
