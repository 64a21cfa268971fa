// Each kind of data file read at start, crafted to nest past the limit behind stray end tags before its
// root or inside elements named with byte 7F, or far larger than any data file: refused with a box that
// names it and its reason in the log, and the start goes on without it.
#include "core/language/CompletionFields.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/ids/MessageKinds.h"
#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void CopyShippedData(const QString& to)
{
    const QDir from(QStringLiteral(QUILLDEX_SOURCE_DIR "/data"));
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + from.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

// The start-up's reads, in its order, their problems gathered in one box, with the log's lines collected.
void ReadAsAtStart(QStringList& logged)
{
    LexerMap.clear();
    ClearFieldCompletionCache();
    SetLogLineSink([&logged](int, const QString& line) { logged << line; });
    AppSettings settings;
    const SettingsScope installed(settings);
    const MessageBatch batch;
    QString configFailure;
    settings.LoadConfig(&configFailure);
    if (!configFailure.isEmpty())
        ShowMessageText(MessageError, configFailure);
    settings.LoadLexers();
    settings.SetTheme(settings.theme);
    SetLogLineSink(nullptr);
}

TEST(CraftedDataFiles, EachIsRefusedNamedAndLoggedAtStart)
{
    constexpr int kTimes = 300000;
    const QByteArray nested = QByteArray("<a>").repeated(kTimes) + QByteArray("</a>").repeated(kTimes);
    struct Crafted { const char* name; QByteArray text; };
    const Crafted craftedTexts[] = {
        {"stray end tags before the root", QByteArray("</x>").repeated(kTimes) + nested},
        {"inside an element named a and 7F", "<?xml version=\"1.0\"?>\n<a\x7F>" + nested + "</a\x7F>\n"},
        {"elements named 7F", QByteArray("<\x7F>").repeated(kTimes)},
    };
    struct Case { const char* file; const char* box; };
    const Case cases[] = {
        {"config.xml", "Failed to load config.xml!"},
        {"Lexers/C.xml", "Failed to load lexer file: %1"},
        {"Themes/Default.xml", "Failed to load theme file: %1"},
        {"Clips/C.xml", "Failed to load text clip file: %1"},
        {"AutoCompletions/C.xml", "Failed to load auto-completion file: %1"},
        {"CallTips/C.xml", "Failed to load call tip file: %1"},
    };
    TestSupport::TempAppFolder folder;
    CopyShippedData(folder.Path());
    for (const Case& c : cases) {
        const QString path = folder.FilePath(QString::fromLatin1(c.file));
        const QByteArray shipped = TestSupport::ReadFile(path);
        for (const Crafted& crafted : craftedTexts) {
            ASSERT_TRUE(TestSupport::WriteFile(path, crafted.text)) << c.file;
            QStringList logged;
            TestSupport::MessageCapture messages;
            ReadAsAtStart(logged);

            const QString box = QString::fromLatin1(c.box).replace(QStringLiteral("%1"), path) +
                                QStringLiteral("\nThe elements are nested more than 256 levels deep.");
            EXPECT_EQ(messages.Texts(), QStringList{box}) << c.file << ", " << crafted.name;
            EXPECT_EQ(logged.filter(QStringLiteral("nested more than")).size(), 1) << c.file << ", " << crafted.name;
            EXPECT_EQ(logged.filter(box).size(), 1) << c.file << ", " << crafted.name << ": " << logged.join(u'\n').toStdString();
            EXPECT_TRUE(LexerMap.count(QStringLiteral("CPP"))) << c.file << ", " << crafted.name;
        }
        ASSERT_TRUE(TestSupport::WriteFile(path, shipped)) << c.file;
    }
    LexerMap.clear();
    ClearFieldCompletionCache();
}

// Every data file of the program folder at once, each made a sparse 2 GiB file: the reads that reach it
// refuse it before reading, each with one line in the log, and the start goes on with the defaults. The
// languages' own files are refused first; their clips, call tips and completions in a second start.
TEST(CraftedDataFiles, EachFarLargerThanADataFileIsRefusedBeforeItIsRead)
{
    constexpr off_t kSize = off_t(2) << 30;
    const QStringList rounds[] = {{QStringLiteral("config.xml"), QStringLiteral("Lexers"), QStringLiteral("Themes")},
                                  {QStringLiteral("Clips"), QStringLiteral("AutoCompletions"), QStringLiteral("CallTips")}};
    for (const QStringList& kinds : rounds) {
        SCOPED_TRACE(kinds.join(u' ').toStdString());
        TestSupport::TempAppFolder folder;
        CopyShippedData(folder.Path());
        QStringList oversize;
        for (const QString& kind : kinds) {
            QDirIterator it(folder.FilePath(kind), QDir::Files, QDirIterator::Subdirectories);
            QStringList files = kind.endsWith(QStringLiteral(".xml")) ? QStringList{folder.FilePath(kind)} : QStringList();
            while (it.hasNext())
                files << it.next();
            for (const QString& file : files) {
                ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), kSize), 0) << file.toStdString();
                oversize << file;
            }
        }
        ASSERT_GT(oversize.size(), 3);
        QStringList logged;
        {
            const TestSupport::MessageCapture messages;
            ReadAsAtStart(logged);
        }
        int refused = 0;
        for (const QString& file : oversize) {
            // The box's words name the file (config.xml by its name), the reason below them.
            const QString named = file.endsWith(QStringLiteral("/config.xml")) ? QStringLiteral("config.xml!") : file;
            const int lines = static_cast<int>(logged.filter(named + QStringLiteral("\nIt is too large to be read (2048 MiB")).size());
            EXPECT_LE(lines, 1) << file.toStdString();
            refused += lines;
        }
        // Every file of the folders that the reads reach (a language names its clips, tips and lists).
        EXPECT_GE(refused, kinds.contains(QStringLiteral("Lexers")) ? 40 : 10) << logged.join(u'\n').toStdString();
        EXPECT_EQ(logged.filter(QStringLiteral("too large")).size(), refused);
    }
    LexerMap.clear();
    ClearFieldCompletionCache();
}

} // namespace
