// Escaping of written values and decoding of read ones: every file is ASCII and every value reads back as set.
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <tinyxml.h>

namespace {

// Checks that text survives a save and a load, and that what cannot be loaded is refused with a
// message. Values go through WriteAndRead, which sets them in one document, turns it into bytes
// and parses those in a second one; the bytes are also checked for plain ASCII and by Qt's own XML
// reader. Other tests load hand-written text to check references, line ends, layout and error
// places. The last one loads from paths that are no regular files.
bool IsAscii(const QByteArray& bytes)
{
    // Without the cast, a signed char holding a byte such as 0xC3 would be negative and pass as
    // below 128.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// Writes the value as an attribute and as element text, then reads both back from the written bytes.
struct RoundTrip {
    QByteArray written;
    QString attribute;
    QString text;
};

// The second document is built from the bytes alone, so nothing held in the first can hide a loss
// in writing.
RoundTrip WriteAndRead(const QString& value)
{
    XmlDocument doc(QString{});
    EXPECT_TRUE(doc.LoadFromBytes("<R><T /></R>"));
    Xml::SetAttributeString(doc.Root("R"), "v", value);
    Xml::SetText(doc.Root("R")->FirstChildElement("T"), value);
    RoundTrip result;
    result.written = doc.ToBytes();
    XmlDocument back(QString{});
    EXPECT_TRUE(back.LoadFromBytes(result.written)) << back.ErrorText().toStdString();
    result.attribute = Xml::GetAttributeString(back.Root("R"), "v");
    // The expectation above does not end the function, so the root may be missing here;
    // GetTextString takes null and gives a null string.
    result.text = Xml::GetTextString(back.Root("R") ? back.Root("R")->FirstChildElement("T") : nullptr);
    return result;
}

// Whether a strict parser takes the whole file.
bool IsWellFormed(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    // The reader also reports its end after an error, so the loop stops on malformed input, and
    // hasError tells the two cases apart.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

TEST(XmlText, ValuesAreWrittenAsAsciiAndReadBackExactly)
{
    // What XML forbids is left out; the rest reads back as set.
    struct Case { QString value; QByteArray written; std::optional<QString> readBack = std::nullopt; };
    // Characters outside ASCII, control characters and line ends become hexadecimal references of
    // at least four digits. A surrogate pair makes one reference, &#x1F600;, while a lone
    // surrogate is dropped. A case without readBack must return exactly the value that was set.
    const Case cases[] = {
        {QStringLiteral("caf\u00e9"), "caf&#x00E9;"},
        {QStringLiteral("a\nb\tc\rd"), "a&#x000A;b&#x0009;c&#x000D;d"},
        {QStringLiteral("\x01\x1b[0m") + QChar(0x7F), "[0m&#x007F;", QStringLiteral("[0m\x7f")},
        {QString::fromUcs4(U"\U0001F600"), "&#x1F600;"},
        {QString::fromUcs4(U"clef \U0001D11E"), "clef &#x1D11E;"},
        {QString(QChar(0xD800)) + u'x' + QChar(0xDC00), "x", QStringLiteral("x")},
        {QStringLiteral("\u20ac\uffff\ufffe"), "&#x20AC;", QStringLiteral("\u20ac")},
        {QStringLiteral("&<>\"'"), "&amp;&lt;&gt;&quot;&apos;"},
        // Literal references stay literal.
        {QStringLiteral("&#x41;"), "&amp;#x41;"},
        {QStringLiteral("&#x00A0;"), "&amp;#x00A0;"},
        {QStringLiteral("&#x"), "&amp;#x"},
        {QStringLiteral("&amp;"), "&amp;amp;"},
        {QStringLiteral("  two  spaces  "), "  two  spaces  "},
    };
    for (const Case& c : cases) {
        const RoundTrip r = WriteAndRead(c.value);
        const std::string label = c.written.toStdString();
        EXPECT_TRUE(IsAscii(r.written)) << label;
        EXPECT_TRUE(IsWellFormed(r.written)) << label;
        // The delimiters are part of the searched text, so the whole value must match, not just a
        // piece of it.
        EXPECT_TRUE(r.written.contains("v=\"" + c.written + "\"")) << label << "\n" << r.written.toStdString();
        EXPECT_TRUE(r.written.contains("<T>" + c.written + "</T>")) << label << "\n" << r.written.toStdString();
        EXPECT_EQ(r.attribute, c.readBack.value_or(c.value)) << label;
        EXPECT_EQ(r.text, c.readBack.value_or(c.value)) << label;
    }
}

TEST(XmlText, ReferencesInFilesAreDecoded)
{
    struct Case { QByteArray fileText; QString value; };
    // Reading accepts more forms than are written: short or lower-case hexadecimal, decimal, raw
    // UTF-8, and a character split into two surrogate references, which are joined into one.
    const Case cases[] = {
        {"&#x00E9;", QStringLiteral("\u00e9")},
        {"&#xe9;", QStringLiteral("\u00e9")},
        {"&#xD83D;&#xDE00;", QString::fromUcs4(U"\U0001F600")},
        {"&#x1F600;", QString::fromUcs4(U"\U0001F600")},
        {"caf\xc3\xa9", QStringLiteral("caf\u00e9")},
        {"&quot;&apos;&lt;&gt;&amp;", QStringLiteral("\"'<>&")},
        {"&#65;", QStringLiteral("A")},
    };
    for (const Case& c : cases) {
        XmlDocument doc(QString{});
        ASSERT_TRUE(doc.LoadFromBytes("<R v=\"" + c.fileText + "\" />")) << c.fileText.toStdString();
        EXPECT_EQ(Xml::GetAttributeString(doc.Root("R"), "v"), c.value) << c.fileText.toStdString();
    }
}

TEST(XmlText, CommentsMixedContentAndLayoutSurviveRepeatedSaves)
{
    // The source mixes line ends, indents by two blanks and puts list items on one line, so the
    // save has something to change in each respect.
    const QByteArray source = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                              "<!-- caf\xc3\xa9 -->\r\n"
                              "<R a=\"1\">\n"
                              "  <Mixed>one <b>two</b> three</Mixed>\n"
                              "  <Empty></Empty>\n"
                              "  <List><Item x=\"1\"/><!-- note --><Item x=\"2\"/></List>\n"
                              "</R>\n";
    XmlDocument doc(QString{});
    ASSERT_TRUE(doc.LoadFromBytes(source));
    const QByteArray first = doc.ToBytes();
    // Elements are indented by four blanks and an empty one is closed in its own tag. Mixed stays
    // on one line, because line breaks put between its parts would become part of its text.
    EXPECT_EQ(first, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                     "<!-- caf&#x00E9; -->\n"
                     "<R a=\"1\">\n"
                     "    <Mixed>one <b>two</b> three</Mixed>\n"
                     "    <Empty />\n"
                     "    <List>\n"
                     "        <Item x=\"1\" />\n"
                     "        <!-- note -->\n"
                     "        <Item x=\"2\" />\n"
                     "    </List>\n"
                     "</R>\n");
    XmlDocument again(QString{});
    ASSERT_TRUE(again.LoadFromBytes(first));
    // The saved form must be stable: loading and saving it again changes no byte.
    EXPECT_EQ(again.ToBytes(), first);
}

TEST(XmlText, LoneCrAndCrLfReadAsLf)
{
    XmlDocument mixed(QString{});
    // A CR directly before CR LF is a line end of its own, so "c\r\r\nd" reads as c, an empty line
    // and d.
    ASSERT_TRUE(mixed.LoadFromBytes("<R>\r<T>a\rb\r\nc\r\r\nd</T>\r</R>\r"));
    XmlDocument plain(QString{});
    ASSERT_TRUE(plain.LoadFromBytes("<R>\n<T>a\nb\nc\n\nd</T>\n</R>\n"));
    EXPECT_EQ(mixed.ToBytes(), plain.ToBytes());
}

TEST(XmlText, BadFilesFailToLoad)
{
    // In order: no bytes, only blanks, an element left open, a reference without valid digits, and
    // an end tag of another name.
    for (const QByteArray& text : {QByteArray(), QByteArray("  \n"), QByteArray("<R>"), QByteArray("<R a=\"&#xZZ;\"/>"),
                                   QByteArray("<R></S>")}) {
        XmlDocument doc(QString{});
        EXPECT_FALSE(doc.LoadFromBytes(text)) << text.toStdString();
        EXPECT_FALSE(doc.ErrorText().isEmpty());
        // Where the parser knows no place, none is named.
        EXPECT_FALSE(doc.ErrorText().contains(QStringLiteral("line 0"))) << doc.ErrorText().toStdString();
    }
    // The error names where it is.
    XmlDocument misnested(QString{});
    EXPECT_FALSE(misnested.LoadFromBytes("<R>\n  <A>\n  </B>\n</R>\n"));
    // Lines and columns count from 1, and the place is where the wrong end tag starts: behind two
    // blanks on the third line.
    EXPECT_TRUE(misnested.ErrorText().endsWith(QStringLiteral("(line 3, column 3)"))) << misnested.ErrorText().toStdString();
    // Deep nesting is refused rather than overflowing the stack; comments and quoted ">" do not count.
    XmlDocument deep(QString{});
    EXPECT_FALSE(deep.LoadFromBytes(QByteArray("<a>").repeated(200000)));
    XmlDocument shallow(QString{});
    // The real depth is 2, R and b. Counting the tags inside the 1000 comments, or ending a tag at
    // the quoted sign, would take the count past the limit of 256.
    EXPECT_TRUE(shallow.LoadFromBytes("<R>" + QByteArray("<!-- <a> --><b v=\"x>\" />").repeated(1000) + "</R>"))
        << shallow.ErrorText().toStdString();
}

TEST(XmlText, OnlyRegularFilesAreRead)
{
    // A FIFO would block until a writer came; a device may never end.
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("config.xml"));
    // Were the FIFO not created, Load would fail for the missing file and the check would prove
    // nothing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The third path is the folder itself, which can be opened on Linux but holds no bytes to read
    // as a file.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), folder.path()}) {
        XmlDocument doc(path);
        EXPECT_FALSE(doc.Load()) << path.toStdString();
        // Refusing is not enough: each path must also leave a message to show.
        EXPECT_FALSE(doc.ErrorText().isEmpty()) << path.toStdString();
    }
}

} // namespace
