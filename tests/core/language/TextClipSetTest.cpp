// Clip files read and written back: escapes, order, duplicates, foreign content, bad files and names.
#include "core/language/TextClipSet.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

// Checks that clips are read from the file named by a "clipFile" attribute and written back to it,
// and that unreadable files and names outside the Clips folder are refused. Each test sets up a
// TempAppFolder, runs Load and then Save on one TextClipSet with the same link element, and
// compares clips, files and captured messages. The capture starts before Load, so it sees the
// reports of both calls. A ClipFileCase is one row of the first test, from the bytes on disk to
// the expected outcome.
struct ClipFileCase {
    const char* name;
    QByteArray file;                      // the clip file before reading
    std::map<QString, QString> read;      // the clips read from it
    QStringList writtenHas;               // texts of the file after a save of what was read
    QStringList messages;
};

TEST(TextClipSet, ClipFilesReadAndWrittenBack)
{
    const ClipFileCase cases[] = {
        {"empty", "<Clips/>", {}, {"<Clips"}, {}},
        {"escapes stay escaped",
         R"(<Clips><Clip shortcut="if" text="if ($0) {\n\t$SEL$\n}"/></Clips>)",
         {{"if", R"(if ($0) {\n\t$SEL$\n})"}},
         {R"(text="if ($0) {\n\t$SEL$\n}")"}, {}},
        {"first of a shortcut wins, a missing text is empty",
         R"(<Clips><Clip shortcut="a" text="one"/><Clip shortcut="a" text="two"/><Clip shortcut="b"/></Clips>)",
         {{"a", "one"}, {"b", ""}}, {R"(<Clip shortcut="a" text="one")"}, {}},
        {"code-unit order, quotes kept, foreign children survive",
         R"(<Clips><!-- mine --><Other x="1"/><Clip shortcut="alpha" text="&quot;q&apos;"/><Clip shortcut="Zed" text="z"/></Clips>)",
         {{"Zed", "z"}, {"alpha", "\"q'"}}, {"<!-- mine -->", "<Other x=\"1\"", "Zed\" text=\"z\" />\n    <Clip shortcut=\"alpha\""}, {}},
        {"not XML", "<Clips", {}, {}, {"Failed to load text clip file: %1", "Failed to load text clip file: %1"}},
        {"no Clips root", "<Snips/>", {}, {}, {"Wrong format text clip file: %1", "Wrong format text clip file: %1"}},
    };
    for (const ClipFileCase& c : cases) {
        TestSupport::TempAppFolder app;
        QDir(app.Path()).mkpath(QStringLiteral("Clips"));
        const QString path = app.FilePath(QStringLiteral("Clips/c.xml"));
        TestSupport::WriteFile(path, c.file);
        // The link element carries just the file name; the clips themselves are in the file, which
        // is why the file is read again after Save.
        TiXmlElement link("TextClip");
        link.SetAttribute("clipFile", "c.xml");
        TestSupport::MessageCapture messages;
        TextClipSet set;
        set.Load(&link);
        EXPECT_EQ(set.clips, c.read) << c.name;
        set.Save(&link);
        const QString written = QString::fromUtf8(TestSupport::ReadFile(path));
        for (const QString& text : c.writtenHas)
            EXPECT_TRUE(written.contains(text)) << c.name << ": " << qPrintable(written);
        // A bad file is listed with its message twice in the table because Load reports it once
        // and Save reports it again. The path is filled in here since it differs for each
        // temporary folder.
        QStringList expected;
        for (const QString& message : c.messages)
            expected << message.arg(path);
        EXPECT_EQ(messages.Headlines(), expected) << c.name;
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(TestSupport::ReadFile(path), c.file) << c.name; // a bad file is left alone
        }
    }
}

TEST(TextClipSet, ANameOtherThanOneFileOfTheClipsFolderIsRefused)
{
    // The first name would reach the decoy file written below, one level above Clips. The others
    // cover an absolute path, a subfolder and the two directory names.
    for (const char* name : {"../x.xml", "/etc/x.xml", "sub/x.xml", "..", "."}) {
        TestSupport::TempAppFolder app;
        QDir(app.Path()).mkpath(QStringLiteral("Clips"));
        const QByteArray outside = R"(<Clips><Clip shortcut="k" text="v"/></Clips>)";
        TestSupport::WriteFile(app.FilePath(QStringLiteral("x.xml")), outside);
        TiXmlElement link("TextClip");
        link.SetAttribute("clipFile", name);
        TestSupport::MessageCapture messages;
        TextClipSet set;
        set.Load(&link);
        EXPECT_TRUE(set.clips.empty()) << name;
        // A clip is added so that Save has something to write; with an empty set an unchanged
        // decoy would prove little.
        set.clips[QStringLiteral("new")] = QStringLiteral("clip");
        set.Save(&link);
        EXPECT_EQ(TestSupport::ReadFile(app.FilePath(QStringLiteral("x.xml"))), outside) << name;
        // One message comes from Load and one from Save: the name is checked in both directions.
        EXPECT_EQ(messages.Texts().size(), 2) << name;
    }
}

TEST(TextClipSet, AMissingFileIsNeverCreatedAndLookupIsExact)
{
    TestSupport::TempAppFolder app;
    TiXmlElement link("TextClip");
    link.SetAttribute("clipFile", "gone.xml");
    TestSupport::MessageCapture messages;
    TextClipSet set;
    set.Load(&link);
    set.clips[QStringLiteral("for")] = QStringLiteral("for (;;)");
    // Save updates an existing file. The clip added above stays in memory, where the lookup below
    // still finds it, but no file is made for it.
    set.Save(&link);
    EXPECT_FALSE(QFile::exists(app.FilePath(QStringLiteral("Clips/gone.xml"))));
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(set.GetClipText(QStringLiteral("for")), QStringLiteral("for (;;)"));
    // Lookup is case-sensitive, and an unknown shortcut gives an empty string, the same result as
    // a clip whose text is empty.
    EXPECT_EQ(set.GetClipText(QStringLiteral("For")), QString());
}

} // namespace
