// The main window's side of find and replace.
#include "frame/find/FindCommands.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/startup/CommandLine.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "editing/find/FindReplaceDocker.h"
#include "editing/find/FindResultView.h"
#include "editing/find/OpenFilesSearch.h"
#include "editing/find/TextFinder.h"
#include "editing/find/ToolbarFindCombo.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/IFrameHost.h"
#include "frame/find/FindPages.h"
#include "frame/hex/HexCommands.h"
#include "frame/panels/PanelManager.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/preview/MyWebView.h"
#include "panels/Project/ProjectTags.h"
#include "platform/WorkKeyHold.h"

#include <QPointer>

namespace {

// The find text of the find commands: the selection, or the word at the caret.
constexpr int kSeedChars = 1024;

// The floating page, its window made (hidden) on first use.
template <typename Page>
Page& Floating(QPointer<Page>& page, IFrameHost& frame)
{
    if (page == nullptr) {
        page = new Page(false, frame.Window());
        page->setWindowFlag(Qt::Tool);
        page->Create(frame.Window());
    }
    return *page;
}

template <typename Page>
void ShowFloating(QPointer<Page>& page, IFrameHost& frame)
{
    Page& shown = Floating(page, frame);
    if (!shown.isVisible()) {
        shown.adjustSize();
        shown.move(frame.Window()->geometry().center() - shown.rect().center());
    }
    shown.show();
    shown.raise();
    shown.activateWindow();
    // A page already on show takes the newly seeded text too.
    shown.UpdateControls();
}

CFindResultView* TargetResultView(IFrameHost& frame)
{
    return dynamic_cast<CFindResultView*>(frame.GetCommandTargetView());
}

bool Docked()
{
    return Settings->dockFindReplaceDlg;
}

// Shows a page of the Find Replace panel.
void ShowDockedPage(IFrameHost& frame, int page)
{
    frame.Panels().ShowPanel(PanelFindReplace);
    auto* docker = dynamic_cast<CFindReplaceDocker*>(frame.Panels().GetDockerByID(PanelFindReplace));
    QWidget* shown = docker != nullptr ? docker->ShowPage(page) : nullptr;
    if (auto* text = dynamic_cast<CTextFindReplaceDlg*>(shown))
        text->UpdateControls();
    else if (auto* hex = dynamic_cast<CHexFindReplaceDlg*>(shown))
        hex->SetFindTextFromSelection();
}

// The hex pages of the Find Replace panel.
QWidget* MakeDockedHexPage(IFrameHost& frame, int page, QWidget* parent)
{
    const auto active = [&frame] { return ActiveHexControl(frame); };
    CHexFindReplaceDlg* made = nullptr;
    if (page == CFindReplaceDockContainer::HexFindPage)
        made = new CHexFindDlg(active, parent);
    else
        made = new CHexReplaceDlg(active, parent);
    made->SetDocked(true);
    made->setWindowFlags(Qt::Widget);
    made->Create(parent);
    return made;
}

void SeedFindText(CTextEditView* view)
{
    if (view != nullptr)
        GlobalFindOptions.findText = view->GetSelOrWordText(true, kSeedChars);
}

// Find, Replace: the panel's page or the floating page, for a text document; the hex pages in hex mode.
template <typename Page>
int ShowFindOrReplace(IFrameHost& frame, QPointer<Page>& floating, int textPage, int hexPage)
{
    CDocument* doc = frame.GetActiveDocument();
    if (doc == nullptr)
        return 1;
    if (doc->IsHexMode()) {
        if (Docked())
            ShowDockedPage(frame, hexPage);
        return 1;
    }
    CTextEditView* view = frame.GetActiveTextView();
    if (view == nullptr)
        return 1;
    SeedFindText(view);
    if (Docked())
        ShowDockedPage(frame, textPage);
    else
        ShowFloating(floating, frame);
    return 1;
}

int FindNextCommand(IFrameHost& frame, bool backward)
{
    if (frame.GetActiveDocument() == nullptr || frame.GetActiveTextView() == nullptr)
        return 1;
    if (GlobalFindOptions.findText.isEmpty()) {
        ShowFloating(frame.FloatingFindPages().find, frame);
        return 1;
    }
    Floating(frame.FloatingFindPages().find, frame).OnFindNext(backward, true);
    frame.FocusActiveView();
    return 1;
}

int FindWordAtCursor(IFrameHost& frame, bool backward)
{
    CTextEditView* view = frame.GetActiveTextView();
    if (view == nullptr)
        return 1;
    FindOptions options;
    options.findText = view->GetWordAtCaret(kSeedChars);
    options.wholeWord = true;
    options.matchCase = true;
    options.wrapAround = false;
    options.forward = !backward;
    if (options.findText.isEmpty())
        return 1;
    // From the word's far side, so a caret at its start does not find the word itself.
    sptr_t wordStart = 0;
    sptr_t wordEnd = 0;
    view->GetWordRange(view->GetCaret(), wordStart, wordEnd);
    view->GotoPos(backward ? wordStart : wordEnd);
    CTextFinder finder(&options, view);
    finder.FindNext(true, false);
    frame.FocusActiveView();
    return 1;
}

// Search All in Current File and Folder: the options as the command sets them, restored afterwards.
int SearchAllInFile(IFrameHost& frame)
{
    CTextEditView* view = frame.GetActiveTextView();
    if (view == nullptr)
        return 1;
    const FindOptions saved = GlobalFindOptions;
    SeedFindText(view);
    GlobalFindOptions.wholeWord = true;
    GlobalFindOptions.matchCase = true;
    GlobalFindOptions.regex = false;
    GlobalFindOptions.scope = FindOptions::ScopeCurrentFile;
    CTextFindDlg& page = Floating(frame.FloatingFindPages().find, frame);
    page.SetOperation(CTextFindReplaceDlg::OpListAll);
    page.RunWithProgress();
    GlobalFindOptions = saved;
    // The progress dialog and the results panel leave the keys with no widget.
    frame.FocusActiveView();
    return 1;
}

// The word at the caret, whole and with its case, in a folder tree; with a filter, only in the files it names.
int SearchWordInFolder(IFrameHost& frame, const QString& folder, const QString* fileFilter)
{
    const FindOptions saved = GlobalFindOptions;
    SeedFindText(frame.GetActiveTextView());
    GlobalFindOptions.wholeWord = true;
    GlobalFindOptions.matchCase = true;
    GlobalFindOptions.regex = false;
    GlobalFindOptions.scope = FindOptions::ScopeCurrentFile;
    GlobalFindOptions.includeSubFolders = true;
    GlobalFindOptions.folder = folder;
    if (fileFilter != nullptr)
        GlobalFindOptions.fileFilter = *fileFilter;
    CTextFindInDirDlg& page = Floating(frame.FloatingFindPages().findInDir, frame);
    Platform::WorkKeyHold::HideHandingKeyboardBack(&page);
    page.StartSearch();
    GlobalFindOptions = saved;
    frame.FocusActiveView();
    return 1;
}

int SearchAllInFolder(IFrameHost& frame)
{
    CDocument* doc = frame.GetActiveDocument();
    if (doc == nullptr || doc->IsUntitled())
        return 1;
    return SearchWordInFolder(frame, doc->GetDirectory(), nullptr);
}

// The word at the caret in the loaded project's folder, in the files of its languages.
int SearchAllInProject(IFrameHost& frame)
{
    const ProjectRef project = CurrentProject();
    if (project == nullptr)
        return 1;
    const QString patterns = GetFilePatterns(*project);
    return SearchWordInFolder(frame, project->path, &patterns);
}

} // namespace

