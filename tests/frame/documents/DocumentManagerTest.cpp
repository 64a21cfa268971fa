// The document road through the main window: opening from every source, saving, closing, outside
// changes, the compare tool and the snippet document.
#include "frame/documents/DocumentManager.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "editing/hex/HexEditView.h"
#include "controls/filedialogs/FileDialog.h"
#include "frame/MainFrame.h"
#include "frame/commands/TemplateCommands.h"
#include "frame/statusbar/MyStatusBar.h"
#include "frame/statusbar/StatusTexts.h"
#include "frame/tabs/TabGroupArea.h"
#include "panels/CodeLibrary/CodeLibSearchText.h"
#include "panels/CodeLibrary/SqliteSnippetStore.h"
#include "panels/Tags/TagsManager.h"
#include "platform/FileNameBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <deque>
#include <fstream>
#include <map>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace TestSupport;

// Answers message boxes from a queue (then with the fallback) and records their texts.
class ScriptedAnswers {
public:
    // The previous answerer is kept and put back by the destructor, so objects in nested scopes
    // work as long as they end in reverse order.
    explicit ScriptedAnswers(std::deque<int> answers = {}, int fallback = Platform::IdNo)
        : m_answers(std::move(answers)), m_fallback(fallback)
    {
        m_previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
            m_texts << request.text;
            // An unexpected extra box gets the fallback instead of stopping the run. A test that
            // cares must therefore check how many texts were recorded.
            if (m_answers.empty())
                return m_fallback;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~ScriptedAnswers() { Platform::SetMessageBoxAnswerer(m_previous); }
    // The installed lambda holds this object's address, so a copy would not be the one that
    // answers, and its destructor would put the old answerer back too early.
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    const QStringList& Texts() const { return m_texts; }

private:
    std::deque<int> m_answers;
    int m_fallback;
    QStringList m_texts;
    Platform::MessageBoxAnswerer m_previous;
};

// Records panel notifications; the rest as the real window answers.
class NotificationSpy : public NullMainFrame {
public:
    // The document and the last argument are dropped; tests count the pairs of panel and code.
    void NotifyPanel(int panelId, int code, CDocument*, sptr_t) override { sent.emplace_back(panelId, code); }
    // Until SetUp has set the frame, no document counts as a snippet.
    bool IsSnippetDocument(const CDocument* doc) override { return frame != nullptr && frame->IsSnippetDocument(doc); }
    int Count(int panelId, int code) const
    {
        return static_cast<int>(std::count(sent.begin(), sent.end(), std::make_pair(panelId, code)));
    }

    CMainFrame* frame = nullptr;
    std::vector<std::pair<int, int>> sent;
};

// The tests drive a real main window on a temporary folder, with settings of their own and the spy
// in place of the main window service. Open, Write and Trigger are the short ways in; the spy and
// ScriptedAnswers show what the window told its panels and asked the user.
class DocumentRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>();
        // The path is set before the first update, so that the window's stored state goes to the
        // temporary folder.
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
        // Without an untitled document at the start, the tab count begins at 0, which the tests
        // rely on.
        frame->SetNewUntitledAtStart(false);
        frame->OnInitialUpdate();
        spy.frame = frame.get();
    }
    void TearDown() override
    {
        // The window goes first, while the settings and services it works with still exist.
        frame.reset();
    }

    // Returns the full path, so that a call can be put straight into Open.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.FilePath(name);
        WriteFile(path, bytes);
        return path;
    }
    DocumentManager& Docs() { return frame->Documents(); }
    void Trigger(int id)
    {
        // QAction::trigger does nothing on a disabled action, so the states must match the current
        // document before the action is triggered.
        frame->UpdateCommandStates();
        frame->GetCommandAction(id)->trigger();
    }
    // Picks the first template of the New button's menu.
    void NewFromFirstTemplate()
    {
        // The menu is built from settings.templates, so a test must have put at least one template
        // there; otherwise there is no action 0.
        QMenu menu;
        FillTemplateMenu(&menu, settings.templates, [this](int id) {
            NewFromTemplate(TemplateHost{&Docs(), [this] { return frame->GetActiveTextView(); }}, settings.templates, id);
        });
        menu.actions().at(0)->trigger();
    }
    int TabCount() { return frame->TabGroups().TabCount(); }
    // Gives null when the file is refused. On success the document is looked up by the path as
    // given, so another spelling of an open file leads to the same document.
    CDocument* Open(const QString& path, int mode = OpenDecide)
    {
        OpenFileRequest request;
        request.path = path;
        request.mode = mode;
        return Docs().OpenFile(request) != 0 ? Docs().FindDocumentByPath(path) : nullptr;
    }
    // Leaves the file on disk with "old" and a line end while the view holds the given text. A
    // later read of the file thus tells whether the document was saved.
    CDocument* OpenModified(const QString& name, const QString& text)
    {
        CDocument* doc = Open(Write(name, "old\n"));
        if (doc != nullptr) {
            Docs().TextViewOf(doc)->SetText(text);
            doc->SetModified(true);
        }
        return doc;
    }
    // Moves the file's modification time so that a rewrite within the same tick is seen.
    static void Touch(const QString& path, const QByteArray& bytes)
    {
        WriteFile(path, bytes);
        QFile file(path);
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Five seconds are added to the time the write has just set, so the result is later than
        // the time noted when the file was opened.
        file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(5), QFileDevice::FileModificationTime);
    }

    // The order matters: the two scopes refer to the settings and the spy, which are declared
    // before them and so are destroyed after them.
    TempAppFolder folder;
    AppSettings settings;
    SettingsScope settingsScope{settings};
    NotificationSpy spy;
    ServiceScope<IMainFrame> spyScope{spy};
    std::unique_ptr<CMainFrame> frame;
};

