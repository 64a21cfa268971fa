// The pattern expander over a subclass that records its hook calls, and the path splitting.
#include "core/util/CustomFormatStringBuilder.h"
#include "core/util/PathString.h"

#include <gtest/gtest.h>

namespace {

// Appends "<kind:name>" for each hook call; "%d" appends a lead character text to prove single-pass expansion.
class RecordingBuilder : public CustomFormatStringBuilder {
protected:
    void OnFormatChar(QChar c) override
    {
        // If the expander read its own output again, this text would call the hook once more and
        // its two dollar signs would shrink to one.
        m_result += c == QLatin1Char('d') ? QStringLiteral("%d$$") : QStringLiteral("<c:%1>").arg(c);
    }
    void OnDollarVariable(const QString& name) override { m_result += QStringLiteral("<$:%1>").arg(name); }
    // QString::arg replaces only a percent sign followed by a digit, so the one before the colon
    // stays as text.
    void OnPercentVariable(const QString& name) override { m_result += QStringLiteral("<%:%1>").arg(name); }
    void OnBraceVariable(const QString& name) override { m_result += QStringLiteral("<&:%1>").arg(name); }
};

TEST(CustomFormatStringBuilder, ExpandsEachPlaceholderKind)
{
    // Each pattern goes through two builders. "recorded" is the text with the hooks above, and
    // "base" is the text from the plain class, whose hooks add nothing: "a%xb" gives "ab".
    struct Case { const char* pattern; const char* recorded; const char* base; };
    // A doubled lead character gives one, and what follows is plain text: "%%(x)" becomes "%(x)".
    // A lead character that opens nothing stays, as in "a$b$". A name that is never closed calls
    // the hook with an empty name, and the text after the bracket goes on as plain text.
    const Case cases[] = {
        {"", "", ""},
        {"abc%", "abc%", "abc%"},
        {"abc%%", "abc%", "abc%"},
        {"%%(x)", "%(x)", "%(x)"},
        {"a%xb", "a<c:x>b", "ab"},
        {"a$b$", "a$b$", "a$b$"},
        {"$$(x)", "$(x)", "$(x)"},
        {"[$(a b%)]", "[<$:a b%>]", "[]"},
        {"[%(name)]", "[<%:name>]", "[]"},
        {"%(name", "<%:>name", "name"},
        {"$(name", "<$:>name", "name"},
        {"&x&", "&x&", "&x&"},
        {"&&{n}", "&{n}", "&{n}"},
        {"[&{n}]", "[<&:n>]", "[]"},
        {"&{n", "<&:>n", "n"},
        {"%d", "%d$$", ""},
        {"%(a)%(b)", "<%:a><%:b>", ""},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        RecordingBuilder recorder;
        EXPECT_EQ(recorder.Build(pattern), QString::fromUtf8(c.recorded)) << c.pattern;
        CustomFormatStringBuilder base;
        EXPECT_EQ(base.Build(pattern), QString::fromUtf8(c.base)) << c.pattern;
    }
}

TEST(CustomFormatStringBuilder, BuildStartsAfresh)
{
    // The same object builds twice. If Build kept its earlier result, the second call would give
    // "firstx".
    RecordingBuilder builder;
    builder.Build(QStringLiteral("first"));
    EXPECT_EQ(builder.Build(QStringLiteral("x")), QStringLiteral("x"));
}

TEST(CustomFormatStringBuilder, ReadNameReturnsTheClosingIndex)
{
    // The old content shows that both calls replace the name, even when they find none.
    QString name = QStringLiteral("stale");
    // The last argument is the index of the lead character: "%" is at 1, "(" at 2 and ")" at 5.
    EXPECT_EQ(CustomFormatStringBuilder::ReadParenName(name, QStringLiteral("a%(bc)d"), 1), 5);
    EXPECT_EQ(name, QStringLiteral("bc"));
    // Without a closing brace the index of the opening one comes back, so expansion can go on
    // right after it.
    EXPECT_EQ(CustomFormatStringBuilder::ReadBraceName(name, QStringLiteral("&{x)"), 0), 1);
    EXPECT_EQ(name, QString());
    // At the last character the result is a null QChar, not a read past the end.
    EXPECT_EQ(CustomFormatStringBuilder::PeekNext(QStringLiteral("ab"), 1), QChar());
    EXPECT_EQ(CustomFormatStringBuilder::PeekNext(QStringLiteral("ab"), 0), QLatin1Char('b'));
}

TEST(PathString, SplitsFolderAndName)
{
    // Folder and name joined give the path again in each row. The title is the name without its
    // extension, and a dot in a folder's name does not count as one, as "/a.d/Makefile" shows.
    struct Case { const char* path; const char* folder; const char* name; const char* title; };
    const Case cases[] = {
        {"/a/b.txt", "/a/", "b.txt", "b"},
        {"b.txt", "", "b.txt", "b"},
        {"/a/b/c/d.txt", "/a/b/c/", "d.txt", "d"},
        {"/home/x", "/home/", "x", "x"},
        {"/home/u/a\\b.txt", "/home/u/", "a\\b.txt", "a\\b"},
        {"/home/u/", "/home/u/", "", ""},
        {"/", "/", "", ""},
        {"/a.d/Makefile", "/a.d/", "Makefile", "Makefile"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(PathGetDirectory(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(PathGetFileName(path), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(PathGetTitle(path), QString::fromUtf8(c.title)) << c.path;
    }
}

} // namespace
