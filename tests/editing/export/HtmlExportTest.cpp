// HTML export and copy: the styled-text HTML, the hex dumps, the clipboard and the exported files.
#include "editing/export/HtmlExport.h"

#include "core/textview/TextEditView.h"
#include "platform/Clipboard.h"
#include "platform/hexview/HexControl.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewOnDocument.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

using Sci = QsciScintillaBase;

// Text with one style for every byte, given as a string of style letters ('a' is style 0).
StyledTextRange Styled(const QByteArray& text, const QByteArray& styleLetters = {})
{
    // The returned range always has style 32 filled in and marked used, whether or not a byte of
    // the text carries it, because the expected HTML takes its base font, size and colours from
    // that style.
    StyledTextRange range;
    range.tabWidth = 4;
    range.styles[32].font = "Mono";
    range.styles[32].size = 10;
    range.used[32] = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The letters may be fewer than the bytes: with "aabbf" over "abc d", 'f' gives style 5,
        // while a text with no letters takes style 32 throughout.
        const int style = i < styleLetters.size() ? styleLetters[i] - 'a' : 32;
        // The buffer holds pairs, a text byte and then its style byte, so it is twice as long as
        // the text.
        range.styled += text[i];
        range.styled += static_cast<char>(style);
        // A style met for the first time starts as a copy of style 32. A test then changes single
        // fields after this call, and just those fields should appear as differences in the
        // style's CSS rule.
        if (!range.used[static_cast<size_t>(style)]) {
            range.used[static_cast<size_t>(style)] = true;
            range.styles[static_cast<size_t>(style)] = range.styles[32];
        }
    }
    return range;
}

// Cuts out what lies between the opening tag, whose style attribute ends in the four characters
// searched for, and the first closing div. The text's own angle brackets are escaped, so they
// cannot end the cut early.
QByteArray Body(const QByteArray& html)
{
    const qsizetype start = html.indexOf("; \">") + 4;
    return html.mid(start, html.indexOf("</div>") - start);
}

// Drops the span tags so that a case can state its text alone, whatever runs the styles make. An
// escaped &lt; in the text does not match the pattern and stays.
QByteArray StripSpans(QByteArray body)
{
    return QString::fromUtf8(body).remove(QRegularExpression(QStringLiteral("</?span[^>]*>"))).toUtf8();
}