// The link, the path through a subfolder and the doubled slash all lead to the same file. They
// must give the same document, without another tab or another notice to the File List.
TEST_F(DocumentRoad, OneFileGivesOneTabWhateverItsSpelling)
{
    const QString path = Write(QStringLiteral("a.txt"), "a\nb\nc\n");
    QDir().mkdir(folder.FilePath(QStringLiteral("sub")));
    QFile::link(path, folder.FilePath(QStringLiteral("link.txt")));
    CDocument* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    for (const QString& spelling : {path, folder.FilePath(QStringLiteral("link.txt")),
                                    folder.FilePath(QStringLiteral("sub/../a.txt")), folder.Path() + QStringLiteral("//a.txt")})
        EXPECT_EQ(Open(spelling), doc) << qPrintable(spelling);
    EXPECT_EQ(TabCount(), 1);
    EXPECT_EQ(spy.Count(PanelFileList, NotifyFileOpened), 1);

    // A request with a view state moves the open document's caret.
    OpenFileRequest request;
    request.path = path;
    request.viewState.line = 2;
    request.viewState.caret = 4;
    request.viewState.anchor = 4;
    EXPECT_EQ(Docs().OpenFile(request), 1);
    EXPECT_EQ(Docs().TextViewOf(doc)->GetCaret(), 4);
}

TEST_F(DocumentRoad, FoldersPipesAndMissingFilesAreRefusedWithAMessage)
{
    const QString fifo = folder.FilePath(QStringLiteral("pipe"));
    // Opening a pipe that has no writer for reading would block, so a pipe has to be recognised
    // before its content is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ScriptedAnswers answers;
    for (const QString& path : {folder.Path(), fifo, folder.FilePath(QStringLiteral("missing.txt"))})
        EXPECT_EQ(Open(path), nullptr) << qPrintable(path);
    // One message for each of the three paths.
    EXPECT_EQ(answers.Texts().size(), 3);
    EXPECT_EQ(TabCount(), 0);
    EXPECT_EQ(CurrentDocuments().Count(), 0u);
    EXPECT_EQ(spy.Count(PanelFileList, NotifyFileOpened), 0);
}

TEST_F(DocumentRoad, ExtensionlessFilesAreTextUnlessTheyHoldNul)
{
    CDocument* readme = Open(Write(QStringLiteral("README"), "plain words\n"));
    // The length is given because the bytes hold NUL, at which a plain literal would end. The
    // literal is split after \x7f because the E that follows would be read as another hex digit.
    CDocument* blob = Open(Write(QStringLiteral("blob"), QByteArray("\x7f" "ELF\0\0\1", 7)));
    ASSERT_NE(readme, nullptr);
    ASSERT_NE(blob, nullptr);
    EXPECT_FALSE(readme->IsHexMode());
    EXPECT_TRUE(blob->IsHexMode());
    EXPECT_NE(Docs().HexViewOf(blob), nullptr);
}

TEST_F(DocumentRoad, DroppedFilesOpenEachAndTheLastIsActive)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        urls << QUrl::fromLocalFile(Write(QString::fromLatin1(name), name));
    data.setUrls(urls);
    // The result is the number of files opened, and they open in the order of the list, which
    // makes the last one active.
    EXPECT_EQ(frame->OnDropFiles(&data), 3);
    EXPECT_EQ(TabCount(), 3);
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    EXPECT_EQ(frame->GetActiveDocument()->GetFileName(), QStringLiteral("three.txt"));
}

TEST_F(DocumentRoad, AHandOffLineGoesToEveryFileJustOpened)
{
    const QString before = Write(QStringLiteral("before.txt"), "1\n2\n3\n4\n");
    const QString first = Write(QStringLiteral("first.txt"), "1\n2\n3\n4\n");
    const QString second = Write(QStringLiteral("second.txt"), "1\n2\n3\n4\n");
    CDocument* active = Open(before);
    Docs().OpenFileList({first, second}, CmdLinePos{3, -1});
    EXPECT_EQ(Docs().TextViewOf(active)->GetCurrentLine(), 0);
    for (const QString& path : {first, second})
        EXPECT_EQ(Docs().TextViewOf(Docs().FindDocumentByPath(path))->GetCurrentLine(), 2) << qPrintable(path);
    EXPECT_EQ(frame->GetActiveDocument(), Docs().FindDocumentByPath(second));
}

TEST_F(DocumentRoad, RecentFilesShowNewestFirstAndLoseEntriesThatFailToOpen)
{
    const QString older = Write(QStringLiteral("older.txt"), "o");
    const QString newer = Write(QStringLiteral("newer.txt"), "n");
    Open(older);
    Open(newer);
    Docs().CloseAllDocuments();
    QAction* placeholder = frame->GetCommandAction(CommandRanges::RecentFiles.first);
    ASSERT_NE(placeholder, nullptr);
    // The entries are filled in when their menu is about to show. The signal is sent by hand to
    // the menus that hold the placeholder, so no menu has to open.
    for (QObject* owner : placeholder->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner))
            emit menu->aboutToShow();   // as when the File menu opens
    }
    EXPECT_EQ(placeholder->text(), QStringLiteral("&1 ") + newer);
    QAction* second = frame->GetCommandAction(CommandRanges::RecentFiles.first + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("&2 ") + older);
    // Two files were opened, so the third entry has nothing to show and must be hidden.
    EXPECT_FALSE(frame->GetCommandAction(CommandRanges::RecentFiles.first + 2)->isVisible());

    QFile::remove(newer);
    ScriptedAnswers answers;
    // The failed open returns 0 and drops its entry. The older file moves up, so the same command
    // id opens it on the next call.
    EXPECT_EQ(frame->OnCommand(static_cast<unsigned>(CommandRanges::RecentFiles.first)), 0);
    EXPECT_EQ(Docs().RecentFiles().Paths(), QStringList{older});
    EXPECT_EQ(frame->OnCommand(static_cast<unsigned>(CommandRanges::RecentFiles.first)), 1);
    EXPECT_EQ(frame->GetActiveDocument()->GetPathName(), older);
}

