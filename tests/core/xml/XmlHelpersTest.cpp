// The typed getters always give a value, and numbers and booleans follow the file conventions.
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// Checks how typed values pass between C++ variables and XML attributes or element text. The
// getters are run on parsed documents, and a table of fields that point to variables drives
// ReadFields and WriteFields. A value that is missing or unreadable gives a null string, 0 or
// false rather than an error.
TEST(XmlHelpers, GettersReadEveryAttributeText)
{
    struct Case { const char* fileText; int number; bool flag; };
    // Only a capital Y alone is true. Numbers take the leading digits after blanks and a sign, and
    // values above the int range wrap: 4294967286 - 4294967296 = -10.
    const Case cases[] = {
        {"Y", 0, true},      {"y", 0, false},       {"Yes", 0, false},    {"N", 0, false},
        {"", 0, false},      {"12abc", 12, false},  {"abc", 0, false},    {"-5", -5, false},
        {"+7", 7, false},    {" 42", 42, false},    {"4294967295", -1, false},
        {"4294967286", -10, false}, {"2147483647", 2147483647, false},
    };
    for (const Case& c : cases) {
        XmlDocument doc(QString{});
        // The same text stands as attribute and as element text, so both kinds of getter must
        // agree on it.
        ASSERT_TRUE(doc.LoadFromBytes(QByteArray("<R v=\"") + c.fileText + "\"><T>" + c.fileText + "</T></R>"));
        const TiXmlElement* root = doc.Root("R");
        const TiXmlElement* text = root->FirstChildElement("T");
        EXPECT_EQ(Xml::GetAttributeString(root, "v"), QString::fromUtf8(c.fileText)) << c.fileText;
        EXPECT_EQ(Xml::GetAttributeInt(root, "v"), c.number) << c.fileText;
        EXPECT_EQ(Xml::GetAttributeBool(root, "v"), c.flag) << c.fileText;
        EXPECT_EQ(Xml::GetTextInt(text), c.number) << c.fileText;
        EXPECT_EQ(Xml::GetTextBool(text), c.flag) << c.fileText;
    }
}

TEST(XmlHelpers, MissingAttributesAndTextsOverwriteWithEmptyValues)
{
    XmlDocument doc(QString{});
    ASSERT_TRUE(doc.LoadFromBytes("<R><Toolbar /></R>"));
    const TiXmlElement* root = doc.Root("R");
    EXPECT_EQ(Xml::GetAttributeString(root, "none"), QString());
    EXPECT_EQ(Xml::GetTextString(root->FirstChildElement("Toolbar")), QString());
    EXPECT_EQ(Xml::GetTextString(nullptr), QString());

    // The starting values differ from the empty ones, so a field that ReadFields skipped would
    // show.
    bool flag = true;
    int number = 9;
    QString text = QStringLiteral("old");
    const Xml::Field fields[] = {{"flag", &flag}, {"number", &number}, {"text", &text}};
    Xml::ReadFields(root, fields);
    EXPECT_FALSE(flag);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(text, QString());
}

TEST(XmlHelpers, NumbersAndBooleansAreWrittenInFileForm)
{
    XmlDocument doc(QString{});
    ASSERT_TRUE(doc.LoadFromBytes("<R />"));
    TiXmlElement* root = doc.Root("R");
    bool yes = true;
    bool no = false;
    int negative = -1;
    int large = 2000000000;
    // The fields hold the addresses of the variables, so one table serves for writing and for
    // reading back.
    const Xml::Field fields[] = {{"yes", &yes}, {"no", &no}, {"negative", &negative}, {"large", &large}};
    Xml::WriteFields(root, fields);
    // Negative numbers are written as unsigned 32-bit values: -1 becomes 4294967296 - 1 =
    // 4294967295.
    EXPECT_EQ(doc.ToBytes(), "<R yes=\"Y\" no=\"N\" negative=\"4294967295\" large=\"2000000000\" />\n");

    // Cleared first, so that -1 can only come from the attribute, by the wrap back to a signed
    // value.
    negative = 0;
    Xml::ReadFields(root, fields);
    EXPECT_EQ(negative, -1);
}

} // namespace
