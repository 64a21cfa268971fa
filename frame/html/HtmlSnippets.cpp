// The HTML snippets.
#include "frame/html/HtmlSnippets.h"

#include "core/textview/TextEditView.h"

#include <QDir>
#include <QImageReader>
#include <QUrl>

#include <array>

namespace {

// Holds the HTML fragments by command id and puts them, or a tag for an image file, into a text
// view. FindHtmlSnippet looks an id up in both tables, and InsertHtmlSnippet splits the text at
// its caret place, converts the line ends of both parts and sets the selection between them. Image
// tags are built by ImageTag from a source that ImageSource has encoded. Both insertions write
// through ReplaceRange inside an undo group, which they must close again.
constexpr std::array<HtmlSnippet, 38> kHtmlSnippets = {{
    {51425, "<b></b>", 4},
    {51402, "<i></i>", 4},
    {51403, "<u></u>", 4},
    {51404, "<font size=\"\" color=\"\"></font>", 7},
    {51406, "&nbsp;", 0},
    {51407, "<br />", 0},
    {51408, "<p></p>", 4},
    {51411, "<a href=\"\"></a>", 4},
    {51412, "<hr>", 0},
    {51413, "<!--  -->", 4},
    {51416, "<center></center>", 9},
    {51417, "<blockquote></blockquote>", 13},
    {51418, "<pre></pre>", 6},
    {51420, "<style type=\"text/css\">\n\t\n</style>", 9},
    {51421, "<div id=\"\" class=\"\">\n\t\n</div>", 7},
    {51422, "<span class=\"\"></span>", 7},
    {51423, "<script type=\"text/javascript\">\n<!--\n\t\n//-->\n</script>", 16},
    {51424, "<applet code=\"\" width=\"\" height=\"\">\n</applet>", 31},
    {51426, "<input type=\"text\" name=\"\">", 2},
    {51428, "<map name=\"\">\n\t<area shape=\"\" href=\"\" coords=\"\" alt=\"\">\n</map>", 51},
    {51429, "<frameset rows=\",\" cols=\",\">\n\t<frame src=\"\" name=\"\">\n\t<frame src=\"\" name=\"\">\n</frameset>", 72},
    {51430, "<h1></h1>", 5},
    {51431, "<h2></h2>", 5},
    {51432, "<h3></h3>", 5},
    {51433, "<h4></h4>", 5},
    {51434, "<h5></h5>", 5},
    {51435, "<h6></h6>", 5},
    {51436, "<input type=\"text\" name=\"\">", 2},
    {51438, "<input type=\"radio\" name=\"\">", 2},
    {51439, "<input type=\"checkbox\" name=\"\">", 2},
    {51440, "<textarea name=\"\" rows=\"\" cols=\"\"></textarea>", 29},
    {51441, "<input type=\"reset\">", 0},
    {51442, "<input type=\"submit\">", 0},
    {51443, "<input type=\"password\" name=\"\">", 2},
    {51444, "<input type=\"hidden\" name=\"\">", 2},
    {51445, "<input type=\"image\" src=\"\">", 2},
    {51446, "<input type=\"button\" value=\"\" onclick=\"\">", 13},
    {51447, "<select name=\"\">\n\t<option value=\"\">\n\t<option value=\"\">\n</select>", 50},
}};

// The caret count runs from the end of the text: in the first list, 22 characters cover the
// closing tag of the first item, the whole second item and the end of the list, so the caret lands
// inside the first item.
constexpr std::array<HtmlSnippet, 4> kHtmlListSnippets = {{
    {51448, "<ul>\n\t<li></li>\n\t<li></li>\n</ul>", 22},
    {51449, "<ol>\n\t<li></li>\n\t<li></li>\n</ol>", 22},
    {51450, "<dl>\n\t<dt></dt>\n\t<dd></dd>\n</dl>", 22},
    {51451, "<img src=\"\" width=\"\" height=\"\" border=\"0\" alt=\"\">", 39},
}};

// Replaces the bytes from start to end in one step; the bytes go in as they are.
void ReplaceRange(CTextEditView& view, sptr_t start, sptr_t end, const QByteArray& bytes)
{
    // ReplaceTarget works on the range set just before it, so the two calls belong together.
    view.Calls().SetTargetRange({start, end});
    view.Calls().ReplaceTarget(bytes);
}

QByteArray WithLineEnds(const QString& text, const QString& eol)
{
    QString converted = text;
    converted.replace(QLatin1Char('\n'), eol);
    return converted.toUtf8();
}

} // namespace