TEST(BuildStyledHtml, TextBytes)
{
    struct Case { QByteArray text; QByteArray html; };
    // With a tab width of 4, "abcde" ends at column 5 and its tab fills three columns up to 8,
    // while a tab already at column 4 fills a whole four. A line end puts the column back to 0. CR
    // LF, CR and LF each come out as CR LF, control bytes including NUL are dropped, and UTF-8
    // bytes pass unchanged. The explicit length 5 keeps the NUL inside the array.
    const Case cases[] = {
        {"abcde\tx", "abcde   x"},
        {"\tx", "    x"},
        {"abcd\tx", "abcd    x"},
        {"a\r\nb\rc\nd\r", "a\r\nb\r\nc\r\nd\r\n"},
        {"1\r\n\tx", "1\r\n    x"},
        {"<a&b>", "&lt;a&amp;b&gt;"},
        {QByteArray("a\x01\x1f\0b", 5), "ab"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripSpans(Body(BuildStyledHtml(Styled(c.text), false))), c.html) << c.text.toStdString();
}

TEST(BuildStyledHtml, OneSpanPerRunAndOneClassPerStyleMet)
{
    // Bytes "ab" get style 0, "c " style 1 and "d" style 5, which makes three runs and so three
    // spans.
    StyledTextRange text = Styled("abc d", "aabbf");
    text.styles[1].bold = true;
    // Colours are held with red in the lowest byte, so 0x0000FF is written as #FF0000 and 0x102030
    // as #302010.
    text.styles[1].fore = 0x0000FF;
    // This differs from "Mono" by case alone, and the rule expected for style 5 has no font-family
    // line: font names are compared without regard to case.
    text.styles[5].font = "MONO";
    text.styles[5].underline = true;
    text.styles[5].back = 0x102030;
    const QByteArray html = BuildStyledHtml(text, false);
    EXPECT_EQ(Body(html), "<span class=\"sc0\">ab</span><span class=\"sc1\">c </span><span class=\"sc5\">d</span>");
    // Style 0 equals style 32 in every field, so its class is written with an empty rule.
    EXPECT_TRUE(html.contains(".sc0 {\r\n}\r\n"));
    EXPECT_TRUE(html.contains(".sc1 {\r\n\tfont-weight: bold;\r\n\tcolor: #FF0000;\r\n}\r\n"));
    EXPECT_TRUE(html.contains(".sc5 {\r\n\ttext-decoration: underline;\r\n\tbackground: #302010;\r\n}\r\n"));
    EXPECT_FALSE(html.contains(".sc2 {"));
    // Style 32 is marked used but gets no class of its own. Its values go into the general span
    // rule, which the classes then override.
    EXPECT_FALSE(html.contains(".sc32 {"));
    EXPECT_TRUE(html.contains("span {\r\n\tfont-family: 'Mono';\r\n\tfont-size: 10pt;\r\n\tcolor: #000000;\r\n}\r\n"));
    EXPECT_TRUE(html.contains("background: #FFFFFF; \">"));

    // Both styles are bold here, so the rule for style 2 must leave the weight out and give just
    // the size and the slant.
    StyledTextRange plain = Styled("x", "c");
    plain.styles[2].bold = true;
    plain.styles[32].bold = true;
    plain.styles[2].italic = true;
    plain.styles[2].size = 12;
    EXPECT_TRUE(BuildStyledHtml(plain, false).contains(".sc2 {\r\n\tfont-size: 12pt;\r\n\tfont-style: italic;\r\n}\r\n"));
    // Now the base is bold and the style is not. The rule has to say normal outright, or the span
    // would inherit the bold.
    plain.styles[2].bold = false;
    EXPECT_TRUE(BuildStyledHtml(plain, false).contains("\tfont-weight: normal;\r\n"));
}

TEST(BuildStyledHtml, CharsetFollowsTheCodePage)
{
    StyledTextRange text = Styled("x");
    EXPECT_TRUE(BuildStyledHtml(text, false).contains("charset=UTF-8\">\r\n"));
    // A code page of 0 names no charset, and the attribute is left empty rather than dropped.
    text.codePage = 0;
    EXPECT_TRUE(BuildStyledHtml(text, false).contains("charset=\">\r\n"));
}

TEST(BuildStyledHtml, HeaderOffsetsPointIntoTheHtml)
{
    // An empty body and one of 1300 bytes give offsets with different numbers of digits, which
    // must not move anything in the header.
    for (const QByteArray& body : {QByteArray(), QByteArray("int main() { return 0; }\r\n").repeated(50)}) {
        const QByteArray html = BuildStyledHtml(Styled(body), true);
        // Each offset is a field of exactly ten digits, padded with zeros. Because the width is
        // fixed, filling in the numbers leaves the header at 105 bytes and the offsets stay true.
        const auto field = [&html](qsizetype at) {
            const QByteArray digits = html.mid(at, 10);
            EXPECT_EQ(QString::fromLatin1(digits).count(QRegularExpression(QStringLiteral("[0-9]"))), 10);
            return digits.toLongLong();
        };
        ASSERT_TRUE(html.startsWith("Version:0.9\r\nStartHTML:"));
        // The places follow from the header's text: "Version:0.9" with its line end is 13 bytes
        // and "StartHTML:" is 10, so the first number is at 23. Ten digits, a line end and
        // "EndHTML:" lead to 43, and the same steps give 69, 93 and the header's end at 105.
        EXPECT_EQ(field(23), 105);
        EXPECT_EQ(html.mid(105, 6), "<html>");
        EXPECT_EQ(field(43), html.size());
        // The marker is 20 characters and its line end 2, so the fragment starts at the byte after
        // them.
        const qsizetype fragmentStart = html.indexOf("<!--StartFragment-->\r\n") + 22;
        EXPECT_EQ(field(69), fragmentStart);
        EXPECT_EQ(html.mid(fragmentStart, 6), "<head>");
        // The end offset points just past the closing div, which is 6 bytes long, and before the
        // end marker. Stepping back 6 shows both sides of that place in one comparison.
        EXPECT_EQ(html.mid(field(93) - 6), "</div><!--EndFragment-->\r\n</body>\r\n</html>\r\n");
    }
    EXPECT_FALSE(BuildStyledHtml(Styled("x"), false).contains("Fragment"));
}

TEST(BuildStyledHtml, FontNamesCannotLeaveTheirString)
{
    StyledTextRange text = Styled("x", "b");
    // Quotes, angle brackets, backslashes and line ends in a font name become CSS hex escapes, so
    // the name stays inside its quoted string and the style element closes just once.
    text.styles[32].font = "Evil'; } </style><script>alert(1)</script>";
    text.styles[1].font = "A\\B\"C\nD";
    const QByteArray html = BuildStyledHtml(text, false);
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_EQ(html.count("</style>"), 1);
    EXPECT_TRUE(html.contains("font-family: 'Evil\\27 ; } \\3C /style\\3E \\3C script\\3E alert(1)\\3C /script\\3E ';"));
    // The space after each escape ends its hex digits. Without it the line feed followed by D
    // would read as \AD, one different character.
    EXPECT_TRUE(html.contains("font-family: 'A\\5C B\\22 C\\A D';"));
}

TEST(BuildHexDump, Forms)
{
    // The length is given so that the array is exactly 23 bytes: twenty letters, then three bytes
    // that test what the text column shows.
    const QByteArray data = QByteArray("ABCDEFGHIJKLMNOPQRST\x01\xff\x0a", 23);
    const HexByteReader read = [&data](quint64 offset, quint64 length) {
        return data.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(length));
    };
    // Each missing byte leaves three blanks, two for its digits and one for the gap, so 36 blanks
    // keep the text column in line with the row above.
    const QString padding = QString(12 * 3, QLatin1Char(' ')); // the second row is 12 bytes short
    struct Case { HexDumpForm form; quint64 start; quint64 length; int width; QString dump; };
    // Row addresses count from the start of the dump, not of the data: the dump from offset 19
    // still begins with 00000000. In the text column 01 and 0a become dots, while ff is kept as
    // the character U+00FF. A length of 0 leaves the Bytes form empty and the Text form with its
    // heading alone.
    const Case cases[] = {
        {HexDumpForm::Bytes, 0, 0, 16, QString()},
        {HexDumpForm::Bytes, 20, 3, 16, QStringLiteral("01 ff 0a")},
        {HexDumpForm::Bytes, 0, 2, 16, QStringLiteral("41 42")},
        {HexDumpForm::Text, 0, 20, 16,
         QStringLiteral("Generated by Quilldex\r\n/p\r\n\r\n"
                        "00000000  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50  ABCDEFGHIJKLMNOP\r\n"
                        "00000010  51 52 53 54 ") + padding + QStringLiteral(" QRST\r\n")},
        {HexDumpForm::Text, 19, 4, 4,
         QStringLiteral("Generated by Quilldex\r\n/p\r\n\r\n00000000  54 01 ff 0a  T.") + QChar(0xFF) +
             QStringLiteral(".\r\n")},
        {HexDumpForm::Text, 0, 0, 16, QStringLiteral("Generated by Quilldex\r\n/p\r\n\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildHexDump(c.form, QStringLiteral("/p"), c.start, c.length, c.width, read), c.dump)
            << static_cast<int>(c.form) << " " << c.start << "+" << c.length;

    // Two bytes in a row of 16 leave 14 places to pad. The HTML form writes its text column as
    // numeric references, so 'T' is &#84; and the dot standing for 01 is &#46;.
    const QString html = BuildHexDump(HexDumpForm::Html, QStringLiteral("/p"), 19, 2, 16, read);
    EXPECT_TRUE(html.contains(QStringLiteral("\r\n00000000  54 01 ") + QString(14 * 3, QLatin1Char(' ')) +
                              QStringLiteral(" &#84;&#46;\r\n")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html>\r\n<head>\r\n\t<title>\r\n\t/p\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\r\n</html>")));
}

TEST(BuildHexDump, HostilePathIsEscapedAndWhole)
{
    // The path is 309 characters long and ends in characters special to HTML. It must appear
    // twice, escaped and with nothing cut off at the end.
    const QString path = QStringLiteral("/tmp/") + QString(290, QLatin1Char('x')) + QStringLiteral("<script>&\".bin");
    const QString html = BuildHexDump(HexDumpForm::Html, path, 0, 0, 16, [](quint64, quint64) { return QByteArray(); });
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_EQ(html.count(path.toHtmlEscaped()), 2);
}

// Puts a small C++ text in the view with its lexer on, so the tests can compare the style classes
// in exported HTML with the styles the editor itself reports for the same bytes.
class HtmlExportView : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        view.SetLexerId(3); // C++
        view.SendEditor(Sci::SCI_SETKEYWORDS, 0, "int return");
        // Style 5 is the C++ lexer's keyword style. Making it bold gives the .sc5 rule a line the
        // tests can look for.
        view.SendEditor(Sci::SCI_STYLESETBOLD, 5, 1);
        view.SetText(QStringLiteral("int x = 1; // note\nreturn x;\n"));
    }
    std::set<int> StylesOfText(sptr_t start, sptr_t end)
    {
        std::set<int> styles;
        // Scintilla styles text lazily, so the whole document is styled first. Otherwise bytes not
        // yet reached would report a stale style.
        view.SendEditor(Sci::SCI_COLOURISE, 0, -1);
        for (sptr_t i = start; i < end; ++i)
            styles.insert(static_cast<int>(view.SendEditor(Sci::SCI_GETSTYLEAT, static_cast<uptr_t>(i))));
        return styles;
    }
    static std::set<int> ClassesIn(const QString& html)
    {
        std::set<int> classes;
        // The pattern takes opening span tags alone, so a class that has a CSS rule but no text is
        // not counted.
        const QRegularExpression span(QStringLiteral("<span class=\"sc(\\d+)\">"));
        for (auto it = span.globalMatch(html); it.hasNext();)
            classes.insert(it.next().captured(1).toInt());
        return classes;
    }
    CHtmlExport exporter{nullptr};
};

TEST_F(HtmlExportView, CopyAsHtmlTakesTheSelectionOrTheWholeText)
{
    exporter.CopyToClipboard(view);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), view.GetText());
    EXPECT_EQ(ClassesIn(data->html()), StylesOfText(0, view.GetLength()));
    EXPECT_TRUE(data->html().contains(QStringLiteral(".sc5 {\r\n\tfont-weight: bold;")));
    // The text has keywords, names, a number and a comment, so at least three classes are
    // expected. This keeps the equality above from passing on two nearly empty sets.
    EXPECT_GE(ClassesIn(data->html()).size(), 3U);

    view.SetSel(11, 18); // the comment
    exporter.CopyToClipboard(view);
    // The second copy replaces the clipboard's contents, so the data is fetched again instead of
    // using the earlier pointer.
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), QStringLiteral("// note"));
    EXPECT_EQ(ClassesIn(data->html()), StylesOfText(11, 18));
    EXPECT_EQ(ClassesIn(data->html()).size(), 1U);
}

