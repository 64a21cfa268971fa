// Files the program reads whole (settings, languages, themes, word lists, dictionaries, tags, the replay list,
// the window's placement): one far larger than any real one is refused before it is read, with one log line
// (a box, where there is one, naming the file and why), and the program goes on as without it.
#include "core/util/AppGlobals.h"
#include "core/language/LexerMap.h"
#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "editing/spelling/DictionaryFiles.h"
#include "editing/spelling/Speller.h"
#include "editing/typing/TagsFile.h"
#include "scripting/macros/DebugReplay.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

class OversizeDataFiles : public EmptyFrameTest {};

TEST_F(OversizeDataFiles, EachReaderRefusesAFileFarLargerThanItsKindWithOneLogLine)
{
    const auto path = [this](const char* name) { return folder.FilePath(QString::fromLatin1(name)); };
    struct Reader {
        const char* what;
        const char* file;   // made a sparse 2 GiB file; the others of the case are small and right
        const char* logged; // the start of the log line
        std::function<bool()> readNothing;
        bool boxed = false; // a box names the file and the reason
    };
    const Reader readers[] = {
        // At start the boxes are gathered into one, which writes each to the log; later a box is logged alone.
        {"settings at start", "config.xml", "Failed to load config.xml!",
         [&] {
             const MessageBatch startBoxes;
             return !settings.LoadConfig();
         },
         true},
        {"language file", "Lexers/Big.xml", "Failed to load lexer file: ",
         [&] {
             settings.LoadLexer(QStringLiteral("Big"));
             return FindLexer(QStringLiteral("Big")) == nullptr;
         },
         true},
        {"theme at start", "Themes/Big.xml", "Failed to load theme file: ",
         [&] {
             const MessageBatch startBoxes;
             return !settings.LoadTheme(QStringLiteral("Big"));
         },
         true},
        {"word list", "words.dic", "Cannot read the word list",
         [&] { return DictionaryFiles::ReadWordLines(path("words.dic"), true).words.isEmpty(); }},
        {"tags file", "tags", "Cannot open tag file", [&] { return TagsFile::Read(path("tags")).empty(); }},
        {"spelling dictionary", "en.dic", "Cannot read the dictionary",
         [&] { return MakeHunspellSpeller(path("en.aff"), path("en.dic")) == nullptr; }},
        {"replay list", "debug.txt", "Failed to open debug.txt!", [] { RunDebugScript(); return true; }},
        {"window placement", "registry.ini", "The window's placement is not read or stored",
         [&] {
             frame.reset();
             frame = std::make_unique<CMainFrame>();
             frame->SetRegistryPath(path("registry.ini"));
             frame->SetNewUntitledAtStart(false);
             frame->OnInitialUpdate();
             return frame->close();
         }},
    };
    ASSERT_TRUE(TestSupport::WriteFile(path("en.aff"), "SET UTF-8\n"));
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.what);
        const QByteArray file = QFile::encodeName(path(reader.file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(reader.file)).path()));
        ASSERT_TRUE(TestSupport::WriteFile(path(reader.file), ""));
        ASSERT_EQ(::truncate(file.constData(), off_t(2) << 30), 0);
        QStringList logged;
        SetLogLineSink([&logged](int, const QString& line) { logged << line; });
        const TestSupport::MessageCapture messages;
        EXPECT_TRUE(reader.readNothing());
        SetLogLineSink(nullptr);
        const QStringList refusals = logged.filter(QStringLiteral("It is too large to be read (2048 MiB"));
        ASSERT_EQ(refusals.size(), 1) << logged.join(u'\n').toStdString();
        EXPECT_TRUE(refusals.first().contains(QString::fromLatin1(reader.logged))) << refusals.first().toStdString();
        if (reader.boxed) {
            const QString named = QString::fromLatin1(reader.file) == QStringLiteral("config.xml") ? QStringLiteral("config.xml") : path(reader.file);
            EXPECT_EQ(messages.Texts(), QStringList{refusals.first().mid(refusals.first().indexOf(QString::fromLatin1(reader.logged))).trimmed()});
            EXPECT_TRUE(messages.Texts().value(0).contains(named)) << messages.Texts().join(u'|').toStdString();
        }
        // Left as it was: nothing wrote over it.
        EXPECT_EQ(QFile(path(reader.file)).size(), qint64(2) << 30);
    }
}

} // namespace
