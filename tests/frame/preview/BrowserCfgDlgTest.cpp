// The browser list dialog: edits go into the settings, Cancel puts them back, an edit with nothing selected
// does nothing; a configured browser gets exactly the file URL as its only argument.
#include "frame/preview/BrowserCfgDlg.h"

#include "core/document/Document.h"
#include "core/settings/AppSettings.h"
#include "frame/preview/HtmlPreview.h"
#include "platform/FileNameBytes.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Drives the browser list dialog by command ids and checks the settings it edits, then starts a
// script as a browser to see which arguments it receives. The fixture fills the settings with two
// browsers, replaces the dialog's program chooser with one that returns chosen, and creates the
// dialog. A test therefore sets chosen before it sends Add or Browse; left empty, it stands for a
// chooser that was cancelled. Results are read back from the settings as name=path strings, or
// from the dialog's own controls. The last test does without the fixture and starts a real
// process.
class BrowserList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Filled before the dialog is created, so that these two are the list it opens on and the
        // one Cancel must bring back.
        settings.browsers = {{QStringLiteral("First"), QStringLiteral("/usr/bin/first")},
                             {QStringLiteral("Second"), QStringLiteral("/usr/bin/second")}};
        // The chooser is set for the class, not for one dialog, and the lambda captures this
        // fixture: TearDown puts the previous one back while the fixture still exists.
        previousChooser = CBrowserCfgDlg::SetProgramChooser([this](QWidget*) { return chosen; });
        dialog.Create();
    }
    void TearDown() override
    {
        CBrowserCfgDlg::SetProgramChooser(previousChooser);
    }
    QStringList Names() const
    {
        QStringList names;
        for (const BrowserItem& browser : settings.browsers)
            names << browser.menuText + QStringLiteral("=") + browser.browserPath;
        return names;
    }
    QListWidget* List() { return qobject_cast<QListWidget*>(dialog.GetDlgItem(CBrowserCfgDlg::IdList)); }
    void Rename(const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CBrowserCfgDlg::IdMenuText));
        edit->setText(text);
        // QLineEdit::setText does not emit textEdited, the signal for typing by the user, so it is
        // sent by hand.
        emit edit->textEdited(text);
    }

    TestSupport::TempAppFolder folder;
    AppSettings settings;
    // Members are destroyed from last to first: the dialog goes before the scope, and the scope
    // before the settings it refers to.
    SettingsScope settingsScope{settings};
    QString chosen;
    CBrowserCfgDlg::ProgramChooser previousChooser;
    CBrowserCfgDlg dialog;
};

TEST_F(BrowserList, CancelAfterAddingRenamingAndReorderingRestoresTheList)
{
    const QStringList before = Names();
    chosen = QStringLiteral("/bin/true");
    // The new browser is named after the program's file, so /bin/true gives true. It must also be
    // left selected, since Rename and Up below act on it without a row being picked.
    dialog.DispatchCommand(CBrowserCfgDlg::IdAdd);
    EXPECT_EQ(Names().last(), QStringLiteral("true=/bin/true"));
    Rename(QStringLiteral("Renamed"));
    // Moves the new browser from index 2 to index 1; the selection has to move with it, so row 1
    // is current.
    dialog.DispatchCommand(CBrowserCfgDlg::IdUp);
    EXPECT_EQ(Names(), QStringList({"First=/usr/bin/first", "Renamed=/bin/true", "Second=/usr/bin/second"}));
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(List()->currentRow(), 1);
    dialog.DispatchCommand(Win32xx::IDCANCEL);
    EXPECT_EQ(Names(), before);
}

TEST_F(BrowserList, ACancelledBrowseLeavesANewBrowserWithoutAPath)
{
    // chosen is still empty here, so the browser keeps its default name and gets no path.
    dialog.DispatchCommand(CBrowserCfgDlg::IdAdd);
    EXPECT_EQ(Names().last(), QStringLiteral("New Browser="));
    chosen = folder.FilePath(QStringLiteral("config.xml"));  // not a program: refused with a message
    TestSupport::WriteFile(chosen, "x");
    TestSupport::MessageCapture messages;
    dialog.DispatchCommand(CBrowserCfgDlg::IdBrowse);
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(Names().last(), QStringLiteral("New Browser="));
    // OK keeps even a browser without a path: the fixture's two and this one make three.
    dialog.DispatchCommand(Win32xx::IDOK);
    EXPECT_EQ(settings.browsers.size(), 3u);
}