TEST_F(HtmlExportView, WritesTheFileOrSaysWhyNot)
{
    QTemporaryDir dir;
    // The end of -1 stands for the end of the text. WriteHtmlFile and BuildHtml both work from
    // what is prepared here, so this call has to come first.
    exporter.PrepareStyledText(view, 0, -1);
    const QString path = dir.filePath(QStringLiteral("a<b>&.html"));
    ASSERT_TRUE(exporter.WriteHtmlFile(path));
    EXPECT_EQ(TestSupport::ReadFile(path), exporter.BuildHtml(false));
    EXPECT_TRUE(TestSupport::ReadFile(path).contains("<span class=\"sc5\">return</span>"));

    // Capturing starts after the successful write, so the list holds the messages of the failing
    // one alone. That write fails because its folder does not exist.
    TestSupport::MessageCapture messages;
    EXPECT_FALSE(exporter.WriteHtmlFile(dir.filePath(QStringLiteral("missing/x.html"))));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Failed to write data to file!")});
}

class HexExport : public ::testing::Test {
protected:
    // Loads the bytes, exports them and returns the file's text decoded from UTF-16. A selLength
    // of 0 makes no selection, which exports everything. Each call writes the same out.html and
    // reads it back before returning.
    QString Exported(const QByteArray& bytes, quint64 selStart, quint64 selLength)
    {
        hex.SetBytes(bytes);
        if (selLength > 0)
            hex.SetSel(selStart, selLength);
        const QString file = dir.filePath(QStringLiteral("out.html"));
        EXPECT_TRUE(exporter.ExportHexToFile(hex, file, QStringLiteral("/data/<b>.bin")));
        const QByteArray raw = TestSupport::ReadFile(file);
        EXPECT_TRUE(raw.startsWith("\xff\xfe"));
        // The two bytes of the byte order mark are skipped, and the rest is halved because each
        // UTF-16 unit takes two bytes.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData() + 2), (raw.size() - 2) / 2);
    }
    QTemporaryDir dir;
    Platform::HexControl hex;
    CHtmlExport exporter{nullptr};
};

