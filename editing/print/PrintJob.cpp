// Printing through Scintilla's page formatting.
#include "editing/print/PrintJob.h"

#include "core/document/Document.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/PathString.h"
#include "editing/print/PrintFormatStringBuilder.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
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
    return printView.SendScintilla(Sci::SCI_FORMATRANGE, draw ? 1UL : 0UL, &painter, ToQRect(body), from, to);
}

} // namespace

void CopyPrintLook(CTextEditView& from, QsciScintillaBase& to)
{
    for (unsigned long style = 0; style < 256; ++style) {
        const auto get = [&from, style](unsigned message) { return from.SendEditor(message, style); };
        const sptr_t fontLength = from.SendEditor(Sci::SCI_STYLEGETFONT, style, static_cast<sptr_t>(0));
        QByteArray font(std::max<sptr_t>(fontLength, 0) + 1, '\0');
        from.SendEditor(Sci::SCI_STYLEGETFONT, style, font.data());
        to.SendScintilla(Sci::SCI_STYLESETFONT, style, font.constData());
        to.SendScintilla(Sci::SCI_STYLESETSIZEFRACTIONAL, style, get(Sci::SCI_STYLEGETSIZEFRACTIONAL));
        to.SendScintilla(Sci::SCI_STYLESETWEIGHT, style, get(Sci::SCI_STYLEGETWEIGHT));
        to.SendScintilla(Sci::SCI_STYLESETITALIC, style, get(Sci::SCI_STYLEGETITALIC));
        to.SendScintilla(Sci::SCI_STYLESETUNDERLINE, style, get(Sci::SCI_STYLEGETUNDERLINE));
        to.SendScintilla(Sci::SCI_STYLESETFORE, style, get(Sci::SCI_STYLEGETFORE));
        to.SendScintilla(Sci::SCI_STYLESETBACK, style, get(Sci::SCI_STYLEGETBACK));
        to.SendScintilla(Sci::SCI_STYLESETEOLFILLED, style, get(Sci::SCI_STYLEGETEOLFILLED));
        to.SendScintilla(Sci::SCI_STYLESETCASE, style, get(Sci::SCI_STYLEGETCASE));
        to.SendScintilla(Sci::SCI_STYLESETVISIBLE, style, get(Sci::SCI_STYLEGETVISIBLE));
    }
    to.SendScintilla(Sci::SCI_SETWRAPMODE, static_cast<unsigned long>(from.SendEditor(Sci::SCI_GETWRAPMODE)));
    to.SendScintilla(Sci::SCI_SETWRAPINDENTMODE, static_cast<unsigned long>(from.SendEditor(Sci::SCI_GETWRAPINDENTMODE)));
    to.SendScintilla(Sci::SCI_SETWRAPSTARTINDENT, static_cast<unsigned long>(from.SendEditor(Sci::SCI_GETWRAPSTARTINDENT)));
    to.SendScintilla(Sci::SCI_SETWRAPVISUALFLAGS, static_cast<unsigned long>(from.SendEditor(Sci::SCI_GETWRAPVISUALFLAGS)));
    to.SendScintilla(Sci::SCI_SETWRAPVISUALFLAGSLOCATION,
                     static_cast<unsigned long>(from.SendEditor(Sci::SCI_GETWRAPVISUALFLAGSLOCATION)));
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
    static PrintSettings defaults;
    PrintSettings& settings = Settings != nullptr ? Settings->print : defaults;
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
        QPrintDialog dialog(&printer, &view);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }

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
    printView.SendScintilla(Sci::SCI_SETDOCPOINTER, 0UL, view.SendEditor(Sci::SCI_GETDOCPOINTER));
    CopyPrintLook(view, printView);
    printView.SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, static_cast<unsigned long>(settings.colorMode));
    for (unsigned long margin = 0; margin < 5; ++margin)
        printView.SendScintilla(Sci::SCI_SETMARGINWIDTHN, margin, 0L);
    if (settings.printLineNo) {
        printView.SendScintilla(Sci::SCI_SETMARGINTYPEN, 0UL, static_cast<long>(Sci::SC_MARGIN_NUMBER));
        printView.SendScintilla(Sci::SCI_SETMARGINWIDTHN, 0UL, 1L);
    }
    const int wrapSymPos = Settings != nullptr ? Settings->textView.wrapSymPos : 1;
    if (!settings.printLineWrap)
        printView.SendScintilla(Sci::SCI_SETWRAPVISUALFLAGS, 0UL);
    else if (wrapSymPos == 0)
        printView.SendScintilla(Sci::SCI_SETWRAPVISUALFLAGS, 1UL);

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
    printView.SendScintilla(Sci::SCI_FORMATRANGE, 0UL, 0L);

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
    printView.SendScintilla(Sci::SCI_FORMATRANGE, 0UL, 0L);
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
