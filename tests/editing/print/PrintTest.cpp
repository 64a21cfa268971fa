// Printing: the header and footer patterns, the page arithmetic, and real jobs printed to PDF files.
#include "editing/print/PrintFormatStringBuilder.h"
#include "editing/print/PrintJob.h"
#include "editing/print/PrintLayout.h"

#include "core/settings/AppSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Sci = QsciScintillaBase;

// Tests printing from the text patterns up to finished files. The pattern builder and the layout
// arithmetic are checked as plain functions with tables of expected values. The fixture then runs
// whole jobs on an editor view, sends them through the one session printer to a PDF in a temporary
// folder, and turns that PDF back into text to see what was drawn. Since the session printer
// outlives a job, its output name and page range must be set before each test. The last tests
// drive the print dialog itself, with reactions that are set up before the call that opens it.
TEST(PrintFormatStringBuilder, Placeholders)
{
    struct Case { const char* pattern; int page; const char* left; const char* centre; const char* right; const char* trailing; };
    // %L, %C and %R act on the text before them: what has gathered since the last one goes to the
    // left, centre or right, and the rest ends up in trailing. So "a%Cb" centres "a" and leaves
    // "b", and in "%L%Cx%Ry" left and centre get nothing while "x" goes right. "100%% %x%" gives
    // "100% %": the doubled sign becomes one, the unknown %x vanishes, and a lone sign at the end
    // stays.
    const Case cases[] = {
        {"%f", 1, "", "", "", "notes.txt"},
        {"%d", 1, "", "", "", "/home/u/"},
        {"Page %p of %P", 2, "", "", "", "Page 2 of 3"},
        {"%f%L%p%R", 3, "notes.txt", "", "3", ""},
        {"a%Cb", 1, "", "a", "", "b"},
        {"%L%Cx%Ry", 1, "", "", "x", "y"},
        {"100%% %x%", 1, "", "", "", "100% %"},
        {"%(p)$(p)&{p}", 1, "", "", "", ""},
        {"", 1, "", "", "", ""},
    };
    // The total of 3 is fixed when the builder is made, while the page number is given with each
    // call, so one builder serves a whole job.
    CPrintFormatStringBuilder builder(QStringLiteral("/home/u/notes.txt"), 3);
    for (const Case& c : cases) {
        const HeaderFooterText text = builder.Format(QString::fromUtf8(c.pattern), c.page);
        EXPECT_EQ(text.left, QString::fromUtf8(c.left)) << c.pattern;
        EXPECT_EQ(text.centre, QString::fromUtf8(c.centre)) << c.pattern;
        EXPECT_EQ(text.right, QString::fromUtf8(c.right)) << c.pattern;
        EXPECT_EQ(text.trailing, QString::fromUtf8(c.trailing)) << c.pattern;
    }
}

TEST(PrintFormatStringBuilder, FileDatesOfAnExistingFileOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    TestSupport::WriteFile(path, "x");
    // Read back from the file rather than taken from the clock, so the expected text can't differ
    // by a minute.
    const QDateTime written = QFileInfo(path).lastModified().toLocalTime();
    const QLocale locale = QLocale::system();
    EXPECT_EQ(CPrintFormatStringBuilder(path, 1).Format(QStringLiteral("%D|%T"), 1).trailing,
              locale.toString(written.date(), QLocale::ShortFormat) + QLatin1Char('|') +
                  locale.toString(written.time(), QLocale::ShortFormat));
    // A path with no file behind it gives empty dates, not an invented one. %c, in the next check,
    // gives text even without a path.
    EXPECT_EQ(CPrintFormatStringBuilder(dir.filePath(QStringLiteral("gone.txt")), 1).Format(QStringLiteral("%D%T"), 1).trailing,
              QString());
    EXPECT_FALSE(CPrintFormatStringBuilder(QString(), 1).Format(QStringLiteral("%c"), 1).trailing.isEmpty());
}