TEST_F(DocumentRoad, ACaretComesBackFromTheFileHistory)
{
    const QString path = Write(QStringLiteral("history.txt"), "aaa\nbbb\nccc\n");
    CDocument* doc = Open(path);
    // Offset 6 lies in the second line, so neither the start nor the end of the text could pass
    // for it.
    Docs().TextViewOf(doc)->GotoPos(6);
    EXPECT_EQ(Docs().CloseDocument(doc), 1);
    // Closing is what writes the entry, and the second Open reads the caret from it.
    ASSERT_EQ(settings.historyFiles.size(), 1u);
    doc = Open(path);
    EXPECT_EQ(Docs().TextViewOf(doc)->GetCaret(), 6);
}

TEST_F(DocumentRoad, ARecentFileFromTheStoredHistoryShowsItsCaretWithNothingSelected)
{
    const QString path = Write(QStringLiteral("stored.txt"), "aaa\nbbb\nccc\n");
    // The shipped settings with one stored entry, as the last run wrote them.
    QFile shipped(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray config = shipped.readAll();
    // If the shipped file did not hold this exact element, the replacement would do nothing, and
    // the size check after loading would catch it.
    config.replace("<HistoryFiles />", "<HistoryFiles><HistoryFile path=\"" + path.toUtf8() + "\" position=\"6\" /></HistoryFiles>");
    WriteFile(folder.FilePath(QStringLiteral("config.xml")), config);
    ASSERT_TRUE(settings.LoadConfig());
    ASSERT_EQ(settings.historyFiles.size(), 1u);
    Docs().RecentFiles().SetPaths({path});
    EXPECT_EQ(frame->OnCommand(static_cast<unsigned>(CommandRanges::RecentFiles.first)), 1);
    CTextEditView* view = Docs().TextViewOf(Docs().FindDocumentByPath(path));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCaret(), 6);
    // The stored entry holds one position. An anchor left at 0 would select the first six
    // characters, so both ends are checked.
    EXPECT_EQ(view->GetAnchor(), 6);
}

TEST_F(DocumentRoad, SavingDecidesByStateAndNeverLosesWork)
{
    int chooserCalls = 0;
    QString chosenPath;
    QString chosenCharset;
    // The lambda reads the two variables by reference, so the test changes the next answer by
    // assigning to them. An empty path stands for Cancel.
    Docs().SetSavePathChooser([&](CDocument&, QString& charset) {
        ++chooserCalls;
        charset = chosenCharset;
        return chosenPath;
    });

    // A titled document without changes is not saved.
    CDocument* clean = Open(Write(QStringLiteral("clean.txt"), "x\n"));
    // The result 0 means that nothing was written, and the user was not asked for a name either.
    EXPECT_EQ(Docs().SaveDocument(clean), 0);
    EXPECT_EQ(chooserCalls, 0);

    // An untitled one asks for a name even without changes; cancelling saves nothing.
    Docs().NewFile();
    CDocument* untitled = frame->GetActiveDocument();
    EXPECT_EQ(Docs().SaveDocument(untitled), 0);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(untitled->IsUntitled());

    // Save As in UTF-16LE writes its byte-order mark, and the character set stays for the next save.
    Docs().TextViewOf(untitled)->SetText(QStringLiteral("wide"));
    chosenPath = folder.FilePath(QStringLiteral("wide.txt"));
    chosenCharset = QStringLiteral("UTF-16LE");
    EXPECT_EQ(Docs().SaveDocument(untitled), 1);
    EXPECT_TRUE(ReadFile(chosenPath).startsWith("\xFF\xFE"));
    EXPECT_EQ(untitled->GetPathName(), chosenPath);
    EXPECT_FALSE(untitled->IsModified());
    EXPECT_EQ(spy.Count(PanelFtpExplorer, NotifyDocumentSaved), 0);   // Save As uploads nothing
    EXPECT_EQ(spy.Count(PanelFileList, NotifyRefresh), 1);   // the File List shows the new name
    // This second save goes to the known path without the chooser. It must write UTF-16LE again,
    // though the character set was given to Save As alone.
    Docs().TextViewOf(untitled)->SetText(QStringLiteral("wider"));
    untitled->SetModified(true);
    EXPECT_EQ(Docs().SaveDocument(untitled), 1);
    // Two bytes of mark and five characters of two bytes make 12. The length is given because
    // every second byte of the text is NUL.
    EXPECT_EQ(ReadFile(chosenPath), QByteArray("\xFF\xFEw\0i\0d\0e\0r\0", 12));

    // A save into a removed folder fails, says why, keeps the changes and uploads nothing.
    QDir().mkdir(folder.FilePath(QStringLiteral("gone")));
    CDocument* doomed = OpenModified(QStringLiteral("gone/doomed.txt"), QStringLiteral("precious"));
    ASSERT_NE(doomed, nullptr);
    // The whole folder is removed, because a missing file alone could simply be written anew.
    ASSERT_TRUE(QDir(folder.FilePath(QStringLiteral("gone"))).removeRecursively());
    ScriptedAnswers answers;
    EXPECT_EQ(Docs().SaveDocument(doomed), 0);
    EXPECT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(doomed->IsModified());
    // The one notice comes from the second save of wide.txt; the failed save must not add another.
    EXPECT_EQ(spy.Count(PanelFtpExplorer, NotifyDocumentSaved), 1);
    // Every panel that asked for the notice hears the same ones.
    EXPECT_EQ(spy.Count(PanelFunctionList, NotifyDocumentSaved), 1);

    // Save As onto a file open in another tab is refused: two documents would overwrite each other.
    chosenPath = clean->GetPathName();
    // The document keeps its old path after the refusal, even though that path can no longer be
    // written to.
    EXPECT_EQ(Docs().SaveDocumentAs(doomed), 0);
    EXPECT_EQ(doomed->GetPathName(), folder.FilePath(QStringLiteral("gone/doomed.txt")));
}

// Types the path into a file dialog's name box and presses OK; an empty path cancels.
int AnswerFileDialog(QFileDialog& dialog, const QString& path)
{
    // An empty path stands for the user's Cancel. Either way the dialog's own result is returned,
    // which is what a CFileDialog runner has to hand back.
    if (path.isEmpty()) {
        static_cast<QDialog&>(dialog).reject();
        return dialog.result();
    }
    // The name box is found by the object name it has in Qt's own dialog; a native dialog has no
    // such child.
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept() is protected
    return dialog.result();
}