TEST_F(BrowserList, AProgramNamedByBytesThatAreNotUtf8IsTakenAndShownEscaped)
{
    // The byte 0xFF never occurs in UTF-8. The file is made with fopen and chmod, which take the
    // name's bytes unchanged.
    const QByteArray bytes = QFile::encodeName(folder.Path()) + "/browser\xFF";
    FILE* program = std::fopen(bytes.constData(), "w");
    ASSERT_NE(program, nullptr);
    std::fputs("#!/bin/sh\n", program);
    std::fclose(program);
    ASSERT_EQ(::chmod(bytes.constData(), 0700), 0);
    chosen = FileNameFromBytes(bytes);
    TestSupport::MessageCapture messages;
    dialog.DispatchCommand(CBrowserCfgDlg::IdAdd);
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_EQ(settings.browsers.size(), 3u);
    // The settings keep the name that leads back to the file; the escaped form is for display in
    // the path box.
    EXPECT_EQ(settings.browsers.back().browserPath, chosen);
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.GetDlgItem(CBrowserCfgDlg::IdPath))->text(), ShownFileName(chosen));
}

TEST_F(BrowserList, EditsWithNothingSelectedDoNothing)
{
    dialog.DispatchCommand(CBrowserCfgDlg::IdRemove);
    // No row is picked between the two calls, so the first Remove must leave the other browser
    // selected for this one to empty the list.
    dialog.DispatchCommand(CBrowserCfgDlg::IdRemove);
    EXPECT_TRUE(settings.browsers.empty());
    // Gives Browse a program to store, so that it would leave a trace if it acted.
    chosen = QStringLiteral("/bin/true");
    for (int id : {CBrowserCfgDlg::IdRemove, CBrowserCfgDlg::IdUp, CBrowserCfgDlg::IdDown, CBrowserCfgDlg::IdBrowse})
        dialog.DispatchCommand(id);
    Rename(QStringLiteral("ghost"));
    EXPECT_TRUE(settings.browsers.empty());
    EXPECT_EQ(List()->count(), 0);
    dialog.DispatchCommand(Win32xx::IDCANCEL);
    EXPECT_EQ(settings.browsers.size(), 2u);  // the list as the dialog found it
}

TEST(BrowserLaunch, TheBrowserGetsExactlyTheFileUrl)
{
    QTemporaryDir dir;
    // A stand-in browser that writes each argument it gets on a line of its own.
    const QString browser = dir.filePath(QStringLiteral("fake browser"));
    const QString record = dir.filePath(QStringLiteral("argv.txt"));
    // The arguments go to a temporary file that is then renamed, so the record appears with its
    // content complete and the wait below cannot end on half of it.
    TestSupport::WriteFile(browser, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" \"" + record.toUtf8() + "\"\n");
    QFile::setPermissions(browser, QFile::permissions(browser) | QFileDevice::ExeOwner);
    // Split at its spaces, this name would arrive as at least four arguments, and a shell would
    // replace $(id).
    const QString page = dir.filePath(QStringLiteral("a \"page\" $(id) --new-window.html"));
    TestSupport::WriteFile(page, "<p>x</p>");
    CDocument doc(DocSaved, page, true);
    ASSERT_TRUE(PreviewInBrowser(doc, BrowserItem{QStringLiteral("Fake"), browser}));
    ASSERT_TRUE(UiWait::Until([&record] { return QFile::exists(record); }));
    const QList<QByteArray> lines = TestSupport::ReadFile(record).split('\n');
    ASSERT_EQ(lines.size(), 2);  // one argument and the empty rest after its line end
    EXPECT_EQ(QUrl(QString::fromUtf8(lines[0])).toLocalFile(), page);
    EXPECT_TRUE(lines[0].startsWith("file:///"));
}

} // namespace
