// Loading documents into their views and the switch between text and hex.
#include "frame/splitview/ViewLoading.h"

#include "core/document/Document.h"
#include "core/document/HeldDocument.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "frame/splitview/SplitView.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"

bool LoadTextView(CDocument& doc, const QString& charset)
{
    CSplitView* split = CSplitView::Of(&doc, 0);
    if (split == nullptr)
        return false;
    const bool wasHex = doc.IsHexMode();
    split->SetView(CSplitView::TextKind);
    // A box of the load can be open while the document closes: nothing more is done then.
    const HeldDocument held(&doc);
    const bool loaded = doc.LoadWithFallbacks(charset);
    if (held.Get() == nullptr)
        return false;
    split = CSplitView::Of(&doc, 0);
    if (split == nullptr)
        return false;
    if (!loaded) {
        if (wasHex) {
            split->DestroyTextView();
            split->SetView(CSplitView::HexKind);
        }
        return false;
    }
    if (wasHex)
        split->DestroyHexView();
    doc.SetHexMode(false);
    doc.SetState(DocSaved);
    split->InitTextView(doc, 0);
    if (CSplitView* second = split->GetSecond())
        second->InitTextView(doc, 1);
    return true;
}

bool LoadHexView(CDocument& doc)
{
    CSplitView* split = CSplitView::Of(&doc, 0);
    if (split == nullptr)
        return false;
    const bool wasHex = doc.IsHexMode();
    split->SetView(CSplitView::HexKind);
    CHexEditView* hex = split->GetHexView();
    bool opened = hex->OpenFile(doc.GetPathName(), doc.IsReadOnly());
    if (!opened && !doc.IsReadOnly())
        opened = hex->OpenFile(doc.GetPathName(), true);
    if (!opened) {
        // The control's own text: its error codes are not those of the hex error box. The text view is back
        // before the box: the document can close while the box is open.
        const QString reason = ShownFileName(doc.GetPathName()) + QStringLiteral(": ") + hex->GetLastErrorText();
        if (!wasHex) {
            split->DestroyHexView();
            split->SetView(CSplitView::TextKind);
        }
        ShowMessageText(MessageError, reason);
        return false;
    }
    if (!wasHex) {
        // The split goes with the text view: a hex document is never split.
        split->CloseSecond();
        doc.SetSplitType(CSplitView::NotSplit);
        split->DestroyTextView();
    }
    doc.SetState(DocSaved);
    doc.SetHexMode(true);
    return true;
}

void SwitchHexMode(CDocument& doc, bool toHex, const HexSwitchHost& host)
{
    CSplitView* split = CSplitView::Of(&doc, 0);
    if (split == nullptr || doc.IsHexMode() == toHex || split->ShownView() == CSplitView::PreviewKind)
        return;
    doc.SaveViewState();
    // The document can close while a question, a box or the save's dialog is open: nothing more is done then.
    const HeldDocument held(&doc);
    if (doc.IsModified() || doc.IsUntitled()) {
        const int answer = ShowMessage(MessageQuestion, toHex ? "Would you like to save the file before switch to HEX mode?"
                                                              : "Would you like to save the file before switch to TEXT mode?");
        if (held.Get() == nullptr)
            return;
        // Without a save, the switch would load what is at the path: an untitled document has nothing there,
        // and a detached one (its file deleted or replaced) another file or none.
        if (answer == Platform::IdCancel || (answer == Platform::IdNo && (doc.IsUntitled() || doc.IsDetachedFromFile())))
            return;
        // A failed or cancelled save would leave only the file on disk to reload: the edits stay.
        if (answer == Platform::IdYes && (!host.save || !host.save(doc) || held.Get() == nullptr))
            return;
    }
    const bool switched = toHex ? LoadHexView(doc) : LoadTextView(doc, QString());
    if (!switched || held.Get() == nullptr)
        return;
    split = CSplitView::Of(&doc, 0);
    if (split == nullptr)
        return;
    // Only a switch that happened takes the text view's bookmarks away: after a cancelled question, a failed
    // save or a file the hex view could not open, the text view and its bookmarks stay, and so do their rows.
    if (toHex) {
        doc.SetBookmarkCount(0);
        Services::Frame().NotifyPanel(PanelBookmarkList, NotifyForgetBookmarks, &doc, 0);
        split->GetHexView()->ApplySettings();
    }
    doc.SetModified(false);
    split->SetView(doc.IsHexMode() ? CSplitView::HexKind : CSplitView::TextKind);
    if (host.forget)
        host.forget(&doc);
}