TEST(PrintLayout, MarginsAndHeaderSpace)
{
    // 600 dpi; the printable area starts 100 and 120 units in; the right and bottom edges are 150 and 180.
    const PrintDevice device{600, 600, 5100, 6600, 100, 120, 4850, 6300};
    struct Case { PrintMarginSettings margins; bool header; bool footer; PrintRect body; };
    // Metric margins are millimetres: 10 * 600 / 25.4 = 236 units from the paper edge, so 236 -
    // 100 = 136 within the printable area. Otherwise 10 means 600 units, one inch, and the left
    // edge is 500. A margin narrower than the unprintable border, such as 1 mm or 24 units against
    // 100, ends at the edge of the printable area. A header takes one and a half times its line
    // height from the body, 90 for 60, and a footer 75 for 50.
    const Case cases[] = {
        {{10, 10, 10, 10, true}, true, true, {136, 116 + 90, 4764, 6244 - 75}},
        {{10, 10, 10, 10, false}, false, false, {500, 480, 4400, 5880}},
        {{1, 1, 1, 1, true}, false, false, {0, 0, 4850, 6300}},
        {{0, 0, 0, 0, true}, false, false, {0, 0, 4850, 6300}},
        {{0, 50, 0, 0, true}, false, true, {0, 1061, 4850, 6300 - 75}},
    };
    for (const Case& c : cases) {
        const PrintLayout layout = ComputePrintLayout(device, c.margins, 60, 50, c.header, c.footer);
        EXPECT_EQ(layout.body, c.body) << c.margins.left << "," << c.margins.top << " metric " << c.margins.metric;
        // The page rectangle depends on neither margins nor header. Its right and bottom are the
        // last units inside the area, so they are one less than 4850 and 6300.
        EXPECT_EQ(layout.page, (PrintRect{0, 0, 4849, 6299}));
    }
    const PrintLayout layout = ComputePrintLayout(device, {10, 10, 10, 10, true}, 60, 50, true, true);
    EXPECT_EQ(layout.header, (PrintRect{136, 116, 4764, 176}));
    EXPECT_EQ(layout.footer, (PrintRect{136, 6194, 4764, 6244}));
    // Each rule lies in the middle of the gap between text and body. The header ends at 176 and
    // the body starts at 206, which gives 191; the body ends at 6169 and the footer starts at
    // 6194, which gives 6181 after rounding down.
    EXPECT_EQ(layout.headerRuleY, 191);
    EXPECT_EQ(layout.footerRuleY, 6181);
}

class PrintToPdf : public ViewOnDocument {
protected:
    // The path is only a name for the view's document; the header and footer checks look for its
    // last part.
    PrintToPdf() : ViewOnDocument(QStringLiteral("/home/u/notes.txt")) {}
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        settings.print.printLineNo = true;
        QString text;
        for (int line = 1; line <= 300; ++line)
            text += QStringLiteral("text of line %1\n").arg(QString(3, QChar(static_cast<char16_t>(u'a' + line % 26))));
        view.SetText(text);
        // Every job uses this same printer, so the range that one test sets would still hold in
        // the next. Range and page numbers are therefore put back here.
        QPrinter& printer = CPrintJob::SessionPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    // The PDF's text, page by page.
    QStringList PdfPages()
    {
        QProcess process;
        // The layout option keeps a line number on the same row as its text, which the expressions
        // in the tests rely on. The final dash sends the result to standard output.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(60000)) << "pdftotext (poppler-utils) must be installed";
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page. It is dropped, or the number of pages would be one too high.
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    AppSettings settings;
    // Refers to the settings above it, so it must be declared after them; it is then also
    // destroyed first. In the same way pdfPath needs dir to exist already.
    SettingsScope settingsScope{settings};
    QTemporaryDir dir;
    QString pdfPath = dir.filePath(QStringLiteral("out.pdf"));
};

TEST_F(PrintToPdf, EveryPageHasHeaderFooterAndLineNumbers)
{
    // Printing works on the user's own view, so the line number margin and the wrap flags are
    // noted here and must be the same after the job.
    const auto marginWidth = [this] { return view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 0); };
    const sptr_t lineMarginBefore = marginWidth();
    const sptr_t wrapFlagsBefore = view.SendEditor(Sci::SCI_GETWRAPVISUALFLAGS);
    CPrintJob job;
    ASSERT_TRUE(job.PrintDocument(view, false));
    const QStringList pages = PdfPages();
    ASSERT_GE(job.PageCount(), 3);
    EXPECT_EQ(pages.size(), job.PageCount());
    EXPECT_EQ(job.PagesDrawn(), job.PageCount());
    for (int page = 1; page <= static_cast<int>(pages.size()); ++page) {
        const QString& text = pages[page - 1];
        EXPECT_TRUE(text.contains(QStringLiteral("notes.txt"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(job.PageCount()))) << page;
    }
    // The word boundary makes the number stand alone: 1 must come directly before its text, and
    // the end of 11 or 21 doesn't count.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\b1\\s+text of line bbb"))));
    EXPECT_TRUE(pages.last().contains(QRegularExpression(QStringLiteral("\\b300\\s+text of line ooo"))));
    EXPECT_EQ(marginWidth(), lineMarginBefore);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETWRAPVISUALFLAGS), wrapFlagsBefore);
}

