// Handlers of the line and block commands; the rewrites themselves are the block commands'.
#include "frame/commands/LineCommands.h"

#include "controls/InputDialog.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/textview/HeldTextView.h"
#include "core/textview/TextEditView.h"
#include "editing/tools/BlockCommands.h"
#include "frame/commands/CommandRouter.h"

#include <QApplication>

namespace {

using namespace CommandId;

std::optional<QString> AskWithInputDialog(const QString& title, const QString& caption)
{
    CInputDialog dialog(title, caption, QString(), false, CInputDialog::kResourceId, QApplication::activeWindow());
    if (dialog.DoModal(QApplication::activeWindow()) != 1)
        return std::nullopt;
    return dialog.GetInputText();
}

// Asks for a text, then acts with it on the view the command was given, or on the view its document shows
// now: the question's wait lets other commands run (an accessibility action on a menu item, a script), and
// one of them can close that view (a split remade, the document closed or shown in hex). 0 when the question
// is cancelled or no view of the document is left.
int AskThenAct(CTextEditView& view, const TextPrompt& prompt, const QString& title, const QString& caption,
               const std::function<void(CTextEditView&, const QString&)>& act)
{
    const HeldTextView held(&view);
    const std::optional<QString> text = prompt(title, caption);
    CTextEditView* present = held.Present();
    if (!text || present == nullptr)
        return 0;
    act(*present, *text);
    return 1;
}

} // namespace

void RegisterLineCommands(CommandRouter& router, const CommandViews& views, TextPrompt prompt)
{
    if (!prompt)
        prompt = AskWithInputDialog;
    // Every one acts on the focused view of the active document, where the selection was made.
    const auto on = [&router, views](int id, std::function<int(CTextEditView&)> handler) {
        router.SetTarget(id, CommandRouter::Target::DocumentView);
        router.SetHandler(id, [views, handler = std::move(handler)](int) {
            CTextEditView* view = views.activeText ? views.activeText() : nullptr;
            return view != nullptr ? handler(*view) : 1;
        });
    };
    const auto document = [](CTextEditView& view) -> const CDocument* { return view.GetDocument(); };
    on(ToggleBlockComment, [document](CTextEditView& view) {
        const CDocument* doc = document(view);
        return doc != nullptr && BlockCommands::ToggleBlockComment(view, doc->GetLineComment()) ? 1 : 0;
    });
    on(StreamComment, [document](CTextEditView& view) {
        const CDocument* doc = document(view);
        return doc != nullptr && BlockCommands::StreamComment(view, doc->GetBlockCommentOpen(), doc->GetBlockCommentClose())
                   ? 1
                   : 0;
    });
    on(TrimTrailingSpaces, [](CTextEditView& view) {
        BlockCommands::TrimTrailingSpaces(view);
        return 1;
    });
    on(ConvertSpacesToTabs, [](CTextEditView& view) {
        BlockCommands::ConvertTabsSpaces(view, false);
        return 1;
    });
    on(ConvertTabsToSpaces, [](CTextEditView& view) {
        BlockCommands::ConvertTabsSpaces(view, true);
        return 1;
    });
    on(CompressSpaces, [](CTextEditView& view) {
        BlockCommands::CompressSpaces(view);
        return 1;
    });
    on(DeleteFirstWord, [](CTextEditView& view) {
        BlockCommands::DeleteFirstWord(view);
        return 1;
    });
    on(DeleteLastWord, [](CTextEditView& view) {
        BlockCommands::DeleteLastWord(view);
        return 1;
    });
    on(DeleteAllBlankLines, [](CTextEditView& view) { return BlockCommands::DeleteBlankLines(view, false) ? 1 : 0; });
    on(MergeBlankLines, [](CTextEditView& view) { return BlockCommands::DeleteBlankLines(view, true) ? 1 : 0; });
    on(AppendTextToLines, [prompt](CTextEditView& view) {
        return AskThenAct(view, prompt, QStringLiteral("Append Text"),
                          QStringLiteral("Please enter the text to append to the selected lines."),
                          [](CTextEditView& present, const QString& text) { BlockCommands::AppendTextToLines(present, text); });
    });
    on(AlignByEquals, [](CTextEditView& view) {
        BlockCommands::AlignLines(view, QStringLiteral("="));
        return 1;
    });
    on(AlignByString, [prompt](CTextEditView& view) {
        AskThenAct(view, prompt, QStringLiteral("Align by String"), QStringLiteral("Please enter a string used to align with."),
                   [](CTextEditView& present, const QString& text) { BlockCommands::AlignLines(present, text); });
        return 1;
    });
}
