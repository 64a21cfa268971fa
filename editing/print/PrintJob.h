// One print job of a text view's document: margins, header and footer lines, colour mode, line numbers
// and wrap symbols. It prints from an off-screen view that shares the document, so the view on screen
// keeps its margins and symbols.
#pragma once

#include "editing/print/PrintLayout.h"

#include <QFont>

class CTextEditView;
class QPainter;
class QPrinter;
class QsciScintillaBase;
struct PrintSettings;

class CPrintJob {
public:
    CPrintJob();

    // With showDialog false the session printer is used as it is set up. False when nothing was printed.
    bool PrintDocument(CTextEditView& view, bool showDialog);
    // The count of the last job's pages ("%P") and how many it drew.
    int PageCount() const { return m_pageCount; }
    int PagesDrawn() const { return m_pagesDrawn; }

    // The printer the print dialog set up, kept for the rest of the run.
    static QPrinter& SessionPrinter();

private:
    void DrawHeaderFooter(QPainter& painter, const PrintSettings& settings, bool header, int page);

    PrintLayout m_layout;
    QFont m_headerFont;
    QFont m_footerFont;
    int m_headerLine = 0;
    int m_footerLine = 0;
    int m_pageCount = 0;
    int m_pagesDrawn = 0;
};

// Copies the look of every style and the wrapping of one view to another.
void CopyPrintLook(CTextEditView& from, QsciScintillaBase& to);