TEST_F(PrintToPdf, PageRangeAndSelection)
{
    CPrintJob whole;
    ASSERT_TRUE(whole.PrintDocument(view, false));
    const int total = whole.PageCount();
    // With at least four pages, a range of 2 to 3 leaves out something at both ends.
    ASSERT_GE(total, 4);

    QPrinter& printer = CPrintJob::SessionPrinter();
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    CPrintJob range;
    ASSERT_TRUE(range.PrintDocument(view, false));
    EXPECT_EQ(range.PagesDrawn(), 2);
    // PageCount() stays the size of the whole document and only PagesDrawn() follows the range, so
    // that the footer can still say "Page 2 of" the full total.
    EXPECT_EQ(range.PageCount(), total);
    const QStringList pages = PdfPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 2 of %1").arg(total)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 3 of %1").arg(total)));

    view.SetSel(view.PositionFromLine(9), view.PositionFromLine(12));
    CPrintJob selection;
    ASSERT_TRUE(selection.PrintDocument(view, false));
    // The printer still has its range of pages 2 to 3. The selection is paged by itself from 1,
    // and its only page must be printed all the same.
    EXPECT_EQ(selection.PageCount(), 1);
    const QString text = PdfPages().join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("text of line kkk")));
    EXPECT_TRUE(text.contains(QStringLiteral("text of line mmm")));
    EXPECT_FALSE(text.contains(QStringLiteral("text of line nnn")));
    EXPECT_FALSE(text.contains(QStringLiteral("text of line jjj")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
}

TEST_F(PrintToPdf, EmptyHeaderPatternAndSwitchedOffParts)
{
    // The fixture's settings are changed before the job starts, because PrintDocument() gets no
    // settings of its own.
    settings.print.header.clear();
    settings.print.printFooter = false;
    settings.print.printLineNo = false;
    CPrintJob job;
    ASSERT_TRUE(job.PrintDocument(view, false));
    const QString first = PdfPages().value(0);
    EXPECT_FALSE(first.contains(QStringLiteral("notes.txt")));
    EXPECT_FALSE(first.contains(QStringLiteral("Page 1")));
    EXPECT_FALSE(first.contains(QRegularExpression(QStringLiteral("\\b1\\s+text of line bbb"))));
    // Shows that a page was really printed. On an empty text the three checks for missing parts
    // would pass as well.
    EXPECT_TRUE(first.contains(QStringLiteral("text of line bbb")));
}

} // namespace