TEST_F(DocumentRoad, NewFileAtAPathAndSavingAnUntitledOneThroughTheDialogs)
{
    // At a path: the file is made empty and its document is still untitled until saved.
    const QString made = folder.FilePath(QStringLiteral("made here.txt"));
    EXPECT_EQ(Docs().NewFile(made), 1);
    EXPECT_EQ(ReadFile(made), QByteArray());
    EXPECT_TRUE(QFileInfo(made).isFile());
    CDocument* atPath = frame->GetActiveDocument();
    ASSERT_NE(atPath, nullptr);
    EXPECT_EQ(atPath->GetPathName(), made);
    EXPECT_TRUE(atPath->IsUntitled());
    EXPECT_EQ(TabCount(), 1);
    {
        // The open dialog choosing that file brings back its tab, not a second one.
        Docs().NewFile();
        // The runner is global and refers to a local path, so the previous one is put back as soon
        // as the call is over.
        const CFileDialog::Runner previous =
            CFileDialog::SetRunner([&made](QFileDialog& dialog) { return AnswerFileDialog(dialog, made); });
        EXPECT_EQ(Docs().OnFileOpen(), 1);
        CFileDialog::SetRunner(previous);
        EXPECT_EQ(frame->GetActiveDocument(), atPath);
        // The two tabs are the document at the path and the untitled one opened just above, which
        // had taken the focus from it.
        EXPECT_EQ(TabCount(), 2);
    }
    // A folder that is gone: nothing is made and no tab appears.
    EXPECT_EQ(Docs().NewFile(folder.FilePath(QStringLiteral("gone/new.txt"))), 0);
    EXPECT_EQ(TabCount(), 2);

    // Saving an untitled document asks the save dialog; Cancel writes nothing, a name writes there.
    Docs().NewFile();
    CDocument* untitled = frame->GetActiveDocument();
    Docs().TextViewOf(untitled)->SetText(QStringLiteral("kept"));
    untitled->SetModified(true);
    const QString chosen = folder.FilePath(QStringLiteral("chosen.txt"));
    QString answer;
    const CFileDialog::Runner previous =
        CFileDialog::SetRunner([&answer](QFileDialog& dialog) { return AnswerFileDialog(dialog, answer); });
    // The answer is still empty here, so the dialog is cancelled. The document must stay untitled
    // and modified, since its text has not been written.
    EXPECT_EQ(Docs().SaveDocument(untitled), 0);
    EXPECT_TRUE(untitled->IsUntitled());
    EXPECT_TRUE(untitled->IsModified());
    answer = chosen;
    EXPECT_EQ(Docs().SaveDocument(untitled), 1);
    CFileDialog::SetRunner(previous);
    EXPECT_EQ(ReadFile(chosen), QByteArray("kept"));
    EXPECT_EQ(untitled->GetPathName(), chosen);
    EXPECT_FALSE(untitled->IsUntitled());
    EXPECT_FALSE(untitled->IsModified());
}

// Types the text as key presses, as a user does (any character, unlike QTest's key clicks).
void Type(QWidget& view, const QString& text)
{
    // One event is sent for each UTF-16 unit. A character above U+FFFF would arrive as two halves,
    // so the texts typed here stay below that.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&view, &press);
    }
}

// Every road to a document without a file gives one that holds whatever is typed, says it will write
// UTF-8 and writes it so, without a mark.
TEST_F(DocumentRoad, DocumentsWithoutAFileKeepEveryCharacterTypedAndSaveItAsUtf8)
{
    // The accented letters exist in Latin-1, the euro sign does not, and the Japanese characters
    // are in no Western set. A document in a single-byte set would lose some of them.
    const QString typed = QStringLiteral("caf\u00e9 \u00fc \u20ac \u65e5\u672c");
    const QByteArray typedUtf8 = typed.toUtf8();
    const QString latin1Template = Write(QStringLiteral("letter.txt"), "Cher ami, \xe0 bient\xf4t !\n$0");
    // The template file is not UTF-8 and ends in $0. The new document must hold its text as UTF-8,
    // without the $0, and with the caret where that stood.
    settings.templates = {TemplateItem{QStringLiteral("Letter"), latin1Template}};
    const struct {
        const char* label;
        // Running a road must leave its document active, because the loop then takes the active
        // document and view.
        std::function<void()> make;
        QByteArray before; // the text the road starts with, in UTF-8
    } roads[] = {
        {"File > New", [&] { Trigger(CommandId::New); }, ""},
        {"a script's New", [&] { frame->SendCommand(CommandId::New); }, ""},
        {"a template in Latin-1",
         [&] { NewFromFirstTemplate(); },
         "Cher ami, \xc3\xa0 bient\xc3\xb4t !\n"},
        {"a file gone and reset to untitled",
         [&] {
             const QString path = Write(QStringLiteral("reset.txt"), "old");
             CDocument* doc = Open(path);
             ASSERT_NE(doc, nullptr);
             QFile::remove(path);
             // The text goes with the file: the expected start is empty, although the document
             // held "old".
             doc->ResetToUntitled();
         },
         ""},
    };
    QString answer;
    const CFileDialog::Runner previous =
        CFileDialog::SetRunner([&answer](QFileDialog& dialog) { return AnswerFileDialog(dialog, answer); });
    int saved = 0;
    for (const auto& road : roads) {
        road.make();
        CDocument* doc = frame->GetActiveDocument();
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr) << road.label;
        Type(*view, typed);
        frame->UpdateStatusBar();
        EXPECT_EQ(frame->GetStatusBar()->PartText(StatusCharset), QStringLiteral("UTF-8")) << road.label;
        // The view and the document keep the line end mode separately, and typing follows the
        // view, so the two must agree.
        EXPECT_EQ(view->Calls().EOLMode(), doc->GetEolMode()) << road.label;

        // Each road needs a name of its own: the reopened document stays open, and Save As onto a
        // file that is open in another tab is refused.
        answer = folder.FilePath(QStringLiteral("saved%1.txt").arg(saved++));
        Trigger(CommandId::SaveAs);
        EXPECT_EQ(ReadFile(answer), road.before + typedUtf8) << road.label;
        ASSERT_EQ(Docs().CloseDocument(doc), 1) << road.label;
        CDocument* reopened = Open(answer);
        ASSERT_NE(reopened, nullptr) << road.label;
        // This looks at the bytes the view itself holds, so a wrong reading of the file cannot be
        // hidden by a conversion on the way out.
        EXPECT_EQ(QByteArray(Docs().TextViewOf(reopened)->Calls().CharacterPointer()), road.before + typedUtf8)
            << road.label;
        EXPECT_EQ(reopened->GetEncoding(), QStringLiteral("UTF-8")) << road.label;
    }
    CFileDialog::SetRunner(previous);

    // A Latin-1 file keeps its bytes, edited or not, and says which set it is in.
    const QByteArray latin1 = "Ch\xe8re Zo\xe9, \xe0 l'\xe9t\xe9 prochain. Gr\xfc\xdf" "e aus K\xf6ln.\n";
    CDocument* file = Open(Write(QStringLiteral("latin1.txt"), latin1));
    ASSERT_NE(file, nullptr);
    frame->UpdateStatusBar();
    EXPECT_EQ(frame->GetStatusBar()->PartText(StatusCharset), QStringLiteral("Western European (WINDOWS-1252)"));
    CTextEditView* view = Docs().TextViewOf(file);
    view->Calls().DocumentEnd();
    // The typed character must be saved as the single byte E9, the set of the file, and not as the
    // two bytes of UTF-8.
    Type(*view, QStringLiteral("\u00e9"));
    EXPECT_EQ(Docs().SaveDocument(file), 1);
    EXPECT_EQ(ReadFile(file->GetPathName()), latin1 + "\xe9");
}

