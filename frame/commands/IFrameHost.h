// What the command handlers of find, hex mode, the editing tools and the preview ask of the main window.
#pragma once

class CDocument;
class CTextEditView;
class CommandRouter;
class PanelManager;
class QString;
class QWidget;
struct CmdLinePos;
struct FindPages;

class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    // The main window: the parent of dialogs and floating pages.
    virtual QWidget* Window() = 0;
    virtual CommandRouter& Router() = 0;
    virtual PanelManager& Panels() = 0;
    // The floating find and replace pages, made on first use.
    virtual FindPages& FloatingFindPages() = 0;

    virtual CDocument* GetActiveDocument() const = 0;
    virtual CTextEditView* GetActiveTextView() = 0;
    // The text view with the keyboard focus (panels' views included), else the active text view.
    virtual CTextEditView* GetCommandTargetView() = 0;
    // Opens the file (or activates its tab) at the 1-based position; false when it cannot be read.
    virtual bool OpenFile(const QString& path, const CmdLinePos& pos) = 0;
    // The document's tab shows its file name and its state.
    virtual void UpdateTabTitle(CDocument* doc) = 0;
    // The keys go to the active document's view.
    virtual void FocusActiveView() = 0;
};
