// Language help and brace-block selection.
#include "frame/documents/DocumentCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/MessageKinds.h"
#include "core/language/LexerInfo.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "frame/commands/CommandRouter.h"
#include "platform/FileNameBytes.h"
#include "platform/FileUrl.h"
#include "platform/PathStatus.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace DocumentCommands {

namespace {

// Registers the two commands and turns a language's help file name into a file shown on the
// desktop. Language Help goes from the active document to its lexer's helpFile, through
// HelpFilePath, to the function held here. That function is one static object, looked up at each
// command, so SetHelpOpener also affects handlers registered earlier.
HelpOpener& CurrentHelpOpener()
{
    // Keyword look-up inside a compiled help file has no counterpart here: the viewer shows the file.
    // The address carries the name's bytes: QUrl::fromLocalFile would name another file when they are not UTF-8.
    static HelpOpener opener = [](const QString& file) {
        return QDesktopServices::openUrl(QUrl::fromEncoded(LocalFileUrl(file)));
    };
    return opener;
}

} // namespace

// Returns the opener it replaces, so a caller can put it back afterwards.
HelpOpener SetHelpOpener(HelpOpener opener)
{
    return std::exchange(CurrentHelpOpener(), std::move(opener));
}

QString HelpFilePath(const QString& named)
{
    // An empty name stays empty, since joining it to AppFolder would name the folder itself;
    // "a.chm" becomes AppFolder's "a.chm".
    if (named.isEmpty() || QFileInfo(named).isAbsolute())
        return named;
    return QDir(AppFolder).filePath(named);
}

} // namespace DocumentCommands

void RegisterDocumentCommands(CommandRouter& router, const CommandViews& views)
{
    router.SetHandler(CommandId::LanguageHelp, [views](int) {
        CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
        if (doc == nullptr || views.ActiveText() == nullptr)
            return 1;
        const LexerInfo* lexer = doc->CachedLexer();
        const QString file = DocumentCommands::HelpFilePath(lexer != nullptr ? lexer->helpFile : QString());
        const DocumentCommands::HelpOpener& open = DocumentCommands::CurrentHelpOpener();
        // The opener is tested before the call because calling an empty std::function throws; an
        // empty one ends in the message below.
        if (ReadPathDetails(file).isFile && open && open(file))
            return 1;
        ShowMessage(MessageError, "Can't open the specified help file:\n%ls", qUtf16Printable(ShownFileName(file)));
        return 1;
    });
    router.SetTarget(CommandId::SelectBraceBlock, CommandRouter::Target::DocumentView);
    router.SetHandler(CommandId::SelectBraceBlock, [views](int) {
        if (CTextEditView* view = views.ActiveText())
            view->SelectBlock();
        return 1;
    });
}