// Every road that makes or empties a document writes this system's line end, LF, unless the user chose
// another; a file with line ends of its own keeps them. The status bar names what a save writes.
TEST_F(DocumentRoad, EveryRoadToANewOrEmptiedDocumentWritesTheNewDocumentLineEnds)
{
    // The empty template holds no line end, so a document made from it has to take the chosen one.
    settings.templates = {TemplateItem{QStringLiteral("Empty"), Write(QStringLiteral("empty.tpl"), "")}};
    const struct {
        const char* label;
        std::function<void()> make;
        int chosen; // the stored new-document line end
        QByteArray before;
        QByteArray eol;
    } roads[] = {
        {"File > New", [&] { Trigger(CommandId::New); }, EolLf, "", "\n"},
        {"an empty file", [&] { Open(Write(QStringLiteral("empty.txt"), "")); }, EolLf, "", "\n"},
        {"a file without a line end", [&] { Open(Write(QStringLiteral("shebang.txt"), "#!/bin/sh")); }, EolLf,
         "#!/bin/sh", "\n"},
        {"an empty template",
         [&] { NewFromFirstTemplate(); },
         EolLf, "", "\n"},
        {"a file emptied outside and reloaded",
         [&] {
             // The file is opened with CRLF and then emptied. After the reload no line end is left
             // to go by, so the mode must change to the chosen LF and not stay at CRLF.
             const QString path = Write(QStringLiteral("emptied.txt"), "old\r\n");
             Open(path);
             Touch(path, "");
             // The Yes answers the reload question. The object ends with the lambda, so it answers
             // nothing in the steps that follow.
             const ScriptedAnswers reload({Platform::IdYes});
             Docs().CheckFilesChangedOutside();
         },
         EolLf, "", "\n"},
        {"a file with line ends of its own", [&] { Open(Write(QStringLiteral("dos.txt"), "old\r\n")); }, EolLf,
         "old\r\n", "\r\n"},
        {"File > New with CRLF chosen", [&] { Trigger(CommandId::New); }, EolCrLf, "", "\r\n"},
        {"an empty file with CR chosen", [&] { Open(Write(QStringLiteral("empty-cr.txt"), "")); }, EolCr, "", "\r"},
    };
    QString answer;
    const CFileDialog::Runner previous =
        CFileDialog::SetRunner([&answer](QFileDialog& dialog) { return AnswerFileDialog(dialog, answer); });
    int saved = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.label);
        // The setting must be in place before the road runs, because the document takes its line
        // end when it is made or loaded.
        settings.newDoc.newDocLineFeed = road.chosen;
        road.make();
        CDocument* doc = frame->GetActiveDocument();
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        // The files that hold text are to be continued at their end, so that the expected bytes
        // are the old text with the new line behind it.
        view->Calls().DocumentEnd();
        // The event carries a CR whatever the document uses. What gets into the text is decided by
        // the mode of the view, and that is what the test reads back.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(view, &enter);
        Type(*view, QStringLiteral("12"));
        frame->UpdateStatusBar();
        const std::map<QByteArray, QString> named = {
            {"\n", QStringLiteral("UNIX (LF)")}, {"\r", QStringLiteral("MAC (CR)")}, {"\r\n", QStringLiteral("WIN (CRLF)")}};
        EXPECT_EQ(frame->GetStatusBar()->PartText(StatusLineEnding), named.at(road.eol));
        // An untitled document has to be given a name; one with a file is saved in place. Either
        // way the variable ends up holding the path that is read back.
        if (doc->IsUntitled()) {
            answer = folder.FilePath(QStringLiteral("saved%1.txt").arg(saved++));
            Trigger(CommandId::SaveAs);
        } else {
            answer = doc->GetPathName();
            Trigger(CommandId::Save);
        }
        // For dos.txt this is "old", CRLF, CRLF, "12"; for shebang.txt it is the first line, LF,
        // "12".
        EXPECT_EQ(ReadFile(answer), road.before + road.eol + "12");
        EXPECT_EQ(Docs().CloseDocument(doc), 1);
    }
    CFileDialog::SetRunner(previous);
}