TEST_F(HexExport, FileHoldsTheSelectionOrTheWholeFile)
{
    // Nineteen bytes: one full row of 16 and a second row of three, so the selection of two from
    // offset 16 is "XY".
    const QByteArray bytes = QByteArray("0123456789abcdefXYZ");
    const auto read = [&bytes](quint64 offset, quint64 length) {
        return bytes.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(length));
    };
    const QString path = QStringLiteral("/data/<b>.bin");
    EXPECT_EQ(Exported(bytes, 0, 0), BuildHexDump(HexDumpForm::Html, path, 0, 19, 16, read));
    EXPECT_EQ(Exported(bytes, 16, 2), BuildHexDump(HexDumpForm::Html, path, 16, 2, 16, read));
    const QString empty = Exported(QByteArray(), 0, 0);
    EXPECT_EQ(empty, BuildHexDump(HexDumpForm::Html, path, 0, 0, 16, read));
    // With no bytes there is no row at all, not even an address, but the path is still written in
    // the page.
    EXPECT_FALSE(empty.contains(QStringLiteral("00000000")));
    EXPECT_TRUE(empty.contains(QStringLiteral("&lt;b&gt;.bin")));

    TestSupport::MessageCapture messages;
    EXPECT_FALSE(exporter.ExportHexToFile(hex, dir.filePath(QStringLiteral("no/x.html")), path));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Failed to create the exported file!")});
}