void OpenFindHit(const QString& path, int line, int anchorColumn, int caretColumn)
{
    auto* frame = dynamic_cast<IFrameHost*>(MainWindowHandle);
    if (frame == nullptr)
        return;
    // The matches of a document with no file at the name they are listed under (an untitled one, one whose
    // file the program deleted or replaced) are that document's: what is at such a path is another file.
    CDocument* unfiled = nullptr;
    for (CDocument* doc : CurrentDocuments()) {
        if (doc != nullptr && (doc->IsUntitled() || doc->IsDetachedFromFile()) && OpenFilesSearch::ResultName(*doc) == path) {
            unfiled = doc;
            break;
        }
    }
    if (unfiled != nullptr ? !Services::Frame().ActivateDocument(unfiled) : !frame->OpenFile(path, CmdLinePos{line + 1, 1}))
        return;
    if (CTextEditView* view = frame->GetActiveTextView()) {
        // The file's line and byte columns: a text broken for reading shows the line in pieces.
        const sptr_t viewLine = view->ViewLineOfFileLine(line);
        const sptr_t start = view->FileOffsetOf(view->PositionFromLine(viewLine));
        view->ShowLineWithContext(viewLine);
        view->SetSel(view->PositionOfFileOffset(start + anchorColumn), view->PositionOfFileOffset(start + caretColumn));
    }
}

