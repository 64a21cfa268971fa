// Start-up scripts: name order, errors reported by file and line, an endless loop stopped, untrusted files.
#include "scripting/host/ScriptLoader.h"
#include "platform/FileNameBytes.h"
#include "platform/WriteFileAtomically.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using TestSupport::MessageCapture;

// Puts script files in a temporary folder, loads them through ScriptLoader and reads what ran from
// a script array named ran. A test that calls Log must first declare that array with Eval, because
// the scripts push to it.
class ScriptLoaderTest : public ScriptFixture {
protected:
    void Write(const QString& name, const QByteArray& text, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        // By the name's bytes: names need not be UTF-8.
        const QString path = QDir(folder.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(Platform::WriteFileAtomically(path, text).Ok());
        // The mode is set after the write, so it holds whatever mode the write and the umask gave
        // the file.
        ASSERT_EQ(::chmod(FileNameToBytes(path).constData(), static_cast<mode_t>(UnixMode(permissions))), 0);
    }
    // Maps just the three flags used here and drops others: owner read and write give 0600, and
    // group write added to them gives 0620.
    static int UnixMode(QFile::Permissions permissions)
    {
        return (permissions & QFile::ReadOwner ? 0400 : 0) | (permissions & QFile::WriteOwner ? 0200 : 0)
            | (permissions & QFile::WriteGroup ? 0020 : 0);
    }
    // Without ran this gives a list of one empty text, not an empty list. A logged value must hold
    // no comma, or it would be split in two.
    QStringList Log() { return Eval(QStringLiteral("typeof ran === 'undefined' ? '' : ran.join()")).toString().split(u','); }

    QTemporaryDir folder;
};

TEST_F(ScriptLoaderTest, RunsTrustedScriptsInNameOrderAndReportsErrorsByLine)
{
    Eval(QStringLiteral("var ran = [];"));
    Write(QStringLiteral("a.js"), "function shared() { return 'a'; } ran.push('a');");
    // The file starts with a UTF-8 byte order mark and calls shared() from a.js, so it passes only
    // if the mark is skipped and a.js ran earlier in the same global scope.
    Write(QStringLiteral("b.js"), "\xef\xbb\xbfran.push(shared() + 'b\xc3\xa9');");
    Write(QStringLiteral("c.js"), "ran.push('c');\n\nthrow new Error('broken');\n");
    // A syntax error: no part of the file runs, so "d" is not logged.
    Write(QStringLiteral("d.js"), "ran.push('d';");
    Write(QStringLiteral("e.js"), "ran.push('e');");
    Write(FileNameFromBytes("e\xFF.js"), "ran.push('e\\\\xFF');");
    Write(QStringLiteral("f.js"), "ran.push('f');", QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
    Write(QStringLiteral("g.txt"), "ran.push('g');");
    Write(QStringLiteral("sub/h.js"), "ran.push('h');");
    // A pipe named like a script: opening one for reading normally waits for a writer, so loading
    // has to pass it over.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("i.js"))).constData(), 0600), 0);
    MessageCapture messages;
    // Four scripts finish: a, b, e and the one with the byte 0xFF in its name. The log has a fifth
    // entry because c pushed before it threw.
    EXPECT_EQ(ScriptLoader::LoadScripts(host, folder.path()), 4);
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("a"), QStringLiteral("ab\u00e9"), QStringLiteral("c"), QStringLiteral("e"),
                                  QStringLiteral("e\\xFF")}));
    // c.js gives the texts at 0 and 1, the error and then the general failure line; the text at 2
    // is the error of d.js.
    ASSERT_EQ(messages.Texts().size(), 4);
    EXPECT_TRUE(messages.Texts().at(0).startsWith(QStringLiteral("broken\n"))) << messages.Texts().at(0).toStdString();
    EXPECT_TRUE(messages.Texts().at(0).contains(QStringLiteral("c.js\nline: 3"))) << messages.Texts().at(0).toStdString();
    EXPECT_EQ(messages.Texts().at(1), QStringLiteral("Failed to run the script!"));
    EXPECT_TRUE(messages.Texts().at(2).contains(QStringLiteral("line: 1"))) << messages.Texts().at(2).toStdString();
}

TEST_F(ScriptLoaderTest, ALongErrorIsShownAloneAndCut)
{
    const struct {
        int length;
        qsizetype shown;
    } cases[] = {{990, -1}, {991, 991}, {100000, 1023}};
    // A shown value of -1 means the place still follows the message. With 990 characters it does,
    // with 991 the message stands alone at its full length, and 100000 characters are cut to 1023.
    for (const auto& c : cases) {
        Write(QStringLiteral("a.js"), QStringLiteral("throw new Error('x'.repeat(%1));").arg(c.length).toUtf8());
        MessageCapture messages;
        ScriptLoader::LoadScripts(host, folder.path());
        const QStringList texts = messages.Texts();
        ASSERT_FALSE(texts.isEmpty());
        const QString& box = texts.at(0);
        EXPECT_TRUE(box.startsWith(QString(std::min(c.length, 1023), u'x'))) << c.length;
        if (c.shown < 0)
            EXPECT_TRUE(box.contains(QStringLiteral("\nline: 1"))) << c.length;
        else
            EXPECT_EQ(box.size(), c.shown);
    }
}

TEST_F(ScriptLoaderTest, AnEndlessScriptIsStoppedAndTheNextOneRuns)
{
    Eval(QStringLiteral("var ran = [];"));
    // Replaces the default bound from SetUp, so the endless loop is given 200 ms.
    host.SetTimeBound(std::chrono::milliseconds(200));
    Write(QStringLiteral("a.js"), "while (true) {}");
    Write(QStringLiteral("b.js"), "ran.push('b');");
    MessageCapture messages;
    EXPECT_EQ(ScriptLoader::LoadScripts(host, folder.path()), 1);
    EXPECT_EQ(Log(), QStringList{QStringLiteral("b")});
    ASSERT_FALSE(messages.Texts().isEmpty());
    const QString box = messages.Texts().at(0);
    EXPECT_TRUE(box.contains(QStringLiteral("stopped"))) << box.toStdString();
    // The line where it was stopped, or no line at all: never a line 0.
    EXPECT_FALSE(box.contains(QStringLiteral("line: 0"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("a.js"))) << box.toStdString();
}

TEST_F(ScriptLoaderTest, NothingRunsFromAMissingOrOpenFolder)
{
    Write(QStringLiteral("a.js"), "ran.push('a');");
    EXPECT_TRUE(ScriptLoader::TrustedScripts(folder.path() + QStringLiteral("/missing")).isEmpty());
    // Others may now write to the folder, and that alone empties the list: with the owner's mode
    // put back below, the same script is listed again.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::WriteOther | QFile::ReadOther | QFile::ExeOther));
    EXPECT_TRUE(ScriptLoader::TrustedScripts(folder.path()).isEmpty());
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(ScriptLoader::TrustedScripts(folder.path()).size(), 1);
}

} // namespace
