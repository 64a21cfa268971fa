// File associations of the Lexers page in private XDG folders: the round trip keeps other programs'
// defaults, hostile extensions are refused, and the desktop entry's command is quoted.
#include "options/pages/lexer/OptionPageLexerOptions.h"

#include "core/language/LexerInfo.h"
#include "platform/DesktopAssociations.h"
#include "platform/ProcessStarter.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Platform::DesktopAssociations;
using TestSupport::MessageCapture;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// XDG_DATA_HOME and XDG_CONFIG_HOME in a temporary folder, and the programs started recorded.
class PrivateDesktop : public ::testing::Test {
protected:
    // Saves both variables before overwriting them, then points them into m_dir so that the
    // associations under test are read and written there. The starter put in place records each
    // command and returns true, so the caller sees a successful start although no program is run.
    void SetUp() override
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_saved.emplace_back(name, qgetenv(name));
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        QDir().mkpath(m_dir.filePath(QStringLiteral("config")));
        m_previousStarter = SetProcessStarter([this](const QString& program, const QStringList& arguments, const QString&) {
            m_started << QStringList{program} + arguments;
            return true;
        });
    }
    void TearDown() override
    {
        // The recording starter captures this fixture, so the previous one has to be back before
        // the fixture is destroyed.
        SetProcessStarter(m_previousStarter);
        // qgetenv gives a null array for a variable that was not set; such a variable is removed
        // again instead of being left behind with an empty value.
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QString MimeApps() const { return m_dir.filePath(QStringLiteral("config/mimeapps.list")); }
    static LexerInfo Language(const QString& extensions, bool associate)
    {
        LexerInfo lexer(QStringLiteral("C"));
        lexer.extensions = extensions;
        lexer.registerExtensions = associate;
        return lexer;
    }

    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    ProcessStarter m_previousStarter;
    // One list for each start: the program first, then its arguments, so value(1) is the first
    // argument.
    QList<QStringList> m_started;
};

} // namespace