QWidget* MakeToolbarFindBox(IFrameHost& frame, QWidget* parent)
{
    return new CToolbarFindCombo([&frame]() -> CTextFindReplaceDlg* {
                                     return &Floating(frame.FloatingFindPages().find, frame);
                                 },
                                 [&frame](const QString& text) { HexFindNextWithText(frame, text); }, parent);
}

void RegisterFindCommands(IFrameHost& frame)
{
    CommandRouter& router = frame.Router();
    CFindReplaceDockContainer::SetHexPageMaker(
        [&frame, owner = QPointer<QWidget>(frame.Window())](int page, QWidget* parent) {
            return owner != nullptr ? MakeDockedHexPage(frame, page, parent) : nullptr;
        });
    const auto on = [&router](int id, std::function<int()> handler) {
        router.SetHandler(id, [handler = std::move(handler)](int) { return handler(); });
    };
    on(CommandId::Find, [&frame] {
        // A shown preview has no text view: the page's own find bar takes the command.
        CDocument* doc = frame.GetActiveDocument();
        if (CMyWebView* preview = doc != nullptr && !doc->IsHexMode() ? ShownPreview(doc) : nullptr) {
            preview->ShowFindBar();
            return 1;
        }
        return ShowFindOrReplace(frame, frame.FloatingFindPages().find, CFindReplaceDockContainer::FindPage,
                                 CFindReplaceDockContainer::HexFindPage);
    });
    on(CommandId::Replace, [&frame] {
        return ShowFindOrReplace(frame, frame.FloatingFindPages().replace, CFindReplaceDockContainer::ReplacePage,
                                 CFindReplaceDockContainer::HexReplacePage);
    });
    on(CommandId::FindInFolder, [&frame] {
        if (frame.GetActiveDocument() != nullptr)
            SeedFindText(frame.GetActiveTextView());
        if (Docked())
            ShowDockedPage(frame, CFindReplaceDockContainer::FindInDirPage);
        else
            ShowFloating(frame.FloatingFindPages().findInDir, frame);
        return 1;
    });
    on(CommandId::FindNext, [&frame] { return FindNextCommand(frame, false); });
    on(CommandId::FindPrevious, [&frame] { return FindNextCommand(frame, true); });
    on(CommandId::FindNextWordOnCursor, [&frame] { return FindWordAtCursor(frame, false); });
    on(CommandId::FindPreviousWordOnCursor, [&frame] { return FindWordAtCursor(frame, true); });
    on(CommandId::SearchAllInCurrentFile, [&frame] { return SearchAllInFile(frame); });
    on(CommandId::SearchAllInCurrentFolder, [&frame] { return SearchAllInFolder(frame); });
    on(CommandId::SearchAllInCurrentProject, [&frame] { return SearchAllInProject(frame); });
    on(CommandId::ResultExpandAll, [&frame] {
        if (CFindResultView* view = TargetResultView(frame))
            view->ExpandAll();
        return 1;
    });
    on(CommandId::ResultFoldAll, [&frame] {
        if (CFindResultView* view = TargetResultView(frame))
            view->FoldAll();
        return 1;
    });
}
