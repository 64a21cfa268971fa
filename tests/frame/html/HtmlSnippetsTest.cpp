// The HTML toolbar's snippets in LF and CRLF documents, and image tags.
#include "frame/html/HtmlSnippets.h"

#include "tests/support/ViewOnDocument.h"

#include <QDir>

namespace {

// Inserts HTML snippets into a text view and compares the resulting bytes, the selection and the
// undo history with a table of cases. Prepare brings the view to a known state before each case,
// and Bytes reads the whole text back undecoded. Image sources and tags are checked separately as
// plain strings, without a view.
class HtmlSnippetsTest : public ViewOnDocument {
protected:
    void Prepare(int eolMode, const QByteArray& bytes, sptr_t anchor, sptr_t caret)
    {
        view.SendEditor(QsciScintillaBase::SCI_SETEOLMODE, static_cast<uptr_t>(eolMode));
        view.SendEditor(QsciScintillaBase::SCI_SETTEXT, 0, bytes.constData());
        // Has to follow the text being set, which would otherwise be an undo step of its own and
        // leave something to undo at the end of a case.
        view.SendEditor(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        // Comes last because replacing the text discards the selection. The anchor may lie after
        // the caret, for a backward selection.
        view.SetSel(anchor, caret);
    }
    QByteArray Bytes() { return view.GetTextRangeA(0, view.GetLength()); }
};

TEST_F(HtmlSnippetsTest, SnippetsWrapTheSelectionInTheDocumentsLineEndsAsOneUndoStep)
{
    const int lf = QsciScintillaBase::SC_EOL_LF;
    const int crlf = QsciScintillaBase::SC_EOL_CRLF;
    const struct {
        int id;
        int eolMode;
        QByteArray before;
        sptr_t anchor;
        sptr_t caret;
        QByteArray after;
        // Where the selection ends up, in bytes of the new text. Bold over "word" at 2 gives 2 to
        // 13: 3 for the opening tag, 4 for the word, 4 for the closing tag. Equal values are a
        // caret, and CRLF moves it: after the 23 characters of the style tag, a line end and a tab
        // it is at 25 with LF and 26 with CRLF.
        sptr_t selStart;
        sptr_t selEnd;
    } cases[] = {
        {51425, lf, "a word", 2, 6, "a <b>word</b>", 2, 13},           // Bold over a selected word
        {51425, lf, "a word", 6, 2, "a <b>word</b>", 2, 13},           // selected backwards
        {51425, lf, "x", 1, 1, "x<b></b>", 4, 4},                      // caret between the tags
        {51420, lf, "", 0, 0, "<style type=\"text/css\">\n\t\n</style>", 25, 25},
        {51420, crlf, "", 0, 0, "<style type=\"text/css\">\r\n\t\r\n</style>", 26, 26},
        {51423, crlf, "", 0, 0, "<script type=\"text/javascript\">\r\n<!--\r\n\t\r\n//-->\r\n</script>", 40, 40},
        {51448, crlf, "", 0, 0, "<ul>\r\n\t<li></li>\r\n\t<li></li>\r\n</ul>", 11, 11},
        {51407, lf, "ab", 1, 1, "a<br />b", 7, 7},
        {51426, lf, "", 0, 0, "<input type=\"text\" name=\"\">", 25, 25},
        {51436, lf, "", 0, 0, "<input type=\"text\" name=\"\">", 25, 25},  // the menu's Text Box
        // Bytes that are not UTF-8 stay as they were inside the tags.
        {51402, lf, "\xff\xfe!", 0, 2, "<i>\xff\xfe</i>!", 0, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.before.toStdString());
        Prepare(c.eolMode, c.before, c.anchor, c.caret);
        const HtmlSnippet* snippet = FindHtmlSnippet(c.id);
        ASSERT_NE(snippet, nullptr);
        InsertHtmlSnippet(view, *snippet);
        EXPECT_EQ(Bytes(), c.after);
        EXPECT_EQ(view.SendEditor(QsciScintillaBase::SCI_GETSELECTIONSTART), c.selStart);
        EXPECT_EQ(view.SendEditor(QsciScintillaBase::SCI_GETSELECTIONEND), c.selEnd);
        // One undo has to bring back the old bytes and leave nothing more to undo, which shows the
        // snippet went in as a single step.
        view.SendEditor(QsciScintillaBase::SCI_UNDO);
        EXPECT_EQ(Bytes(), c.before);
        EXPECT_FALSE(view.SendEditor(QsciScintillaBase::SCI_CANUNDO));
    }
    // An id without a snippet gives null, so callers have to check before they insert.
    EXPECT_EQ(FindHtmlSnippet(51437), nullptr);
    EXPECT_EQ(FindHtmlSnippet(51400), nullptr);
}

TEST(HtmlImageTagTest, PathsAreRelativeToTheDocumentAndEscaped)
{
    // An image outside the document's folder is reached by climbing: from /site/pages,
    // /site/logo.png becomes ../logo.png. With no folder the path stays absolute. Quotes become
    // %22, so a file name cannot end the src attribute early.
    const struct {
        QString image;
        QString folder;
        QString source;
    } cases[] = {
        {"/site/img/logo.png", "/site", "img/logo.png"},
        {"/site/logo.png", "/site/pages", "../logo.png"},
        {"/pics/a b.png", "", "/pics/a%20b.png"},
        {"/site/x\" onerror=\"alert(1).png", "/site", "x%22%20onerror=%22alert(1).png"},
        {"/site/R&D <1>.png", "/site", "R%26D%20%3C1%3E.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageSource(c.image, c.folder).toStdString(), c.source.toStdString());
    // An empty QSize is not a valid size, and the tag then falls back to 100 by 100.
    EXPECT_EQ(ImageTag("/site/a.png", "/site", QSize()),
              "<img src=\"a.png\" width=\"100\" height=\"100\" border=\"0\" alt=\"\">");
    EXPECT_EQ(ImageTag("/site/a.png", "/site", QSize(16, 8)),
              "<img src=\"a.png\" width=\"16\" height=\"8\" border=\"0\" alt=\"\">");
}

} // namespace