// Printed into a file that is a FIFO, socket, device, folder or a link to one, as the session's printer or
// named in the print dialog: refused with a box that says what it is, nothing waits on the FIFO, and the node
// stays as it was. The dialog refuses Print before Qt's own check opens the file, and stays for another name.
// Through the dialog onto a link to nothing: the pages go where the link leads and the link stays (Qt tries a
// new name by making and removing it, which took the link away).
TEST_F(PrintToPdf, ALinkToNothingIsKeptAndThePagesGoWhereItLeads)
{
    const auto dialog = [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); };
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    // The target is a relative name, so it leads to made.pdf in the link's own folder, where no
    // file exists yet.
    ASSERT_EQ(::symlink("made.pdf", QFile::encodeName(link).constData()), 0);
    CPrintJob::SessionPrinter().setOutputFileName(link);
    // Has to be arranged before PrintDocument(), which doesn't return while its modal dialog is
    // open. The click comes once the dialog is the active modal widget.
    UiWait::When([&dialog] { return dialog() != nullptr; },
                 [&dialog] { dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    CPrintJob job;
    EXPECT_TRUE(job.PrintDocument(view, true));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(TestSupport::ReadFile(dir.filePath(QStringLiteral("made.pdf"))).startsWith("%PDF"));
}

TEST_F(PrintToPdf, AFileThatIsNotARegularFileIsRefused)
{
    const auto dialog = [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); };
    for (const bool throughTheDialog : {false, true}) {
        // Each round makes its nodes in a folder of its own, so the names of the second can't
        // clash with those of the first.
        for (const TestSupport::SpecialNode& node :
             TestSupport::MakeSpecialNodes(dir.filePath(throughTheDialog ? QStringLiteral("dialog") : QStringLiteral("nodes")))) {
            SCOPED_TRACE(node.kind.toStdString() + (throughTheDialog ? " through the dialog" : ""));
            CPrintJob::SessionPrinter().setOutputFileName(node.path);
            // Taken before the job, to be compared with the node afterwards; a node that was
            // removed and made again would show here.
            const QString before = TestSupport::NodeIdentity(node.path);
            TestSupport::FifoWatch fifo(node.path);
            const TestSupport::MessageCapture boxes;
            bool qtAsked = false;
            bool stayed = false;
            bool closed = false;
            // Tells that the inner watcher has run. Without the dialog there is no watcher, so it
            // starts out true and the wait at the end passes at once.
            bool watched = !throughTheDialog;
            if (throughTheDialog) {
                UiWait::When([&dialog] { return dialog() != nullptr; }, [&] {
                    // Qt's own boxes about the file (which it opens to try it) are counted and closed.
                    const auto qtBox = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
                    // Set up before the click, since a box opened by the click would hold up the
                    // code after it. The condition also gives way to closed, so the watcher
                    // finishes when no box ever comes.
                    UiWait::When([qtBox, &closed] { return qtBox() != nullptr || closed; }, [qtBox, &qtAsked, &watched] {
                        if (QMessageBox* box = qtBox()) {
                            qtAsked = true;
                            box->reject();
                        }
                        watched = true;
                    });
                    dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                    // A refused name leaves the dialog open. It then has to be closed here, or
                    // PrintDocument() would never return.
                    stayed = dialog() != nullptr;
                    if (stayed)
                        dialog()->reject();
                });
            }
            CPrintJob job;
            EXPECT_FALSE(job.PrintDocument(view, throughTheDialog));
            closed = true;
            // The watcher refers to local variables of this round, so it must have run before they
            // go out of scope. Setting closed above lets it.
            ASSERT_TRUE(UiWait::Until([&watched] { return watched; }));
            EXPECT_EQ(stayed, throughTheDialog);
            EXPECT_FALSE(qtAsked);
            // Exactly one box for each refusal: none would leave the user without a reason, and
            // two would mean that the file was checked and reported twice.
            EXPECT_EQ(boxes.Texts().size(), 1);
            EXPECT_EQ(TestSupport::NodeIdentity(node.path), before);
            EXPECT_EQ(fifo.Received(), QByteArray());
        }
    }
}
