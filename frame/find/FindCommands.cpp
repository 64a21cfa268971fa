// The main window's side of find and replace.
#include "frame/find/FindCommands.h"

#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/TextFindInDirDlg.h"
#include "frame/MainFrame.h"

#include <QPointer>

namespace {

QPointer<CTextFindInDirDlg> s_findInDirPage;

// Opens the file of a result at its line with the hit's columns selected.
void OpenHitInFrame(const QString& path, int line, int anchorColumn, int caretColumn)
{
    auto* frame = qobject_cast<CMainFrame*>(MainWindowHandle);
    if (frame == nullptr || !frame->OpenFile(path, CmdLinePos{line + 1, 1}))
        return;
    if (CTextEditView* view = frame->GetActiveTextView()) {
        const sptr_t start = view->PositionFromLine(line);
        view->SetSel(start + anchorColumn, start + caretColumn);
        view->EnsureLineVisibleCentered(line);
    }
}

template <typename Page>
void ShowPage(QPointer<Page>& page, CMainFrame& frame)
{
    if (page == nullptr) {
        page = new Page(false, &frame);
        page->setWindowFlag(Qt::Tool);
        page->Create(&frame);
    }
    page->show();
    page->raise();
    page->activateWindow();
}

CFindResultView* TargetResultView(CMainFrame& frame)
{
    return dynamic_cast<CFindResultView*>(frame.GetCommandTargetView());
}

} // namespace

CMyDocker* MakeFindPanel(int id)
{
    if (id != PanelFindResult)
        return nullptr;
    auto* docker = new CFindResultDocker(QStringLiteral("Find Result"), QStringLiteral("Find Result"), 130);
    docker->GetView().SetOpenHit(OpenHitInFrame);
    return docker;
}

void RegisterFindCommands(CMainFrame& frame)
{
    CommandRouter& router = frame.Router();
    router.SetHandler(CommandId::FindInFolder, [&frame](int) {
        ShowPage(s_findInDirPage, frame);
        return 1;
    });
    router.SetHandler(CommandId::ResultExpandAll, [&frame](int) {
        if (CFindResultView* view = TargetResultView(frame))
            view->ExpandAll();
        return 1;
    });
    router.SetHandler(CommandId::ResultFoldAll, [&frame](int) {
        if (CFindResultView* view = TargetResultView(frame))
            view->FoldAll();
        return 1;
    });
}
