// File commands of the main window.
#include "frame/commands/FileCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/util/FilePermissionText.h"
#include "core/util/Log.h"
#include "core/util/WindowHelpers.h"
#include "editing/hex/HexEditView.h"
#include "frame/commands/CommandRouter.h"
#include "frame/documents/DocumentManager.h"
#include "frame/navigation/HeaderSource.h"
#include "frame/splitview/SplitView.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/PathStatus.h"
#include "platform/ShowInFileManager.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace CommandId;

// Carries out the commands on the active document's file: showing its folder, copying its path,
// summarising it, lifting its read-only state and opening its header or source. The commands that
// need a saved file get the document from this function, which gives null without a callback,
// without a document or for an untitled one. Handlers keep their own copy of the views but refer
// to the document manager, which has to outlive them. Lifting the read-only state goes from the
// file's permissions to the document's mark and then to the hex view.
CDocument* TitledDocument(const CommandViews& views)
{
    CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
    return doc != nullptr && !doc->IsUntitled() ? doc : nullptr;
}

// What the desktop's properties sheet would show, in our own words.
QString FileSummaryText(const QString& path)
{
    const PathDetails details = ReadPathDetails(path);
    if (!details.exists)
        return QStringLiteral("%1\n\nThe file no longer exists.").arg(ShownFileName(path));
    const QLocale locale;
    // One arg() call with all the texts fills the places in a single pass, so a file name that
    // itself contains "%2" is shown as it is. A dash stands in when no valid creation time was
    // read.
    return QStringLiteral("%1\n\nType: %2\nSize: %3 bytes\nModified: %4\nCreated: %5\nOwner: %6\nPermissions: %7")
        .arg(ShownFileName(path), QMimeDatabase().mimeTypeForFile(path).comment(), locale.toString(details.size),
             locale.toString(details.modified, QLocale::LongFormat),
             details.born.isValid() ? locale.toString(details.born, QLocale::LongFormat) : QStringLiteral("-"),
             details.owner, PermissionText(details.permissions));
}

int OpenHeaderOrSource(const CommandViews& views, DocumentManager& docs)
{
    CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
    if (doc == nullptr)
        return 1;
    const RelatedFile related = FindHeaderOrSource(doc->GetPathName());
    // An empty path means that nothing was found; the kind still tells which side the search
    // started from and so picks the message.
    if (related.path.isEmpty()) {
        ShowMessageA(MessageInformation, "%s",
                     related.kind == RelatedFile::FromSource   ? "No related header file found!"
                     : related.kind == RelatedFile::FromHeader ? "No related source file found!"
                                                               : "No related header or source file found!");
        return 1;
    }
    OpenFileRequest request;
    request.path = related.path;
    request.mode = OpenDecide;
    return docs.OpenFile(request);
}

} // namespace

// A hex view holds its file open read-only: it opens it again for writing, at the same place.
void ReopenHexViewWritable(CDocument& doc)
{
    CSplitView* split = doc.IsHexMode() ? CSplitView::Of(&doc, 0) : nullptr;
    CHexEditView* hex = split != nullptr ? split->FindHexView() : nullptr;
    // A view that is already writable, or that holds changes, is left as it is.
    if (hex == nullptr || !hex->IsReadOnly() || hex->GetModifiedStatus())
        return;
    // Both positions are read before the file is opened again, and put back only when that
    // succeeds.
    const quint64 cursor = hex->GetCursorPos();
    const quint64 top = hex->TopRow();
    // False asks for write access. The error text is fetched before the second OpenFile, which
    // could replace it.
    if (!hex->OpenFile(doc.GetPathName(), false)) {
        // The view is opened again before the box: the document can close while the box is open.
        const QString reason = ShownFileName(doc.GetPathName()) + QStringLiteral(": ") + hex->GetLastErrorText();
        hex->OpenFile(doc.GetPathName(), true);
        doc.SetReadOnly(true);
        ShowMessageText(MessageError, reason);
        return;
    }
    // The top row becomes a byte offset: row 10 at 16 bytes a row gives 160.
    hex->ScrollToOffset(top * static_cast<quint64>(hex->GetLogicalWidth()));
    // The file may have become shorter by the time it is opened again: a cursor at 500 in a file
    // of 300 bytes goes to 300.
    hex->SetCursorPos(std::min(cursor, hex->GetFileLength()));
}

