// Each kind of data file read at start, crafted to nest past the limit behind stray end tags before its
// root or inside elements named with byte 7F: refused with a box that names it and its reason in the log,
// and the start goes on without it.
#include "core/language/CompletionFields.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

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
            LexerMap.clear();
            ClearFieldCompletionCache();
            QStringList logged;
            SetLogLineSink([&logged](int, const QString& line) { logged << line; });
            TestSupport::MessageCapture messages;

            // The start-up's reads, in its order.
            AppSettings settings;
            const SettingsScope installed(settings);
            QString configFailure;
            settings.LoadConfig(&configFailure);
            settings.LoadLexers();
            settings.SetTheme(settings.theme);
            SetLogLineSink(nullptr);

            const QStringList shown = configFailure.isEmpty() ? messages.Texts() : QStringList{configFailure};
            EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.box).replace(QStringLiteral("%1"), path)}) << c.file << ", " << crafted.name;
            EXPECT_EQ(logged.filter(QStringLiteral("Cannot load %1: The elements are nested more than 256 levels deep.").arg(path)).size(), 1)
                << c.file << ", " << crafted.name << ": " << logged.join(u'\n').toStdString();
            EXPECT_TRUE(LexerMap.count(QStringLiteral("CPP"))) << c.file << ", " << crafted.name;
        }
        ASSERT_TRUE(TestSupport::WriteFile(path, shipped)) << c.file;
    }
    LexerMap.clear();
    ClearFieldCompletionCache();
}

} // namespace