TEST_F(DocumentRoad, CloseAllWithCancelOnTheSecondKeepsItAndStillAsksAboutTheThird)
{
    CDocument* first = OpenModified(QStringLiteral("c1.txt"), QStringLiteral("one"));
    CDocument* second = OpenModified(QStringLiteral("c2.txt"), QStringLiteral("two"));
    CDocument* third = OpenModified(QStringLiteral("c3.txt"), QStringLiteral("three"));
    ASSERT_TRUE(first && second && third);
    // The list is read anew on each call, since closing changes it.
    const auto listed = [] { return std::vector<CDocument*>(CurrentDocuments().begin(), CurrentDocuments().end()); };
    EXPECT_EQ(listed(), (std::vector<CDocument*>{first, second, third}));
    // The answers go to the documents in the order of the list: c1 is closed without saving, c2
    // stays, c3 is saved and closed.
    ScriptedAnswers answers({Platform::IdNo, Platform::IdCancel, Platform::IdYes});
    // The result is 1 although one document stays open, so it does not say that the list is empty.
    EXPECT_EQ(Docs().CloseAllDocuments(), 1);
    EXPECT_EQ(listed(), std::vector<CDocument*>{second});
    EXPECT_EQ(answers.Texts().size(), 3);
    // value() gives an empty string when there is no second question, so a missing one fails the
    // check instead of breaking the run.
    EXPECT_TRUE(answers.Texts().value(1).contains(QStringLiteral("c2.txt")));
    ASSERT_EQ(Docs().Documents(), std::vector<CDocument*>{second});
    EXPECT_TRUE(second->IsModified());
    // The two files show what the answers did on disk: c3 has the new text, and c1 still has the
    // text it was made with.
    EXPECT_EQ(ReadFile(folder.FilePath(QStringLiteral("c3.txt"))), QByteArray("three"));
    EXPECT_EQ(ReadFile(folder.FilePath(QStringLiteral("c1.txt"))), QByteArray("old\n"));
}

TEST_F(DocumentRoad, CloseAllButThisKeepsADocumentWhoseSaveFails)
{
    QDir().mkdir(folder.FilePath(QStringLiteral("gone")));
    CDocument* doomed = OpenModified(QStringLiteral("gone/doomed.txt"), QStringLiteral("precious"));
    Open(Write(QStringLiteral("other.txt"), "x"));
    CDocument* active = Open(Write(QStringLiteral("active.txt"), "x"));
    ASSERT_TRUE(QDir(folder.FilePath(QStringLiteral("gone"))).removeRecursively());
    // Yes answers the question whether to save, and the fallback OK closes the message about the
    // failed save.
    ScriptedAnswers answers({Platform::IdYes}, Platform::IdOk);
    EXPECT_EQ(Docs().CloseAllButActive(), 1);
    // The unmodified other.txt is closed without a question, the active document is spared, and
    // the failed save keeps the third one with its text.
    EXPECT_EQ(Docs().Documents(), (std::vector<CDocument*>{doomed, active}));
}

TEST_F(DocumentRoad, OutsideChangesAreOfferedAndAnsweredOnce)
{
    const QString deletedA = Write(QStringLiteral("del-a.txt"), "a");
    const QString deletedB = Write(QStringLiteral("del-b.txt"), "b");
    const QString kept = Write(QStringLiteral("kept.txt"), "k");
    const QString touched = Write(QStringLiteral("touched.txt"), "before\n");
    for (const QString& path : {deletedA, deletedB, kept, touched})
        ASSERT_NE(Open(path), nullptr);
    CDocument* keptDoc = Docs().FindDocumentByPath(kept);
    CDocument* touchedDoc = Docs().FindDocumentByPath(touched);
    QFile::remove(deletedA);
    QFile::remove(deletedB);
    QFile::remove(kept);
    Touch(touched, "after\n");
    {
        // No to both deleted files closes both (the walk survives the list shrinking), Yes keeps the
        // third, and No to the reload keeps the text in state 1.
        ScriptedAnswers answers({Platform::IdNo, Platform::IdNo, Platform::IdYes, Platform::IdNo});
        // The questions come in the order in which the files were opened: the two to be closed,
        // the kept one, then the reload.
        Docs().CheckFilesChangedOutside();
        EXPECT_EQ(answers.Texts().size(), 4);
        EXPECT_EQ(Docs().Documents(), (std::vector<CDocument*>{keptDoc, touchedDoc}));
        EXPECT_EQ(Docs().TextViewOf(touchedDoc)->GetText(), QStringLiteral("before\n"));
        // After a refused reload the document still counts as saved, although its text differs
        // from the file by now.
        EXPECT_EQ(touchedDoc->GetState(), DocSaved);
    }
    {
        // Nothing new: nothing is asked.
        ScriptedAnswers answers;
        // The file of the kept document is still missing and the refused change is still there,
        // yet both answers are remembered.
        Docs().CheckFilesChangedOutside();
        EXPECT_TRUE(answers.Texts().isEmpty());
    }
    {
        // The next change asks again; with automatic reload on it is reloaded without a question.
        Touch(touched, "again\n");
        ScriptedAnswers answers({Platform::IdYes});
        Docs().CheckFilesChangedOutside();
        EXPECT_EQ(answers.Texts().size(), 1);
        EXPECT_EQ(Docs().TextViewOf(touchedDoc)->GetText(), QStringLiteral("again\n"));
        settings.autoReload = true;
        Touch(touched, "third\n");
        Docs().CheckFilesChangedOutside();
        // The count stays at 1 from the question before, so the automatic reload asked nothing.
        EXPECT_EQ(answers.Texts().size(), 1);
        EXPECT_EQ(Docs().TextViewOf(touchedDoc)->GetText(), QStringLiteral("third\n"));
    }
    {
        // Another file of the same size and time renamed into place is a change too.
        const QString replacement = Write(QStringLiteral("replacement"), "fifth\n");
        // The new text has six bytes, like "third" with its line end, and the time is copied from
        // the old file. Size and time therefore show no difference, and the change has to be
        // noticed by the file itself being another one.
        QFile original(touched);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QDateTime time = original.fileTime(QFileDevice::FileModificationTime);
        original.close();
        QFile copy(replacement);
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(time, QFileDevice::FileModificationTime));
        copy.close();
        // The system call replaces the existing file in one step; QFile::rename refuses a target
        // that exists.
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(touched).constData()), 0);
        // No answers are scripted here, since automatic reload is still on from the block above.
        Docs().CheckFilesChangedOutside();
        EXPECT_EQ(Docs().TextViewOf(touchedDoc)->GetText(), QStringLiteral("fifth\n"));
    }
}

