// Count and Mark from the document's bytes: one read of the range, a fast scan, and the marks set in one
// call on the UI thread.
#include "editing/find/TextFinder.h"

#include "core/document/Document.h"
#include "core/search/FindOptions.h"
#include "core/textview/TextEditView.h"
#include "editing/find/DocumentScanner.h"
#include "editing/find/FindProgress.h"
#include "editing/find/MarkScanParts.h"
#include "platform/UiThread.h"

namespace {

using Sci = QsciScintillaBase;

// The bytes the scan reads: the view's own buffer on the UI thread, a copy on a worker.
struct DocumentBytes {
    bool usable = false;
    QByteArray copy;
    const char* data = nullptr;
    sptr_t length = 0;
    DocumentScanner::ByteClasses classes{};
};

} // namespace

int CTextFinder::CountOrMarkInBytes(int operation, int marker, sptr_t start, sptr_t end)
{
    const bool onUi = Platform::IsUiThread();
    DocumentBytes bytes = Platform::CallOnUi(m_liveView, [onUi](CTextEditView& view) {
        DocumentBytes read;
        // A text broken for reading is searched match by match: its added line feeds make no match.
        const CDocument* doc = view.GetDocument();
        if (view.Calls().CodePage() != Sci::SC_CP_UTF8 || (doc != nullptr && doc->IsBrokenForReading()))
            return read;
        read.classes = DocumentScanner::ClassesFrom(view.Calls().WordChars(), view.Calls().WhitespaceChars());
        read.length = view.Calls().Length();
        const char* text = view.Calls().CharacterPointer();
        if (text == nullptr)
            return read;
        if (onUi)
            read.data = text;
        else
            read.copy = QByteArray(text, static_cast<qsizetype>(read.length));
        read.usable = true;
        return read;
    });
    if (!bytes.usable)
        return -1;
    if (!bytes.copy.isNull())
        bytes.data = bytes.copy.constData();
    const bool marking = operation == OpMark;
    // Under a progress the range is scanned in the slices of lines the view's search would take; without
    // one Mark cuts it into parts of its own.
    std::vector<sptr_t> cuts;
    if (Slicing(start, end)) {
        const sptr_t lineCount = m_view->Calls().LineCount();
        for (sptr_t line = LineOf(start) + m_sliceLines; line < lineCount; line += m_sliceLines) {
            const sptr_t at = LineStart(line);
            if (at >= end)
                break;
            cuts.push_back(at);
        }
        cuts.push_back(end);
    } else {
        cuts = marking ? MarkScanParts::Cuts(bytes.data, start, end, MarkScanParts::MaxParts()) : std::vector<sptr_t>{end};
    }
    // Mark scans as many slices at once as it has threads; the progress moves after each group.
    const std::size_t group = marking ? std::min(cuts.size(), static_cast<std::size_t>(MarkScanParts::MaxParts())) : 1;
    DocumentScanner scanner;
    MarkScanParts parts;
    if (!(marking ? parts.Prepare(*m_options, bytes.classes, static_cast<int>(group)) : scanner.Prepare(*m_options, bytes.classes)))
        return -1;
    // Counting keeps the matches' starts; marking keeps the lines that hold them.
    std::vector<std::ptrdiff_t> found;
    sptr_t line = 0;
    // Marking takes a line at most once: room for every line of the range up front, so that the list never
    // moves and frees no large block, which would make the allocator merge the small blocks the markers
    // are about to reuse.
    if (marking) {
        line = LineOf(start);
        found.reserve(static_cast<std::size_t>(LineOf(end) - line + 1));
    }
    sptr_t from = start;
    for (std::size_t first = 0; first < cuts.size(); first += group) {
        const std::vector<sptr_t> slices(cuts.begin() + static_cast<std::ptrdiff_t>(first),
                                         cuts.begin() + static_cast<std::ptrdiff_t>(std::min(first + group, cuts.size())));
        const sptr_t cut = slices.back();
        const bool scanned = marking ? parts.Scan(bytes.data, bytes.length, from, slices, line, found)
                                     : scanner.Scan(bytes.data, bytes.length, from, cut, false, found);
        if (!scanned)
            return -1;
        from = cut;
        if (m_progress) {
            m_progress->SetPos(end > start ? static_cast<int>((cut - start) * 100 / (end - start)) : 100);
            if (m_progress->IsCancelled())
                break;
        }
    }
    if (operation == OpMark) {
        Platform::CallOnUi(m_liveView, [&found, marker](CTextEditView& view) {
            view.setUpdatesEnabled(false);
            view.AddMarkers(found, marker);
            view.setUpdatesEnabled(true);
        });
    }
    return static_cast<int>(found.size());
}
