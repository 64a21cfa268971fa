// What the document road asks of the window that shows the documents: pages in tab groups, the
// active document, and the reactions to activation.
#pragma once

class CDocument;
class CSplitView;
class QWidget;

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    // The document's first split view, made when it has none yet.
    virtual CSplitView* SplitViewOf(CDocument& doc) = 0;
    // Puts the document's split view into a new tab of the active tab group, captioned with the file
    // name, and selects it.
    virtual void AddPage(CDocument& doc) = 0;
    // Removes the document's tab and destroys its split views; the document itself stays.
    virtual void RemovePage(CDocument& doc) = 0;
    // Selects the document's tab in its tab group.
    virtual void SelectPage(CDocument& doc) = 0;
    virtual void UpdatePageTitle(CDocument& doc) = 0;
    // The document of the active group's selected tab, or null.
    virtual CDocument* ActiveDocument() const = 0;
    // The document leaves the caret history and every other record of the window.
    virtual void DocumentClosing(CDocument& doc) = 0;
    virtual bool PanelExists(int panelId) const = 0;
    // Brings the window to the front (a hand-off or a drop).
    virtual void RaiseWindow() = 0;
    virtual QWidget* Window() = 0;
};
