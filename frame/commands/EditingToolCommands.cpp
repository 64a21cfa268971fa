// Export, copy-as, print and line-tool commands of the main window.
#include "frame/commands/EditingToolCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "editing/export/HtmlExport.h"
#include "editing/print/PrintJob.h"
#include "editing/tools/GoToLineDlg.h"
#include "editing/tools/InsertNumberDlg.h"
#include "editing/tools/LineSortDlg.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/IFrameHost.h"
#include "frame/hex/HexCommands.h"
#include "platform/hexview/HexControl.h"

// Binds the export, copy, print, go-to, numbering and sorting commands to handlers on the router.
// Each handler holds the frame by reference and asks it for the active document, text view or hex
// control when the command runs, so the frame has to outlive the handlers. Export, the copy
// commands and go to line take a hex path when the document is shown in hex, the others do not
// look for one.
void RegisterEditingToolHandlers(IFrameHost& frame, CommandRouter& router)
{
    using namespace CommandId;
    // The router hands its handlers an int that none of these needs; the wrapper drops it.
    const auto on = [&router](int id, std::function<int()> handler) {
        router.SetHandler(id, [handler = std::move(handler)](int) { return handler(); });
    };
    on(ExportAsHtml, [&frame] {
        const CDocument* doc = frame.GetActiveDocument();
        if (doc == nullptr)
            return 1;
        Platform::HexControl* hex = ActiveHexControl(frame);
        // A null hex control is normal for a text document, so only hex mode without a control
        // ends the export here.
        if (doc->IsHexMode() && hex == nullptr)
            return 1;
        CHtmlExport(frame.Window()).ExportToFile(frame.GetActiveTextView(), doc->GetPathName(), hex);
        return 1;
    });
    on(CopyAsHtml, [&frame] {
        if (Platform::HexControl* hex = ActiveHexControl(frame))
            CHtmlExport(frame.Window()).CopyHexToClipboard(*hex, HexDumpForm::Html);
        else if (CTextEditView* view = frame.GetActiveTextView())
            CHtmlExport(frame.Window()).CopyToClipboard(*view);
        return 1;
    });
    for (const auto& [id, form] : {std::pair{CopyAsText, HexDumpForm::Text}, std::pair{CopyAsHexBytes, HexDumpForm::Bytes}}) {
        // The form is copied into each handler, because the loop's list is gone when the command
        // runs.
        on(id, [&frame, dumpForm = form] {
            if (Platform::HexControl* hex = ActiveHexControl(frame))
                CHtmlExport(frame.Window()).CopyHexToClipboard(*hex, dumpForm);
            return 1;
        });
    }
    on(Print, [&frame] {
        if (CTextEditView* view = frame.GetActiveTextView())
            CPrintJob().PrintDocument(*view, true);
        return 1;
    });
    on(GoToLine, [&frame] {
        const CDocument* doc = frame.GetActiveDocument();
        CTextEditView* view = frame.GetActiveTextView();
        // Tested ahead of the view, so that hex go-to does not depend on there being a text view.
        if (doc != nullptr && doc->IsHexMode())
            return RunHexGoto(frame);
        if (doc == nullptr || view == nullptr)
            return 1;
        CGoToLineDlg dialog(CGoToLineDlg::kResourceId, view, frame.Window());
        dialog.DoModal(frame.Window());
        return 1;
    });
    on(InsertNumbers, [&frame] { return RunInsertNumbers(frame.GetActiveTextView(), frame.Window()); });
    on(SortLines, [&frame] {
        CLineSortDlg dialog(CLineSortDlg::kResourceId, frame.Window());
        dialog.DoModal(frame.Window());
        return 1;
    });
}