TEST_F(PrivateDesktop, AssociateThenUnassociateKeepsOtherProgramsLines)
{
    MessageCapture capture(Platform::IdYes);
    const QString cType = DesktopAssociations::MimeTypeFor(QStringLiteral("c"));
    const QString cppType = DesktopAssociations::MimeTypeFor(QStringLiteral("cpp"));
    const QString hType = DesktopAssociations::MimeTypeFor(QStringLiteral("h"));
    const QString otherLines = QStringLiteral("[Added Associations]\ntext/plain=other.desktop;\n\n"
                                              "[Default Applications]\nimage/png=viewer.desktop;\n");
    // The c type starts with another program as its default while cpp and h have none, so the test
    // covers both giving back an old default and leaving no entry at all.
    const QByteArray before = (otherLines + cType + QStringLiteral("=org.other.Editor.desktop;\n")).toUtf8();
    ASSERT_TRUE(WriteFile(MimeApps(), before));

    // Nothing associated yet: clearing the box changes nothing.
    COptionPageLexerOptions::UpdateAssociations(Language(QStringLiteral("c;cpp;;h;zzqx"), false));
    EXPECT_EQ(ReadFile(MimeApps()), before);
    EXPECT_TRUE(capture.Messages().empty());

    // Three known types and one of the program's own; the list is shown before.
    COptionPageLexerOptions::UpdateAssociations(Language(QStringLiteral("c;cpp;;h;zzqx"), true));
    ASSERT_EQ(capture.Messages().size(), 1u);
    // The empty entry between the two semicolons is dropped: "c;cpp;;h;zzqx" is listed as four
    // extensions.
    EXPECT_TRUE(capture.Messages()[0].text.contains(QStringLiteral(".c, .cpp, .h, .zzqx")));
    DesktopAssociations desktop;
    EXPECT_EQ(desktop.AssociatedBy(QStringLiteral("C")), (QStringList{"c", "cpp", "h", "zzqx"}));
    for (const QString& type : {cType, cppType, hType, QStringLiteral("text/x-quilldex-zzqx")})
        EXPECT_EQ(desktop.DefaultFor(type), QStringLiteral("quilldex.desktop;")) << type.toStdString();
    EXPECT_EQ(desktop.DefaultFor(QStringLiteral("image/png")), QStringLiteral("viewer.desktop;"));
    // Sections 0 to 3 are the first four lines, from [Added Associations] to the [Default
    // Applications] header; they must still open the file unchanged.
    EXPECT_TRUE(QString::fromUtf8(ReadFile(MimeApps())).startsWith(otherLines.section(QLatin1Char('\n'), 0, 3)));
    const QString entry = QString::fromUtf8(ReadFile(desktop.DesktopEntryPath()));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=")) && entry.contains(cType + QLatin1Char(';')));
    EXPECT_TRUE(ReadFile(desktop.MimePackagePath()).contains("<glob pattern=\"*.zzqx\"/>"));
    // Each recorded command must have a first argument inside the temporary folder, so none works
    // on the user's own desktop data.
    for (const QStringList& started : m_started)
        EXPECT_TRUE(started.value(1).startsWith(m_dir.path())) << started.join(QLatin1Char(' ')).toStdString();

    // A second association keeps the first saved default; "h" dropped from the list is given back; another
    // program takes "cpp" meanwhile.
    COptionPageLexerOptions::UpdateAssociations(Language(QStringLiteral("c;cpp;zzqx"), true));
    // h had no default before the first association, so giving it back leaves an empty result. A
    // new object is used so that the answer reflects what the update left behind.
    EXPECT_EQ(DesktopAssociations().DefaultFor(hType), QString());
    QByteArray taken = ReadFile(MimeApps());
    taken.replace((cppType + QStringLiteral("=quilldex.desktop;")).toUtf8(), (cppType + QStringLiteral("=third.desktop;")).toUtf8());
    ASSERT_TRUE(WriteFile(MimeApps(), taken));

    COptionPageLexerOptions::UpdateAssociations(Language(QStringLiteral("c;cpp;zzqx"), false));
    DesktopAssociations after;
    EXPECT_TRUE(after.Records().empty());
    // The default given back is the one found by the first association. Had the second one saved
    // the default again, it would have recorded quilldex.desktop as the program to return to.
    EXPECT_EQ(after.DefaultFor(cType), QStringLiteral("org.other.Editor.desktop;"));
    // The cpp default no longer names quilldex.desktop, so clearing the association must leave the
    // newer choice alone.
    EXPECT_EQ(after.DefaultFor(cppType), QStringLiteral("third.desktop;"));
    // Compares the whole file: the c line is back in its old form and place, the h and zzqx lines
    // are gone, and the one addition is the other program's cpp line.
    EXPECT_EQ(ReadFile(MimeApps()), before + (cppType + QStringLiteral("=third.desktop;\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(after.MimePackagePath()));
}

TEST_F(PrivateDesktop, HostileExtensionsAreRefused)
{
    // The refused texts include ones that would change the files they are written to: a line break
    // followed by a bracket starts a new section in mimeapps.list, and a quote with angle brackets
    // ends the glob element of the MIME package. The word desktop is refused in either case, and
    // the long entry has 17 letters.
    for (const char* extension : {"../x", "a b", "*", "desktop", "Desktop", "exe", "x]\n[Default Applications",
                                  "a\"/><glob pattern=\"*", "", "abcdefghijklmnopq", "x/y"})
        EXPECT_FALSE(DesktopAssociations::IsAcceptedExtension(QString::fromUtf8(extension))) << extension;
    for (const char* extension : {"c", "cpp", "h++", "tar-gz", "C", "x_1"})
        EXPECT_TRUE(DesktopAssociations::IsAcceptedExtension(QString::fromUtf8(extension))) << extension;

    MessageCapture capture(Platform::IdYes);
    COptionPageLexerOptions::UpdateAssociations(Language(QStringLiteral("desktop;../x;a<b;c"), true));
    // The first message names the refused extensions and the second asks about c, so refused
    // entries do not stop the accepted one from being associated.
    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0].text,
              QStringLiteral("These extensions cannot be associated with Quilldex: desktop, ../x, a<b"));
    DesktopAssociations desktop;
    EXPECT_EQ(desktop.AssociatedBy(QStringLiteral("C")), QStringList{QStringLiteral("c")});
    // c already has a known type, so no MIME package is written, unlike for zzqx in the round trip
    // above.
    EXPECT_FALSE(QFile::exists(desktop.MimePackagePath()));
    EXPECT_FALSE(ReadFile(MimeApps()).contains("desktop="));

    // Answering No associates nothing.
    COptionPageLexerOptions::UpdateAssociations(Language(QStringLiteral("c;cpp"), true));
    capture.SetAnswer(Platform::IdNo);
    COptionPageLexerOptions::UpdateAssociations(Language(QStringLiteral("c;cc"), true));
    EXPECT_EQ(DesktopAssociations().AssociatedBy(QStringLiteral("C")), QStringList{QStringLiteral("c")});
}

// The expected lines show two layers of escaping. Quoting puts a backslash before a dollar sign,
// backquote, double quote or backslash, and the desktop entry's string format then doubles each
// backslash. So $HOME gets two backslashes in front, and the single backslash in /a\b becomes two
// and then four. A percent sign is doubled because %F is a field code, and a path with a line
// break gives an empty result.
TEST(DesktopEntryExec, ProgramPathIsQuotedAndEscaped)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/quill dex/quilldex", "\"/opt/quill dex/quilldex\" %F"},
        {"/a/$HOME`x`\"q\"", "\"/a/\\\\$HOME\\\\`x\\\\`\\\\\"q\\\\\"\" %F"},
        {"/a\\b", "\"/a\\\\\\\\b\" %F"},
        {"/100%/q", "\"/100%%/q\" %F"},
        {"/a\nExec=evil", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopAssociations::ExecLine(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}