// Works on the file first: a failure there shows a message and returns before the document's mark
// is touched. An untitled document has no file to check and goes straight to the mark.
bool MakeDocumentWritable(CDocument& doc)
{
    if (!doc.IsUntitled()) {
        const QString path = doc.GetPathName();
        // Kept in a local because constData() points into it for all three system calls below.
        const QByteArray bytes = FileNameToBytes(path);
        struct stat info {};
        if (::stat(bytes.constData(), &info) != 0) {
            ShowMessage(MessageError, "Cannot make \"%ls\" writable: the file does not exist.", qUtf16Printable(ShownFileName(path)));
            return false;
        }
        // chmod runs only when the owner's write bit is missing. The mask drops the file type and
        // keeps the other mode bits: 0100444 becomes 0444, and with the write bit 0644.
        if ((info.st_mode & S_IWUSR) == 0 && ::chmod(bytes.constData(), (info.st_mode & 07777) | S_IWUSR) != 0) {
            ShowMessage(MessageError, "Cannot make \"%ls\" writable:\n%ls", qUtf16Printable(ShownFileName(path)),
                        qUtf16Printable(QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        // The folder, the file system or another owner can still refuse writes.
        if (::access(bytes.constData(), W_OK) != 0) {
            ShowMessage(MessageError, "\"%ls\" is still not writable.", qUtf16Printable(ShownFileName(path)));
            return false;
        }
    }
    // Cleared before the hex view is opened again: when that fails, the view's function sets the
    // mark again, and the reverse order would wipe it out.
    doc.SetReadOnly(false);
    ReopenHexViewWritable(doc);
    return true;
}

void RegisterFileCommands(CommandRouter& router, const CommandViews& views, DocumentManager& docs)
{
    const auto on = [&router](int id, std::function<int()> handler) {
        router.SetHandler(id, [handler = std::move(handler)](int) { return handler(); });
    };
    on(OpenContainingFolder, [views] {
        const CDocument* doc = TitledDocument(views);
        if (doc == nullptr)
            return 1;
        const QString folder = QFileInfo(doc->GetPathName()).absolutePath();
        // The callback holds its own copy of the folder, so it needs neither the document nor this
        // handler's locals when it is called.
        ShowInFileManager(doc->GetPathName(), [folder](FileShownBy how) {
            if (how == FileShownBy::Nothing)
                ShowMessage(MessageError, "Cannot open the folder \"%ls\".", qUtf16Printable(ShownFileName(folder)));
        });
        return 1;
    });
    // The lambdas capture nothing and so convert to plain function pointers; a further copy
    // command takes just one more row.
    const std::pair<int, QString (*)(const CDocument&)> copies[] = {
        {CopyFullPath, [](const CDocument& doc) { return doc.GetPathName(); }},
        {CopyFileName, [](const CDocument& doc) { return doc.GetFileName(); }},
        {CopyFileDirectory, [](const CDocument& doc) { return QFileInfo(doc.GetPathName()).absolutePath(); }},
    };
    for (const auto& [id, text] : copies) {
        // The pointer is copied into the handler, since the table ends with this function.
        on(id, [views, text = text] {
            if (const CDocument* doc = TitledDocument(views))
                CopyTextToClipboard(text(*doc));
            return 1;
        });
    }
    on(FileSummary, [views] {
        if (const CDocument* doc = TitledDocument(views))
            ShowMessageText(MessageInformation, FileSummaryText(doc->GetPathName()));
        else
            ShowMessage(MessageInformation, "The file has not been saved yet!");
        return 1;
    });
    on(RemoveReadOnly, [views] {
        CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
        // The result is not needed, as failures are reported inside. Untitled documents are let
        // through here, unlike in the path commands.
        if (doc != nullptr && doc->IsReadOnly())
            MakeDocumentWritable(*doc);
        return 1;
    });
    on(OpenHeaderSourceFile, [views, &docs] { return OpenHeaderOrSource(views, docs); });
    on(OpenAllRecentFiles, [&docs] {
        docs.OpenAllRecentFiles();
        return 1;
    });
    on(EmptyRecentFileList, [&docs] {
        docs.RecentFiles().Clear();
        return 1;
    });
}