TEST_F(HexExport, LargeCopiesAskFirst)
{
    // The limit is a static member shared by the whole program, so it is kept here and put back at
    // the end. The checks in between are EXPECTs, which do not leave the test early and skip that.
    const quint64 previousLimit = CHtmlExport::CopyConfirmBytes;
    CHtmlExport::CopyConfirmBytes = 4;
    hex.SetBytes(QByteArray("\x41\x0a\x00\x01\x02", 5));
    Platform::SetClipboardText(QStringLiteral("before"));
    struct Case { quint64 length; int answer; const char* clipboard; int questions; };
    // With the limit at 4, two bytes are copied without a question. Five bytes ask once: No leaves
    // the clipboard as it was, Yes copies them.
    const Case cases[] = {
        {2, Platform::IdNo, "41 0a", 0},
        {5, Platform::IdNo, "before", 1},
        {5, Platform::IdYes, "41 0a 00 01 02", 1},
    };
    for (const Case& c : cases) {
        // Set again for each case, so a dump left by the one before cannot pass for this one's
        // result.
        Platform::SetClipboardText(QStringLiteral("before"));
        TestSupport::MessageCapture messages(c.answer);
        hex.SetSel(0, c.length);
        exporter.CopyHexToClipboard(hex, HexDumpForm::Bytes);
        EXPECT_EQ(Platform::ClipboardText(), QString::fromUtf8(c.clipboard)) << c.length;
        EXPECT_EQ(static_cast<int>(messages.Messages().size()), c.questions) << c.length;
    }
    CHtmlExport::CopyConfirmBytes = previousLimit;
}

} // namespace
