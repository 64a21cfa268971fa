// Printing through Scintilla's page formatting.
#include "editing/print/PrintJob.h"

#include "core/document/Document.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "core/util/PathString.h"
#include "editing/print/PrintFormatStringBuilder.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

using Sci = QsciScintillaBase;

QRect ToQRect(const PrintRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Formats one page from the position; returns where the next page starts.
long FormatPage(QsciScintillaBase& printView, QPainter& painter, const PrintRect& body, long from, long to, bool draw)
{
    // The call adds one to the rectangle's right and bottom.
    return ScintillaCalls(printView).FormatRange(draw, painter, ToQRect(body), from, to);
}

bool RefusedOutputFile(const QString& path)
{
    const QString refused = WriteRefusal(path);
    if (!refused.isEmpty())
        ShowMessage(MessageError, "Cannot print into the file:\n%ls", qUtf16Printable(refused));
    return !refused.isEmpty();
}

// Before it closes, Qt's print dialog tries the named output file by opening it for writing: a FIFO there
// would hold the window for good, a device would be opened. The door's check comes first; the dialog's own
// (a folder, an existing file to replace) runs only on a name the door lets by.
void CheckOutputFileFirst(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (buttons == nullptr || fileName == nullptr
        || !QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName] {
        if (fileName->isEnabled() && RefusedOutputFile(fileName->text()))
            return;
        // Qt tries a new name by making the file and removing it again: through a link to nothing it would
        // remove the link. The name the link leads to is printed into, and the link kept.
        if (fileName->isEnabled() && !fileName->text().isEmpty()) {
            const QByteArray target = WriteTargetOf(FileNameToBytes(fileName->text()));
            if (!target.isEmpty())
                fileName->setText(FileNameFromBytes(target));
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

} // namespace

void CopyPrintLook(CTextEditView& view, QsciScintillaBase& printView)
{
    const ScintillaCalls from = view.Calls();
    const ScintillaCalls to(printView);
    for (int style = 0; style < 256; ++style) {
        to.StyleSetFont(style, from.StyleGetFont(style).constData());
        to.StyleSetSizeFractional(style, from.StyleGetSizeFractional(style));
        to.StyleSetWeight(style, from.StyleGetWeight(style));
        to.StyleSetItalic(style, from.StyleGetItalic(style));
        to.StyleSetUnderline(style, from.StyleGetUnderline(style));
        to.StyleSetFore(style, from.StyleGetFore(style));
        to.StyleSetBack(style, from.StyleGetBack(style));
        to.StyleSetEOLFilled(style, from.StyleGetEOLFilled(style));
        to.StyleSetCase(style, from.StyleGetCase(style));
        to.StyleSetVisible(style, from.StyleGetVisible(style));
    }
    to.SetWrapMode(from.WrapMode());
    to.SetWrapIndentMode(from.WrapIndentMode());
    to.SetWrapStartIndent(from.WrapStartIndent());
    to.SetWrapVisualFlags(from.WrapVisualFlags());
    to.SetWrapVisualFlagsLocation(from.WrapVisualFlagsLocation());
}

CPrintJob::CPrintJob() = default;

QPrinter& CPrintJob::SessionPrinter()
{
    static std::unique_ptr<QPrinter> printer;
    if (printer == nullptr) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The print system's handles go while the application still runs, not with the static objects.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { printer.reset(); });
    }
    return *printer;
}

bool CPrintJob::PrintDocument(CTextEditView& view, bool showDialog)
{
    PrintSettings& settings = Settings->print;
    const CDocument* doc = view.GetDocument();
    settings.printingPath = doc != nullptr ? doc->GetPathName() : QString();
    m_pageCount = 0;
    m_pagesDrawn = 0;

    const sptr_t anchor = view.GetAnchor();
    const sptr_t caret = view.GetCaret();
    const bool hasSelection = anchor != caret;
    QPrinter& printer = SessionPrinter();
    if (hasSelection)
        printer.setPrintRange(QPrinter::Selection);
    else if (printer.printRange() == QPrinter::Selection)
        printer.setPrintRange(QPrinter::AllPages);
    if (showDialog) {
        // The view can close while the dialog is open (a split remade, the document closed by a command that
        // reaches the window meanwhile): the dialog belongs to the window, and nothing is printed then.
        const QPointer<CTextEditView> alive(&view);
        QPrintDialog dialog(&printer, view.window());
        dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
        CheckOutputFileFirst(dialog);
        if (dialog.exec() != QDialog::Accepted || alive == nullptr)
            return false;
    }

    // Printed into a file, the file is written in place: a FIFO would hold the window, a device take the
    // pages. Only a regular file or a new name is printed into.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && RefusedOutputFile(printer.outputFileName()))
        return false;

    const long length = view.GetLength();
    long start = 0;
    long end = length;
    if (printer.printRange() == QPrinter::Selection) {
        start = std::clamp(std::min(anchor, caret), 0L, length);
        end = std::clamp(std::max(anchor, caret), 0L, length);
        // Scintilla prints whole lines: a selection that ends at a line start does not take that line.
        const sptr_t endLine = view.LineFromPosition(end);
        if (end > start && endLine > view.LineFromPosition(start) && view.PositionFromLine(endLine) == end)
            end = view.LineEndPosition(endLine - 1);
    }
    const bool pageRange = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int fromPage = pageRange ? printer.fromPage() : 1;
    const int toPage = pageRange ? std::max(printer.toPage(), fromPage) : 0;

    // The printing view shares the document (and so its styling) and carries the print options.
    QsciScintillaBase printView;
    const ScintillaCalls print(printView);
    print.SetDocPointer(view.Calls().DocPointer());
    CopyPrintLook(view, printView);
    print.SetPrintColourMode(settings.colorMode);
    for (int margin = 0; margin < 5; ++margin)
        print.SetMarginWidthN(margin, 0);
    if (settings.printLineNo) {
        print.SetMarginTypeN(0, Sci::SC_MARGIN_NUMBER);
        print.SetMarginWidthN(0, 1);
    }
    const int wrapSymPos = Settings->textView.wrapSymPos;
    if (!settings.printLineWrap)
        print.SetWrapVisualFlags(0);
    else if (wrapSymPos == 0)
        print.SetWrapVisualFlags(1);

    printer.setDocName(PathGetFileName(settings.printingPath));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    const int dpi = printer.resolution();
    const QRect full = printer.pageLayout().fullRectPixels(dpi);
    const QRect paint = printer.pageLayout().paintRectPixels(dpi);
    const PrintDevice device{dpi, dpi, full.width(), full.height(), paint.left() - full.left(), paint.top() - full.top(),
                             paint.width(), paint.height()};
    const PrintMarginSettings margins{settings.marginLeft, settings.marginTop, settings.marginRight,
                                      settings.marginBottom, QLocale::system().measurementSystem() == QLocale::MetricSystem};
    m_headerFont = QFont(QStringLiteral("sans-serif"));
    m_headerFont.setPointSizeF(9);
    m_footerFont = QFont(QStringLiteral("sans-serif"));
    m_footerFont.setPointSizeF(8);
    m_headerLine = QFontMetrics(m_headerFont, &printer).lineSpacing();
    m_footerLine = QFontMetrics(m_footerFont, &printer).lineSpacing();
    m_layout = ComputePrintLayout(device, margins, m_headerLine, m_footerLine, !settings.header.isEmpty(),
                                  !settings.footer.isEmpty());

    // "%P" counts every page of the range, with the print options applied.
    for (long position = start; position < end;) {
        const long next = FormatPage(printView, painter, m_layout.body, position, end, false);
        if (next <= position)
            break;
        ++m_pageCount;
        position = next;
    }
    print.FormatRangeDone();

    int page = 1;
    for (long position = start; position < end; ++page) {
        const bool draw = !pageRange || (page >= fromPage && page <= toPage);
        if (draw) {
            if (m_pagesDrawn > 0)
                printer.newPage();
            if (!settings.header.isEmpty() && settings.printHeader)
                DrawHeaderFooter(painter, settings, true, page);
        }
        const long next = FormatPage(printView, painter, m_layout.body, position, end, draw);
        if (draw) {
            ++m_pagesDrawn;
            if (next > position && !settings.footer.isEmpty() && settings.printFooter)
                DrawHeaderFooter(painter, settings, false, page);
        }
        if (next <= position || (pageRange && page >= toPage))
            break;
        position = next;
    }
    print.FormatRangeDone();
    painter.end();
    return m_pagesDrawn > 0;
}

void CPrintJob::DrawHeaderFooter(QPainter& painter, const PrintSettings& settings, bool header, int page)
{
    CPrintFormatStringBuilder builder(settings.printingPath, m_pageCount);
    const HeaderFooterText text = builder.Format(header ? settings.header : settings.footer, page);
    const QRect rect = ToQRect(header ? m_layout.header : m_layout.footer);
    painter.save();
    painter.setFont(header ? m_headerFont : m_footerFont);
    painter.setPen(Qt::black);
    painter.setClipRect(rect);
    const std::pair<const QString*, Qt::Alignment> parts[] = {
        {&text.left, Qt::AlignLeft}, {&text.centre, Qt::AlignHCenter}, {&text.right, Qt::AlignRight},
        {&text.trailing, Qt::AlignHCenter}};
    for (const auto& [part, align] : parts) {
        if (!part->isEmpty())
            painter.drawText(rect, static_cast<int>(align | Qt::AlignTop), *part);
    }
    painter.setClipping(false);
    if (settings.drawLine) {
        // A hairline would vanish at printer resolution: about a hundredth of an inch.
        painter.setPen(QPen(QColor(100, 100, 100), std::max(1, painter.device()->logicalDpiY() / 100)));
        const int y = header ? m_layout.headerRuleY : m_layout.footerRuleY;
        painter.drawLine(m_layout.body.left, y, m_layout.body.right, y);
    }
    painter.restore();
}