const HtmlSnippet* FindHtmlSnippet(int id)
{
    // No id stands in both tables, so the order of the two searches does not matter. The pointer
    // leads into a constant table and stays valid.
    for (const HtmlSnippet& snippet : kHtmlSnippets)
        if (snippet.id == id)
            return &snippet;
    for (const HtmlSnippet& snippet : kHtmlListSnippets)
        if (snippet.id == id)
            return &snippet;
    return nullptr;
}

void InsertHtmlSnippet(CTextEditView& view, const HtmlSnippet& snippet)
{
    QString eol = view.GetEolString();
    if (eol.isEmpty())
        eol = QStringLiteral("\n");
    const QString text = QString::fromLatin1(snippet.text);
    // Split before the line ends are converted, because caretFromEnd counts "\n" as one character.
    // The style snippet's tail is "\n</style>", 9 characters, which become 10 bytes with "\r\n";
    // counting after the conversion would put the caret in the wrong place.
    const QByteArray head = WithLineEnds(text.left(text.size() - snippet.caretFromEnd), eol);
    const QByteArray tail = WithLineEnds(text.right(snippet.caretFromEnd), eol);
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    // The selection's own bytes go inside the tags, whatever they are.
    const QByteArray selected = view.GetTextRangeA(start, end);
    view.BeginUndoAction();
    ReplaceRange(view, start, end, head + selected + tail);
    // Positions are in bytes. For bold at position 10, head is 3 bytes and tail 4: with nothing
    // selected the caret goes to 13, and with a 4-byte word selected the new selection runs from
    // 10 to 21.
    if (selected.isEmpty())
        view.GotoPos(start + head.size());
    else
        view.SetSel(start, start + head.size() + selected.size() + tail.size());
    view.EndUndoAction();
}

QString ImageSource(const QString& imagePath, const QString& documentFolder)
{
    // An image /site/img/a.png in a document from /site/pages becomes ../img/a.png.
    const QString path = documentFolder.isEmpty() ? QDir::cleanPath(imagePath)
                                                  : QDir(documentFolder).relativeFilePath(imagePath);
    // The listed characters stay as they are and others that are special in a URL are encoded: a
    // space becomes %20 and # becomes %23, which would otherwise start a fragment. The & is kept
    // here and escaped for HTML in the next step.
    QString source = QString::fromLatin1(QUrl::toPercentEncoding(path, "/-._~!$()*+,;=:@"));
    source.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    return source;
}

QString ImageTag(const QString& imagePath, const QString& documentFolder, QSize size)
{
    // QImageReader gives an invalid size when it cannot tell; isEmpty also catches a width or
    // height of zero.
    if (!size.isValid() || size.isEmpty())
        size = QSize(100, 100);
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" border=\"0\" alt=\"\">")
        .arg(ImageSource(imagePath, documentFolder))
        .arg(size.width())
        .arg(size.height());
}

void InsertImageTag(CTextEditView& view, const QString& imagePath, const QString& documentFolder)
{
    const QByteArray tag = ImageTag(imagePath, documentFolder, QImageReader(imagePath).size()).toUtf8();
    const sptr_t caret = view.GetCaret();
    view.BeginUndoAction();
    // The range is empty, so the tag is only inserted and selected text is not replaced.
    ReplaceRange(view, caret, caret, tag);
    // Two bytes back from the end skips the closing quote and bracket, which leaves the caret
    // between the quotes of alt.
    view.GotoPos(caret + tag.size() - 2);
    view.EndUndoAction();
}
