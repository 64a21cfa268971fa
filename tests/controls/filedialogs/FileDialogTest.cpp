// Open and save dialogs: the filters as tables, and the dialog driven without a modal loop.
#include "controls/filedialogs/FileDialog.h"

#include "core/encoding/CharsetTable.h"
#include "core/document/Document.h"
#include "core/language/LexerMap.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>

namespace {

// A row of a table test: both strings are UTF-8 literals turned into QString in the loop, and the
// input doubles as the failure label.
struct TextCase {
    const char* input;
    const char* expected;
};

TEST(FileDialogFilters, ExtensionListsBecomePatterns)
{
    // Empty items between semicolons drop out instead of becoming bare patterns: "c;cpp;;h" gives
    // three patterns, and ";" gives an empty string just as "" does.
    const TextCase cases[] = {
        {"c;cpp;;h", "*.c;*.cpp;*.h"}, {"", ""}, {";", ""}, {"txt", "*.txt"}, {";;py;", "*.py"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ExtensionListToPatterns(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(FileDialogFilters, QtFiltersSeparatePatternsBySpacesAndShowNamesWithoutADot)
{
    // Only the last parenthesised group is the pattern list, so "Text (x) (*.txt)" keeps its
    // "(x)". The catch-all "*.*" turns into "*" because Qt matches it as a glob, where "*.*"
    // demands a dot and would hide a name such as Makefile.
    const struct {
        FileFilter filter;
        const char* expected;
    } cases[] = {
        {{QStringLiteral("All types (*.*)"), QStringLiteral("*.*")}, "All types (*)"},
        {{QStringLiteral("C++ (*.cpp;*.h)"), QStringLiteral("*.cpp;*.h")}, "C++ (*.cpp *.h)"},
        {{QStringLiteral("Text (x) (*.txt)"), QStringLiteral("*.txt")}, "Text (x) (*.txt)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToQtNameFilter(c.filter), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(FileDialogFilters, ReplaceExtensionTable)
{
    // With replace off, an extension is added just to a name that has none, so "a.b.c" stays as it
    // is. With replace on, the part after the last dot is swapped, giving "a.b.txt". An empty
    // extension leaves the name alone in both modes, without a trailing dot.
    const struct {
        const char* name;
        const char* extension;
        bool replace;
        const char* expected;
    } cases[] = {
        {"notes", "txt", false, "notes.txt"},   {"notes", "txt", true, "notes.txt"},
        {"a.b.c", "txt", true, "a.b.txt"},      {"a.b.c", "txt", false, "a.b.c"},
        {"notes.md", "", true, "notes.md"},     {"notes", "", false, "notes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.extension), c.replace),
                  QString::fromUtf8(c.expected))
            << c.name << " " << c.extension << " " << c.replace;
}

TEST(FileDialogFilters, FirstFilterExtensionTable)
{
    // The first pattern decides, so "(*.c;*.h)" gives "c". Both "*.*" and a filter without
    // parentheses give an empty string, which ReplaceExtension takes as nothing to add.
    const TextCase cases[] = {
        {"All types (*.*)", ""}, {"C (*.c;*.h)", "c"}, {"Python (*.py)", "py"}, {"No patterns", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FirstFilterExtension(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

// The map is filled by hand with two usable languages and two that yield no pattern: one with no
// extensions and one with semicolons alone. The comparison is exact, so another language with
// extensions in the map at this point would appear in the list and fail the test.
TEST(FileDialogFilters, DocumentFiltersFollowTheLanguagesAndSkipThoseWithoutPatterns)
{
    const struct {
        const char* name;
        const char* description;
        const char* extensions;
    } languages[] = {
        {"python", "Python", "py;pyw"}, {"empty", "Empty", ""}, {"semi", "Only semicolons", ";;"},
        {"C", "C/C++", "c;;h"},
    };
    for (const auto& l : languages) {
        LexerInfo& lexer = LexerMap[QString::fromUtf8(l.name)];
        lexer.description = QString::fromUtf8(l.description);
        lexer.extensions = QString::fromUtf8(l.extensions);
    }
    // Each filter is flattened to "display|patterns", so one list comparison checks the order, the
    // shown text and the patterns together.
    QStringList document;
    for (const FileFilter& filter : BuildFileFilters(true))
        document.append(filter.display + u'|' + filter.patterns);
    // Map order is by name without regard to case: C, empty, python, semi.
    EXPECT_EQ(document, (QStringList{QStringLiteral("All types (*.*)|*.*"), QStringLiteral("C/C++ (*.c;*.h)|*.c;*.h"),
                                     QStringLiteral("Python (*.py;*.pyw)|*.py;*.pyw")}));
    // Without document mode the languages are left out although the map still holds them, which
    // leaves a single entry.
    EXPECT_EQ(BuildFileFilters(false).size(), 1u);
}

// Runs every file dialog through a script instead of a modal loop while alive.
class ScriptedDialogs {
public:
    // SetRunner hands back the runner it replaces, and the destructor puts that one in place
    // again. Two of these may be alive at once as long as they end in reverse order, which block
    // scope ensures. Copying is off because a second copy would restore the same runner twice.
    explicit ScriptedDialogs(CFileDialog::Runner script) : m_previous(CFileDialog::SetRunner(std::move(script))) {}
    ~ScriptedDialogs() { CFileDialog::SetRunner(std::move(m_previous)); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

private:
    CFileDialog::Runner m_previous;
};

// A folder with three files and a settings object whose remembered folder is elsewhere.
class FileDialogFixture : public testing::Test {
protected:
    // The remembered folder differs from the one with the files, so a test can tell from a path
    // alone whether it came from the settings or from the files. Makefile is there as a name
    // without an extension.
    void SetUp() override
    {
        for (const char* name : {"a.txt", "b.txt", "Makefile"})
            ASSERT_TRUE(TestSupport::WriteFile(m_files.FilePath(QString::fromUtf8(name)), "x"));
        m_settings.SetLastFolder(m_elsewhere.Path());
    }

    // Types the names into the dialog's name box and presses OK.
    static int Choose(QFileDialog& dialog, const QString& names)
    {
        // The name box is reached by the object name Qt gives it in its own widget dialog. A
        // native platform dialog has no such child, and the pointer would be null.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(names);
        // accept() is public and virtual in QDialog, so the call through the base still runs the
        // file dialog's override with its checks of the typed name. If that override declines to
        // close the dialog, result() has not become Accepted, and this is what the runner reports
        // back.
        static_cast<QDialog&>(dialog).accept(); // QFileDialog's own accept() is protected
        return dialog.result();
    }

    QString File(const char* name) const { return QDir(m_files.Path()).filePath(QString::fromUtf8(name)); }

    TestSupport::TempAppFolder m_files;
    TestSupport::TempAppFolder m_elsewhere;
    AppSettings m_settings;
    // Declared after m_settings so that it is destroyed first: the settings object outlives the
    // scope that refers to it.
    SettingsScope m_settingsScope{m_settings};
};

TEST_F(FileDialogFixture, OpenDialogKeepsTheControlsInOrderWithTheirIdsAndCaptions)
{
    // The dialog is built but never run here; the controls are found by their ids, as the rest of
    // the program's dialog code can do. The three null checks come first because the later lines
    // dereference the pointers.
    CFileDialog open(true);
    QWidget& dialog = open.Dialog();
    auto* label = qobject_cast<QLabel*>(Win32xx::FindDlgItem(&dialog, 1442));
    auto* list = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(&dialog, 1441));
    auto* hex = qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(&dialog, 1446));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Encoding:"));
    EXPECT_EQ(list->itemText(0), QStringLiteral("Automatic"));
    EXPECT_EQ(list->currentIndex(), 0);
    // Row 0 is "Automatic" and the character sets follow it, hence one row more than the table
    // has.
    EXPECT_EQ(list->count(), 1 + int(CharsetTable::RowCount));
    EXPECT_EQ(hex->text(), QStringLiteral("Open in Hex"));
    // findChildren() walks the tree of children, so comparing positions in its list shows the
    // order in which label, list and check box were added.
    const QList<QWidget*> order = dialog.findChildren<QWidget*>();
    EXPECT_LT(order.indexOf(label), order.indexOf(list));
    EXPECT_LT(order.indexOf(list), order.indexOf(hex));

    // A save dialog has the encoding list too, but no check box for hex.
    CFileDialog save(false);
    EXPECT_NE(Win32xx::FindDlgItem(&save.Dialog(), 1441), nullptr);
    EXPECT_EQ(Win32xx::FindDlgItem(&save.Dialog(), 1446), nullptr);
}

TEST_F(FileDialogFixture, OpenReturnsAbsolutePathsEncodingAndHexChoice)
{
    // The three rows cover a single bare name, several quoted names in one string with a character
    // set and hex chosen, and a character set that is picked and then taken back.
    const struct {
        const char* what;
        const char* typed;
        int encodingRow;   // -1: pick a character set, then "Automatic" again
        bool hex;
        QStringList expected;
    } cases[] = {
        {"one file", "a.txt", 0, false, {File("a.txt")}},
        {"three files", "\"a.txt\" \"b.txt\" \"Makefile\"", 2, true, {File("a.txt"), File("b.txt"), File("Makefile")}},
        {"encoding back to automatic", "b.txt", -1, false, {File("b.txt")}},
    };
    for (const auto& c : cases) {
        CFileDialog open(true);
        open.SetupFilters();
        QString chosenRow;
        ScriptedDialogs script([&](QFileDialog& dialog) {
            auto* list = qobject_cast<QComboBox*>(Win32xx::FindDlgItem(&dialog, 1441));
            // For -1 the list first goes to row 3 and then to row 0. This proves that "Automatic"
            // clears an earlier choice, which a row left at 0 from the start could not show.
            list->setCurrentIndex(c.encodingRow < 0 ? 3 : c.encodingRow);
            if (c.encodingRow < 0)
                list->setCurrentIndex(0);
            // The row text is noted while the dialog is open, so the expected character set can be
            // derived from what was really selected instead of being written into the table.
            chosenRow = list->currentText();
            qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(&dialog, 1446))->setChecked(c.hex);
            return Choose(dialog, QString::fromUtf8(c.typed));
        });
        const std::optional<QStringList> paths = open.DoOpen(true, m_files.Path());
        ASSERT_TRUE(paths.has_value()) << c.what;
        EXPECT_EQ(*paths, c.expected) << c.what;
        const char* name = CharsetTable::Instance().GetNameFromDisplayName(chosenRow);
        EXPECT_EQ(open.GetEncoding(), c.encodingRow <= 0 ? QString() : QString::fromLatin1(name)) << c.what;
        // Guards the comparison above against passing for the wrong reason. If the table did not
        // know the row's text, name would be null, fromLatin1 would give an empty string, and an
        // empty GetEncoding() would match it.
        EXPECT_FALSE(c.encodingRow > 0 && open.GetEncoding().isEmpty()) << c.what;
        EXPECT_EQ(open.IsOpenInHex(), c.hex) << c.what;
    }
}

TEST_F(FileDialogFixture, TheRememberedFolderChangesOnlyAfterOkWithoutAGivenFolder)
{
    const struct {
        const char* what;
        bool accept;
        bool giveFolder;
        bool remembersFiles;
    } cases[] = {
        {"ok without a folder", true, false, true},
        {"cancel without a folder", false, false, false},
        {"ok with a given folder", true, true, false},
    };
    for (const auto& c : cases) {
        // Set anew for each row, because the first case changes the remembered folder and would
        // otherwise decide where the second one starts.
        m_settings.SetLastFolder(m_elsewhere.Path());
        CFileDialog open(true);
        QString startedIn;
        ScriptedDialogs script([&](QFileDialog& dialog) {
            // Noted before the script moves the dialog to the folder with the files. That move
            // stands for the user browsing, and it is what an OK without a given folder must
            // remember and a cancel must not.
            startedIn = dialog.directory().absolutePath();
            dialog.setDirectory(m_files.Path());
            if (!c.accept) {
                dialog.reject();
                return dialog.result();
            }
            return Choose(dialog, QStringLiteral("a.txt"));
        });
        const std::optional<QStringList> paths = open.DoOpen(true, c.giveFolder ? m_files.Path() : QString());
        EXPECT_EQ(paths.has_value(), c.accept) << c.what;
        EXPECT_EQ(startedIn, QDir(c.giveFolder ? m_files.Path() : m_elsewhere.Path()).absolutePath()) << c.what;
        // Row one moves the setting from the elsewhere folder to the files folder. In row three
        // the dialog is also accepted in the files folder, yet the setting stays, since the caller
        // named the folder.
        EXPECT_EQ(m_settings.GetLastFolder(), c.remembersFiles ? QDir(m_files.Path()).absolutePath() : m_elsewhere.Path())
            << c.what;
    }
}

// A main window whose active text view is the one given.
struct ActiveViewFrame : NullMainFrame {
    // Null means that no text view is active; the test below sets it for each row.
    CTextEditView* view = nullptr;
    CTextEditView* GetActiveTextView() override { return view; }
};

TEST_F(FileDialogFixture, StartFolderFollowsTheActiveDocumentOnlyWhenAskedTo)
{
    // The rows change one condition at a time. With following on, an untitled document or a
    // missing view gives an empty folder and does not fall back to the remembered one. A given
    // folder beats both, and a save dialog ignores the follow setting.
    const struct {
        const char* what;
        bool documentMode;
        bool follow;
        int active;   // 0 none, 1 a saved file, 2 untitled
        bool giveFolder;
        int expected; // 0 empty, 1 the file's folder, 2 the remembered folder, 3 the given folder
    } cases[] = {
        {"not following: the remembered folder", true, false, 1, false, 2},
        {"following a saved file", true, true, 1, false, 1},
        {"following an untitled document", true, true, 2, false, 0},
        {"following without an active view", true, true, 0, false, 0},
        {"a given folder wins", true, true, 1, true, 3},
        {"a save dialog never follows", false, true, 1, false, 2},
    };
    CDocument saved(DocSaved, File("a.txt"), true);
    CDocument untitled(DocUntitled, QString(), true);
    CTextEditView view;
    view.Create();
    ActiveViewFrame frame;
    // While this is alive the frame is the main window service, through which the dialog finds the
    // active view.
    ServiceScope<IMainFrame> frameScope(frame);
    const QString given = QDir::tempPath();
    for (const auto& c : cases) {
        m_settings.dirFollowCurDoc = c.follow;
        // The view holds the saved document even in the row without an active view. The empty
        // result there comes from the frame's null pointer, not from a missing document.
        view.SetDocument(c.active == 2 ? &untitled : &saved);
        frame.view = c.active == 0 ? nullptr : &view;
        // The order matches the codes in the table's expected column, so a code is used directly
        // as the index.
        const QString expected[] = {QString(), QDir(m_files.Path()).absolutePath(), m_elsewhere.Path(), given};
        CFileDialog dialog(c.documentMode);
        EXPECT_EQ(dialog.InitialDir(c.giveFolder ? given : QString()), expected[c.expected]) << c.what;
    }
    // Lets go of the document while both documents still exist.
    view.SetDocument(nullptr);
}

TEST_F(FileDialogFixture, SaveStartsWithTheNameAndReturnsTheChosenPath)
{
    // The typed "new" has no extension, and the single filter, for all types, supplies none. The
    // "md" of "new.md" comes from the name set before the dialog ran.
    CFileDialog save(false);
    save.SetFileName(QStringLiteral("notes.md"));
    save.SetupFilters();
    QString offered;
    ScriptedDialogs script([&](QFileDialog& dialog) {
        offered = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        return Choose(dialog, QStringLiteral("new"));
    });
    EXPECT_EQ(save.DoSave(m_files.Path()), File("new.md"));
    EXPECT_EQ(offered, QStringLiteral("notes.md"));
    EXPECT_EQ(save.Dialog().nameFilters(), QStringList{QStringLiteral("All types (*)")});

    // Takes over from the first script for a second run of the same dialog object. A cancelled
    // save gives an empty path, not the name from the earlier run.
    ScriptedDialogs cancel([](QFileDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    EXPECT_EQ(save.DoSave(m_files.Path()), QString());
}

// A folder whose name is not UTF-8 cannot be shown by the dialog: the save starts from the nearest folder it
// can show with the whole path in the name field, and an OK saves in that folder, by its bytes.
TEST_F(FileDialogFixture, SaveInAFolderTheDialogCannotShowKeepsThatFolder)
{
    // The byte 0xFF occurs in no valid UTF-8. The folder is therefore made and removed by its raw
    // bytes through the C library, with FileNameToBytes turning the program's form of the name
    // back into them.
    const QString folder = m_files.Path() + u'/' + FileNameFromBytes("d\xff");
    ASSERT_EQ(::mkdir(FileNameToBytes(folder).constData(), 0700), 0);
    // The folder is still empty at the end, as rmdir needs, because DoSave merely returns a path
    // and writes nothing.
    const auto removeFolder = qScopeGuard([&folder] { ::rmdir(FileNameToBytes(folder).constData()); });
    CFileDialog save(false);
    save.SetFileName(QStringLiteral("t.txt"));
    QString shownFolder;
    QString offered;
    ScriptedDialogs script([&](QFileDialog& dialog) {
        shownFolder = dialog.directory().absolutePath();
        offered = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        return Choose(dialog, offered);
    });
    // The offered text is accepted unchanged, and the result holds the original byte again. So the
    // shown form of the whole path must read back to the same folder, although the dialog itself
    // stood in the parent.
    EXPECT_EQ(save.DoSave(folder), folder + QStringLiteral("/t.txt"));
    EXPECT_EQ(shownFolder, QDir(m_files.Path()).absolutePath());
    EXPECT_EQ(offered, ShownFileName(folder + QStringLiteral("/t.txt")));
}

// Qt checks the name as typed; a name that reads back to other bytes ("\xHH" typed, a name listed with
// U+FFFD) was never checked by it: every save road asks the program's own question and No stays in the
// dialog (cancelled here), every open road opens the file read back.
TEST_F(FileDialogFixture, NamesReadBackToOtherBytesAreCheckedOnEveryRoad)
{
    // Two files cover the two places a stray byte can be: in the folder's name with a plain file
    // name, and in the file's own name inside a plain folder. Both exist with content, so saving
    // over either must ask first.
    const QString oddFolder = m_files.Path() + u'/' + FileNameFromBytes("d\xff");
    ASSERT_EQ(::mkdir(FileNameToBytes(oddFolder).constData(), 0700), 0);
    const QString inOddFolder = oddFolder + QStringLiteral("/t.txt");
    const QString oddName = m_files.Path() + u'/' + FileNameFromBytes("b\xfe.txt");
    for (const QString& path : {inOddFolder, oddName}) {
        std::FILE* file = std::fopen(FileNameToBytes(path).constData(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("old", file);
        std::fclose(file);
    }
    // The file inside the odd folder has to go before the folder, since rmdir refuses one that is
    // not empty.
    const auto removeFiles = qScopeGuard([&] {
        ::unlink(FileNameToBytes(inOddFolder).constData());
        ::unlink(FileNameToBytes(oddName).constData());
        ::rmdir(FileNameToBytes(oddFolder).constData());
    });
    using SaveRoad = std::function<QString(const QString& folder)>;
    // Both ways to ask for a save path run through the same cases, so a check present in one and
    // absent from the other shows up.
    const struct {
        const char* road;
        SaveRoad save;
    } roads[] = {
        {"Save As", [](const QString& folder) {
             CFileDialog save(false);
             save.SetFileName(QStringLiteral("t.txt"));
             return save.DoSave(folder);
         }},
        {"plain save dialog", [](const QString& folder) {
             return CFileDialog::ChooseFile(nullptr, CFileDialog::Purpose::Save, folder + QStringLiteral("/t.txt"),
                                            QStringLiteral("Text (*.txt)"));
         }},
    };
    // The last row answers No although no question is expected. If one were asked by mistake, the
    // answer would cancel the save and the path would come back empty, so the row fails on its
    // result as well as on its count.
    const struct {
        const char* what;
        QString folder;
        QString typed;  // empty: the name the dialog offers
        int answer;
        QString expected;
        bool asked;
    } cases[] = {
        {"typed bytes, Yes", oddFolder, QString(), Platform::IdYes, inOddFolder, true},
        {"typed bytes, No", oddFolder, QString(), Platform::IdNo, QString(), true},
        {"listed with U+FFFD, Yes", m_files.Path(), QStringLiteral("b\uFFFD.txt"), Platform::IdYes, oddName, true},
        {"listed with U+FFFD, No", m_files.Path(), QStringLiteral("b\uFFFD.txt"), Platform::IdNo, QString(), true},
        {"new name by bytes", oddFolder, ShownFileName(oddFolder + QStringLiteral("/new.txt")), Platform::IdNo,
         oddFolder + QStringLiteral("/new.txt"), false},
    };
    for (const auto& road : roads) {
        for (const auto& c : cases) {
            QStringList questions;
            // Message boxes are answered here instead of being shown. The answerer belongs to one
            // round and is put back by the guard, because it refers to that round's question list
            // and table row.
            const Platform::MessageBoxAnswerer previous =
                Platform::SetMessageBoxAnswerer([&](const Platform::MessageBoxRequest& request) {
                    questions.append(request.text);
                    return c.answer;
                });
            const auto restore = qScopeGuard([&] { Platform::SetMessageBoxAnswerer(previous); });
            ScriptedDialogs script([&](QFileDialog& dialog) {
                auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                return Choose(dialog, c.typed.isEmpty() ? field->text() : c.typed);
            });
            EXPECT_EQ(road.save(c.folder), c.expected) << road.road << ", " << c.what;
            // value(0) gives an empty string when nothing was asked, so the line holds for the
            // silent case too.
            const QString replaced = questions.value(0);
            EXPECT_EQ(questions.size(), c.asked ? 1 : 0) << road.road << ", " << c.what;
            if (c.asked) {
                EXPECT_TRUE(replaced.endsWith(QStringLiteral("already exists.\nDo you want to replace it?")))
                    << road.road << ", " << c.what << ": " << replaced.toStdString();
            }
        }
    }

    using OpenRoad = std::function<QString()>;
    // Both roads start at the root folder and get a full path typed, so the file must be found
    // from the text alone, not from the folder the dialog stands in.
    const struct {
        const char* road;
        OpenRoad open;
    } openRoads[] = {
        {"Open", [] {
             CFileDialog open(true);
             const std::optional<QStringList> chosen = open.DoOpen(false, QDir::rootPath());
             return chosen.has_value() ? chosen->value(0) : QString();
         }},
        {"plain open dialog", [] {
             return CFileDialog::ChooseFile(nullptr, CFileDialog::Purpose::Open, QDir::rootPath(), QStringLiteral("All (*)"));
         }},
    };
    for (const auto& road : openRoads) {
        for (const QString& path : {inOddFolder, oddName}) {
            QString listed = path;  // as the dialog lists it: every stray byte U+FFFD
            // In the program's form of a name a stray byte appears as a low surrogate. Replacing
            // it gives what a listing shows: the name with byte 0xFE between "b" and ".txt"
            // becomes "b", U+FFFD, ".txt".
            for (QChar& c : listed)
                c = c.isLowSurrogate() ? QChar(0xFFFD) : c;
            for (const QString& typed : {ShownFileName(path), listed}) {
                // Qt's own refusal ("File not found") is a modal box: close it rather than hang.
                QStringList refusals;
                // A modal box runs its own event loop, in which this timer still fires every 50
                // ms. Its text is kept, so a refusal fails the check below instead of stopping the
                // run.
                QTimer closer;
                QObject::connect(&closer, &QTimer::timeout, [&refusals] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        refusals.append(box->text());
                        box->reject();
                    }
                });
                closer.start(50);
                // The user reaches accept() through the Open button or Enter, which Qt greys for such names.
                bool openUsable = false;
                ScriptedDialogs script([&](QFileDialog& dialog) {
                    // A row left selected in the list (Qt's completion selects one) does not outweigh the name.
                    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
                    const auto* model = qobject_cast<const QFileSystemModel*>(list->model());
                    list->selectionModel()->select(model->index(File("a.txt")),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
                    const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                    // Read after the text is set, since the typed name decides the button's state.
                    // Choose() calls accept() directly and would get past a disabled button, so
                    // this needs a check of its own.
                    openUsable = buttons->button(QDialogButtonBox::Open)->isEnabled();
                    return Choose(dialog, typed);
                });
                EXPECT_EQ(road.open(), path) << road.road << ", " << typed.toStdString();
                EXPECT_TRUE(openUsable) << road.road << ", " << typed.toStdString();
                EXPECT_EQ(refusals, QStringList()) << road.road << ", " << typed.toStdString();
            }
        }
    }
    // The folder picker takes a folder typed with "\xHH" for its stray byte, or as listed, as Open takes a file.
    QString listedFolder = oddFolder;
    for (QChar& c : listedFolder)
        c = c.isLowSurrogate() ? QChar(0xFFFD) : c;
    for (const QString& typed : {ShownFileName(oddFolder), listedFolder}) {
        bool chooseUsable = false;
        ScriptedDialogs script([&](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            // The folder picker's confirming button is looked up under the same standard role,
            // Open, as in the file dialogs.
            chooseUsable = buttons->button(QDialogButtonBox::Open)->isEnabled();
            return Choose(dialog, typed);
        });
        EXPECT_EQ(CFileDialog::BrowseForFolder(nullptr, QDir::rootPath()), oddFolder) << typed.toStdString();
        EXPECT_TRUE(chooseUsable) << typed.toStdString();
    }
}

} // namespace
