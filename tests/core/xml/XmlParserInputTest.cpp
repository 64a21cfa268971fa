// Hostile XML texts: the nesting count reads a text as the parser does, so nothing the parser would nest
// deeper than the limit gets past it, whatever stands before the root or hides the end tags.
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlParserInput.h"

#include <gtest/gtest.h>
#include <random>
#include <tinyxml.h>
#include <vector>

namespace {

// The deepest level of elements in a parsed tree, walked without recursion.
int ElementDepth(const TiXmlNode& top)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.emplace_back(child, child->ToElement() ? level + 1 : level);
    }
    return deepest;
}

// Random texts of pieces that end, hide or open elements, and of single bytes of every value: the count is
// the depth the parser really builds (its tree keeps what it read up to an error), never below it.
TEST(XmlParserInput, NestingCountIsWhatTheParserBuilds)
{
    std::vector<QByteArray> pieces = {
        "<a>", "<a>", "<a>", "</a>", "</a>", "</b>", "</x>", "<b x='1'>", "<a/>", "<?xml version=\"", "<?XML ",
        "\"?>", "?>", "encoding='", "<!--", "<!-->", "-->", "<![CDATA[", "]]>", "<!DOCTYPE ", "<!", ">", "<",
        "&#x", "&#", "&amp;", ";", "x", "#", "41", "\xF0", "\xE2\x82", "\xC2", "\xC0", "\xF5", "\xEF\xBB\xBF",
        "\xEF\xBF\xBE", "'", "\"", " ", "\t", "=", "/", "t", "\r\n", QByteArray(1, '\0'), "<a b=", "<_",
        "<a\x7F>", "</a\x7F>", "<\x7F>", "</\x7F>", "<a b\x7F='1'>", "<a x='1' x='2'>", "</a >",
    };
    for (int byte = 0; byte < 256; ++byte) {
        pieces.push_back(QByteArray(1, static_cast<char>(byte)));
        pieces.push_back("<" + QByteArray(1, static_cast<char>(byte)));
        pieces.push_back("</" + QByteArray(1, static_cast<char>(byte)));
    }
    std::mt19937 random(60);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 30);
    XmlDocument keepsBlanks{QString{}};  // sets the parser's white-space mode as every load does
    for (int round = 0; round < 40000; ++round) {
        QByteArray bytes;
        for (int n = length(random); n > 0; --n)
            bytes += pieces[pick(random)];
        const QByteArray text = Xml::ParserInput(bytes);
        TiXmlDocument parsed;
        parsed.SetTabSize(0);
        parsed.Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_EQ(Xml::ParserNestingDepth(text, 1000), ElementDepth(parsed))
            << "text: " << text.toPercentEncoding().toStdString();
    }
}

TEST(XmlParserInput, WellFormedTextsCountTheirDepthExactly)
{
    struct Case { const char* text; int depth; };
    const Case cases[] = {
        {"", 0},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><R />", 1},
        {"<R><A><B/></A><A x=\"<a>\" y='>'>t &lt;&#x41;&#65; <![CDATA[<a><a>]]><!-- <a> --></A></R>", 3},
        {"\xEF\xBB\xBF<R>\n  <A>\xC3\xA9</A>\n</R>", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Xml::ParserNestingDepth(Xml::ParserInput(c.text), 1000), c.depth) << c.text;
}

TEST(XmlParserInput, InputEndsAtNulAndKeepsNoLeadByteWithoutItsCharacter)
{
    struct Case { QByteArray bytes; QByteArray input; };
    const Case cases[] = {
        {"<R>a\r\nb\rc</R>", "<R>a\nb\nc</R>"},
        {QByteArray("<R>ab</R>\0<a><a>", 16), "<R>ab</R>"},
        {"<R>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</R>", "<R>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</R>"},
        {"<R>\xF0</R>", "<R>\xEF\xBF\xBD</R>"},
        {"<R a=\"\xE2\x82\">", "<R a=\"\xEF\xBF\xBD\x82\">"},
        {"<R>\xC3", "<R>\xEF\xBF\xBD"},
        {"<R>\xC0\xFF</R>", "<R>\xC0\xFF</R>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Xml::ParserInput(c.bytes), c.input) << c.bytes.toPercentEncoding().toStdString();
}

// Texts that a count of start and end tags let through, each 300,000 times over: refused, or read flat
// where the parser sees the end tags after all; never deeper than the limit, never a crash.
TEST(XmlParserInput, CraftedTextsAreRefusedOrReadFlat)
{
    constexpr int kTimes = 300000;
    struct Case { const char* name; QByteArray text; bool refused; };
    const Case cases[] = {
        {"stray end tags before the root", QByteArray("</x>").repeated(kTimes) + QByteArray("<a>").repeated(kTimes)
                                               + QByteArray("</a>").repeated(kTimes), true},
        {"end tags in a declaration's value", QByteArray("<a><?xml version=\"</a>\"?>").repeated(kTimes), true},
        {"end tags in a comment opened as <!-->", QByteArray("<a><!--></a>-->").repeated(kTimes), true},
        {"end tags inside a hexadecimal reference", QByteArray("<a>&#x</a>x41;").repeated(kTimes), true},
        {"end tags inside a decimal reference", QByteArray("<a>&#</a>#65;").repeated(kTimes), true},
        {"plain nesting", QByteArray("<a>").repeated(kTimes), true},
        {"nesting inside an element named with byte 7F",
         "<a\x7F>" + QByteArray("<a>").repeated(kTimes) + QByteArray("</a>").repeated(kTimes) + "</a\x7F>", true},
        {"elements named byte 7F", QByteArray("<\x7F>").repeated(kTimes), true},
        {"an attribute named with byte 7F", QByteArray("<a b\x7F='1'>").repeated(kTimes), true},
        {"a lead byte before each end tag", QByteArray("<a>\xF0</a>").repeated(kTimes), false},
        {"a lead byte before each closing quote", QByteArray("<a b=\"\xF0\"></a>\">").repeated(kTimes), false},
    };
    for (const Case& c : cases) {
        XmlDocument doc{QString{}};
        const bool loaded = doc.LoadFromBytes(c.text);
        EXPECT_EQ(loaded, !c.refused) << c.name << ": " << doc.ErrorText().toStdString();
        if (c.refused) {
            EXPECT_EQ(doc.ErrorText(), QStringLiteral("The elements are nested more than 256 levels deep.")) << c.name;
        }
        EXPECT_LE(ElementDepth(doc.Document()), 1) << c.name;
    }
}

} // namespace