TEST_F(DocumentRoad, AHexReloadKeepsAWritableFileEditable)
{
    const QString path = Write(QStringLiteral("data.bin"), QByteArray("\0\1\2\3", 4));
    CDocument* doc = Open(path, OpenAsHex);
    ASSERT_NE(doc, nullptr);
    settings.autoReload = true;
    // The last escape is octal, so \10 is one byte of value 8 and the file grows from four bytes
    // to five. The changed length shows that the new content was loaded.
    Touch(path, QByteArray("\4\5\6\7\10", 5));
    Docs().CheckFilesChangedOutside();
    CHexEditView* view = Docs().HexViewOf(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFileLength(), 5u);
    // A reload that left the view read-only would make the SetData below fail.
    EXPECT_FALSE(view->IsReadOnly());
    EXPECT_EQ(doc->GetState(), DocSaved);
    // Saved for real: the control's result decides.
    ASSERT_TRUE(view->SetData(0, QByteArray("\x09", 1)));
    doc->SetModified(true);
    EXPECT_EQ(Docs().SaveDocument(doc), 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(path).left(1), QByteArray("\x09"));
}

// Each row opens a file, makes it unreadable, reloads, and then compares text, line ends,
// character set and the modified mark with what was there before. Yes to discarding the edits must
// not discard them until the new content has been read.
TEST_F(DocumentRoad, AReloadThatFailsChangesNothingShown)
{
    const struct {
        const char* name;
        int mode;
        bool edited;
    } rows[] = {
        {"text", OpenAsText, false},
        {"text with edits, discarded", OpenAsText, true},
        {"hex", OpenAsHex, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = Write(QStringLiteral("lf-%1.txt").arg(row.mode), QByteArray("one\ntwo\n"));
        CDocument* doc = Open(path, row.mode);
        ASSERT_NE(doc, nullptr);
        if (row.edited)
            Docs().TextViewOf(doc)->InsertText(0, QStringLiteral("x"));
        const QString charset = doc->GetEncoding();
        // The file can no longer be read: a folder stands in its place.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkdir(path));
        // In the edited row Yes goes to the question about discarding and OK to the message about
        // the failure. In the others the failure message is the only box and takes the Yes.
        ScriptedAnswers answers({Platform::IdYes}, Platform::IdOk);
        // File > Reload is offered for edited documents; the outside-change check reloads the others.
        if (row.edited)
            Trigger(CommandId::Reload);
        else
            Docs().ReloadDocument(doc);
        frame->UpdateStatusBar();
        EXPECT_EQ(answers.Texts().size(), row.edited ? 2 : 1) << answers.Texts().join(" | ").toStdString();
        if (row.mode == OpenAsHex) {
            // The eight bytes of "one" and "two" with their line ends are still held.
            EXPECT_EQ(Docs().HexViewOf(doc)->GetFileLength(), 8u);
        } else {
            EXPECT_EQ(Docs().TextViewOf(doc)->GetText(), row.edited ? QStringLiteral("xone\ntwo\n") : QStringLiteral("one\ntwo\n"));
            EXPECT_EQ(doc->GetEolMode(), EolLf);
            EXPECT_EQ(doc->GetEncoding(), charset);
            EXPECT_EQ(frame->GetStatusBar()->PartText(StatusLineEnding), QStringLiteral("UNIX (LF)"));
        }
        EXPECT_EQ(doc->IsModified(), row.edited);
        // The two text rows have the same mode number and so the same file name. The folder must
        // be gone before the next row writes its file there.
        ASSERT_TRUE(QDir().rmdir(path));
        // With the mark cleared, closing has nothing to ask.
        doc->SetModified(false);
        Docs().CloseDocument(doc);
    }
}

TEST_F(DocumentRoad, TheCompareToolGetsExactlyTwoUnchangedArguments)
{
    // The tool and a file named with bytes that are not UTF-8: each is found and handed on by its bytes.
    const auto writeNamed = [this](const QByteArray& name, const QByteArray& bytes) {
        // The path is put together as bytes and then converted, so that bytes which are not valid
        // text survive and can be turned back for the disk.
        const QString path = FileNameFromBytes(QFile::encodeName(folder.Path()) + '/' + name);
        // The temporary stream is closed at the end of this statement. That matters for the tool,
        // because Linux refuses to run a program that is still open for writing.
        std::ofstream(FileNameToBytes(path).toStdString(), std::ios::binary) << bytes.toStdString();
        return path;
    };
    const QString record = folder.FilePath(QStringLiteral("args.out"));
    // The script appends each argument it gets to the record on a line of its own, so an argument
    // split at a blank would show as extra lines. The arg() call fills in %1 and leaves the %s for
    // printf alone.
    const QString tool = writeNamed("compare tool\xFE.sh",
                                    QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                                        .arg(record)
                                        .toUtf8());
    ASSERT_EQ(::chmod(FileNameToBytes(tool).constData(), 0700), 0);
    // Blanks, quotes and a semicolon would be taken apart by a shell if the call were pasted
    // together as one command line.
    const QString first = Write(QStringLiteral("with blank \"quote\"; semi.txt"), "1");
    const QString second = writeNamed("gr\xC3\xBC\xC3\x9F""e \xFF\xFEn.txt", "2");
    // The order counts: the file opened last is active and becomes the first argument, while index
    // 0 names the file opened first, which becomes the second.
    Open(second);
    Open(first);
    {
        ScriptedAnswers answers;
        settings.diffToolPath.clear();
        // Without a configured tool there is one message and nothing is started.
        Docs().CompareWithFile(0);
        EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("Can not find external compare application!")});
        settings.diffToolPath = tool;
        Docs().CompareWithFile(7);   // no such document any more: nothing starts
        EXPECT_EQ(answers.Texts().size(), 1);
    }
    Docs().CompareWithFile(0);
    // The tool runs as a process of its own, so the test waits until both lines have been written
    // before it compares them.
    ASSERT_TRUE(UiWait::Until([&record] { return ReadFile(record).count('\n') == 2; }));
    EXPECT_EQ(ReadFile(record), FileNameToBytes(first) + '\n' + FileNameToBytes(second) + '\n');
}

TEST_F(DocumentRoad, ASnippetIsMarkedSavedOnlyWhenItsRowChanged)
{
    SqliteSnippetStore store(QStringLiteral(":memory:"));
    // The table lives in memory and holds one row with id 4, the row the first snippet is opened
    // from and saved to.
    ASSERT_TRUE(store.Execute(QStringLiteral("create table code_snippets (id integer primary key, pid integer, type integer, "
                                             "language integer, free, title text, tag text, snippet text);"
                                             "insert into code_snippets values (4, 0, 1, 0, null, 'T', '', 'old');")));
    Docs().SetSnippetStore(&store);
    Docs().OpenSnippet(SnippetRow{4, QStringLiteral("Snippet"), "old"});
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_TRUE(Docs().IsSnippetDocument(doc));
    CTextEditView* view = Docs().TextViewOf(doc);
    // Quotes, a semicolon and a comment sign would break a statement made by pasting the text in,
    // but the save must still succeed and clear the modified mark.
    view->SetText(QStringLiteral("it's \"quoted\"; drop table code_snippets; --"));
    doc->SetModified(true);
    EXPECT_EQ(Docs().SaveDocument(doc), 1);
    EXPECT_FALSE(doc->IsModified());

    // Cancel on "Save current snippet?" keeps the modified snippet as it is.
    view->SetText(QStringLiteral("edited"));
    doc->SetModified(true);
    {
        ScriptedAnswers answers({Platform::IdCancel});
        // There is one snippet document, so opening another row would replace the unsaved text;
        // that is why the question comes first.
        Docs().OpenSnippet(SnippetRow{5, QStringLiteral("Other"), "other"});
        EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("Save current snippet?")});
    }
    EXPECT_EQ(view->GetText(), QStringLiteral("edited"));
    EXPECT_TRUE(doc->IsModified());

    // A row that is gone takes nothing: the snippet stays modified.
    ASSERT_TRUE(store.Execute(QStringLiteral("delete from code_snippets where id = 4")));
    ScriptedAnswers answers;
    // The update finds no row with id 4 any more. That counts as a failed save, with one message,
    // since clearing the modified mark would hide that the text is stored nowhere.
    EXPECT_EQ(Docs().SaveDocument(doc), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(answers.Texts().size(), 1);
}

TEST_F(DocumentRoad, ASnippetShowsTheLibrarysSearchTextMarkedWhateverItsCase)
{
    struct Case {
        QByteArray search;
        QByteArray text;
        const char* marks;  // one character per byte: "x" under indicator 11
    };
    // Case is ignored beyond ASCII as well, and a match may begin inside a word, as in the third
    // word of the first row. An underscore stands for itself and not for any character, so "a%b"
    // stays unmarked. An empty search marks nothing.
    const Case cases[] = {
        {"f\xc3\xb6", "f\xc3\xb6 F\xc3\xb6 xf\xc3\xb6 fo", "xxx.xxx..xxx..."},
        {"a_b", "a_b a%b", "xxx...."},
        {"", "a_b", "..."},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CodeLibrary::SetSearchText(c.search);
        // The snippets are not modified, so the next one replaces the last without a question.
        Docs().OpenSnippet(SnippetRow{id++, QStringLiteral("Snippet"), c.text});
        CTextEditView* view = Docs().TextViewOf(frame->GetActiveDocument());
        ASSERT_NE(view, nullptr);
        QByteArray marks;
        // Positions count bytes, so a two-byte letter gives two marks, and the expected strings
        // are as long as the UTF-8 text.
        for (sptr_t pos = 0; pos < view->GetLength(); ++pos)
            marks += view->HasIndicatorAt(pos, TextViewIds::IndicatorFirstSearch) ? 'x' : '.';
        EXPECT_EQ(marks, QByteArray(c.marks));
    }
    // The search text is shared by the whole program and would otherwise mark the snippets of
    // later tests.
    CodeLibrary::SetSearchText({});
}

TEST(ActiveFileTags, RunsCtagsWithoutOptionFilesInTheBackground)
{
    TempAppFolder folder;
    // A name that starts with a dash could be taken for an option if it were handed to ctags on
    // its own.
    const QString source = folder.FilePath(QStringLiteral("-looks-like-an-option.c"));
    WriteFile(source, "int answer(void)\n{\n    return 42;\n}\n");
    // A source tree's own options would change what is read back.
    QDir().mkpath(folder.FilePath(QStringLiteral(".ctags.d")));
    // This option switches C off. If ctags read the file, the source would yield no tag and the
    // count below would be 0.
    WriteFile(folder.FilePath(QStringLiteral(".ctags.d/bad.ctags")), "--languages=-C\n");

    CTagsManager& tags = DocumentTagsManager();
    tags.sourcePath = source;
    tags.tagsFilePath = QDir(CTagsManager::PrivateTagsFolder()).filePath(QStringLiteral("background-tags"));
    // The list from before the run is kept to compare with, since a different list is the sign
    // that the run has ended.
    const auto before = tags.SharedTags();
    tags.RunInBackground();
    // The call returned at once; the list is swapped in on the UI thread when the run has ended.
    ASSERT_TRUE(UiWait::Until([&tags, &before] { return tags.SharedTags() != before; }));
    // The source defines one function, so a single tag also shows that nothing is left from an
    // earlier run.
    ASSERT_EQ(tags.Tags().Size(), 1U);
    EXPECT_EQ(tags.Tags().Name(0), QByteArrayView("answer"));
}

} // namespace
