// The Text Clips panel: following the active document, filtering, inserting, and the clip editor's
// add, rename, replace and delete paths written to the clip file.
#include "panels/TextClip/ClipEditView.h"
#include "panels/TextClip/TextClipDocker.h"
#include "panels/TextClip/TextClipEditDlg.h"

#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "editing/typing/TypingAids.h"
#include "platform/MessageBox.h"
#include "tests/support/FocusWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

class ActiveViewFrame : public NullMainFrame {
public:
    CTextEditView* GetActiveTextView() override { return view; }
    CTextEditView* view = nullptr;
};

// A language "ClipLang" whose language file names the clip file "cl.xml", in a temporary program folder,
// shown by the panel in an active view of a document of that language.
class TextClipPanel : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        QDir(app.Path()).mkpath(QStringLiteral("Lexers"));
        QDir(app.Path()).mkpath(QStringLiteral("Clips"));
        TestSupport::WriteFile(app.FilePath(QStringLiteral("Lexers/ClipLang.xml")), R"(<Lexer><TextClip clipFile="cl.xml"/></Lexer>)");
        TestSupport::WriteFile(app.FilePath(QStringLiteral("Clips/cl.xml")),
                               R"x(<Clips><Clip shortcut="for" text="for ($0) {\n}"/><Clip shortcut="if" text="if ($SEL$)"/><Clip shortcut="wh" text="WHILE"/></Clips>)x");
        LexerInfo& lexer = LexerMap[QStringLiteral("ClipLang")];
        lexer.name = QStringLiteral("ClipLang");
        TiXmlElement link("TextClip");
        link.SetAttribute("clipFile", "cl.xml");
        lexer.textClips.Load(&link);
        doc.SetLexer(&lexer);
        frame.view = &view;
    }
    void TearDown() override
    {
        doc.SetLexer(nullptr);
        LexerMap.erase(QStringLiteral("ClipLang"));
    }
    QByteArray ClipFile() const { return TestSupport::ReadFile(app.FilePath(QStringLiteral("Clips/cl.xml"))); }
    QStringList Shortcuts(CTextClipDocker& docker) const
    {
        QStringList list;
        for (int row = 0; row < docker.Model().rowCount(); ++row)
            list << docker.Model().ShortcutAt(row);
        return list;
    }

    TestSupport::TempAppFolder app;
    ActiveViewFrame frame;
    ServiceScope<IMainFrame> frameScope{frame};
};

TEST_F(TextClipPanel, FollowsTheActiveDocumentUntilAGroupIsChosen)
{
    CTextClipDocker docker; // made while the document is active: its group at once
    EXPECT_EQ(Shortcuts(docker), (QStringList{"for", "if", "wh"}));
    docker.OnPanelNotify({NotifyActiveDocumentChanged, 0, 0});
    EXPECT_EQ(Shortcuts(docker), (QStringList{"for", "if", "wh"}));
    docker.ChooseGroup(QStringLiteral("NoSuchGroup"));
    docker.OnPanelNotify({NotifyActiveDocumentChanged, 0, 0});
    EXPECT_EQ(docker.Model().rowCount(), 0);
    EXPECT_FALSE(docker.IsFollowing());
}

TEST_F(TextClipPanel, TheFilterMatchesShortcutOrEscapedTextInAnyCaseAndSelectsTheFirstRow)
{
    CTextClipDocker docker;
    docker.ChooseGroup(QStringLiteral("ClipLang"));
    const struct {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"IF", {"if"}},
        {"while", {"wh"}},
        {"\\n", {"for"}}, // the escaped form is searched
        {"sel$", {"if"}},
        {"zzz", {}},
        {"", {"for", "if", "wh"}}, // the clear icon
    };
    for (const auto& c : cases) {
        docker.Filter()->setText(QString::fromUtf8(c.filter));
        EXPECT_EQ(Shortcuts(docker), c.rows) << c.filter;
        EXPECT_EQ(docker.SelectedRow(), c.rows.isEmpty() ? -1 : 0) << c.filter;
    }
    EXPECT_EQ(docker.Model().data(docker.Model().index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("for ($0) {\\n}"));
    EXPECT_EQ(docker.Model().data(docker.Model().index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("for ($0) {\n}"));
}

TEST_F(TextClipPanel, EnterInsertsTheSelectedClipIntoTheActiveView)
{
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope(aids);
    CTextClipDocker docker;
    docker.ChooseGroup(QStringLiteral("ClipLang"));
    view.SetText(QStringLiteral("x"));
    view.SetSel(0, 1);
    docker.Filter()->setText(QStringLiteral("if"));
    emit docker.Filter()->returnPressed();
    EXPECT_EQ(view.GetText(), QStringLiteral("if (x)"));
}

// A clip's fields are live when the user goes to the panel and picks a clip (the list, then the filter box and
// Enter): the clip goes into the field, and Tab goes on from it to the next field of the clip around it.
TEST_F(TextClipPanel, AClipPickedWhileAClipsFieldsAreLiveGoesIntoTheField)
{
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope(aids);
    FocusWindow window(view);
    ASSERT_TRUE(window.Active());
    CTextClipDocker docker;
    window.Hold(docker);
    docker.ChooseGroup(QStringLiteral("ClipLang"));
    ASSERT_TRUE(FocusWindow::Focus(&view));
    aids.InsertTextClip(&view, QStringLiteral("f($0, $1)"));
    ASSERT_TRUE(FocusWindow::Focus(docker.List()));
    ASSERT_TRUE(FocusWindow::Focus(docker.Filter()));
    docker.Filter()->setText(QStringLiteral("wh"));
    emit docker.Filter()->returnPressed();
    EXPECT_TRUE(QTest::qWaitFor([this] { return view.hasFocus(); }));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(&view, &tab);
    EXPECT_EQ(view.GetText(), QStringLiteral("f(WHILE, $1)"));
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    EXPECT_EQ(view.GetTextRange(start, end), QStringLiteral("$1"));
}

TEST_F(TextClipPanel, DeletingAsksAndWritesTheClipFile)
{
    CTextClipDocker docker;
    docker.ChooseGroup(QStringLiteral("ClipLang"));
    TestSupport::MessageCapture messages(Platform::IdNo);
    docker.Filter()->setText(QStringLiteral("wh"));
    docker.RunCommand(CommandId::ClipDelete);
    EXPECT_TRUE(ClipFile().contains("WHILE"));
    messages.SetAnswer(Platform::IdYes);
    docker.RunCommand(CommandId::ClipDelete);
    EXPECT_FALSE(ClipFile().contains("WHILE"));
    EXPECT_EQ(messages.Texts(), QStringList(2, QStringLiteral("Would you like to delete the selected text clip?")));
    docker.Filter()->clear();
    EXPECT_EQ(Shortcuts(docker), (QStringList{"for", "if"}));
    docker.Filter()->setText(QStringLiteral("nothing"));
    docker.RunCommand(CommandId::ClipEdit);
    EXPECT_EQ(messages.Texts().constLast(), QStringLiteral("Please select a text clip item!"));
}

TEST_F(TextClipPanel, TheEditorAsksBeforeTakingAnotherClipsShortcut)
{
    TestSupport::MessageCapture messages(Platform::IdNo);
    const std::map<QString, QString>& clips = LexerMap[QStringLiteral("ClipLang")].textClips.clips;
    struct Case {
        const char* opened;   // the clip the editor was opened on; empty for a new one
        const char* shortcut; // the shortcut typed
        int answer;
        bool closes;
        QStringList shortcutsAfter;
    };
    const Case cases[] = {
        {"", "if", Platform::IdNo, false, {"for", "if", "wh"}},        // adding over an existing one
        {"for", "if", Platform::IdNo, false, {"for", "if", "wh"}},     // renaming onto another clip
        {"for", "if", Platform::IdYes, true, {"if", "wh"}},            // ... replacing it
        {"wh", "loop", Platform::IdNo, true, {"if", "loop"}},          // a free name renames, unasked
        {"", "new", Platform::IdNo, true, {"if", "loop", "new"}},
    };
    for (const Case& c : cases) {
        const QString opened = QString::fromUtf8(c.opened);
        CTextClipEditDlg editor(QStringLiteral("ClipLang"), opened, opened.isEmpty() ? QString() : clips.at(opened));
        editor.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setText(QString::fromUtf8(c.shortcut));
        messages.SetAnswer(c.answer);
        editor.accept();
        EXPECT_EQ(editor.result() == QDialog::Accepted, c.closes) << c.opened << "->" << c.shortcut;
        QStringList shortcuts;
        for (const auto& [shortcut, text] : clips)
            shortcuts << shortcut;
        EXPECT_EQ(shortcuts, c.shortcutsAfter) << c.opened << "->" << c.shortcut;
    }
    const QByteArray file = ClipFile();
    EXPECT_TRUE(file.contains(R"x(<Clip shortcut="if" text="for ($0) {\n}")x")) << file.constData();
    EXPECT_TRUE(file.contains(R"(<Clip shortcut="loop" text="WHILE")")) << file.constData();
}

TEST_F(TextClipPanel, AClipAddedToALanguageWithoutAClipFileSurvivesARestart)
{
    TestSupport::MessageCapture messages;
    const QString name = QStringLiteral("NoClips");
    // As most shipped languages: an empty clip file name, or no "TextClip" element at all.
    for (const char* lexerFile : {R"(<Lexer><TextClip clipFile=""/></Lexer>)", "<Lexer><Keywords/></Lexer>"}) {
        TestSupport::WriteFile(app.FilePath(QStringLiteral("Lexers/NoClips.xml")), lexerFile);
        Settings->LoadLexer(name);
        CTextClipEditDlg editor(name, QString(), QString());
        editor.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setText(QStringLiteral("pr"));
        editor.Editor().SetText(QStringLiteral("print($0)"));
        editor.accept();
        // The next start reads the language and its clips from the files again.
        LexerMap.erase(name);
        Settings->LoadLexer(name);
        EXPECT_EQ(LexerMap[name].textClips.GetClipText(QStringLiteral("pr")), QStringLiteral("print($0)")) << lexerFile;
        EXPECT_EQ(LexerMap[name].textClips.clipFile, QStringLiteral("NoClips.xml")) << lexerFile;
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
        LexerMap.erase(name);
        QFile::remove(app.FilePath(QStringLiteral("Clips/NoClips.xml")));
    }
}

TEST_F(TextClipPanel, TheEditorShowsTheTextUnescapedAndKeepsOneSelectionMarker)
{
    TestSupport::MessageCapture messages;
    CTextClipEditDlg editor(QStringLiteral("ClipLang"), QStringLiteral("x"), QStringLiteral("a\\tb\\qc"));
    EXPECT_EQ(editor.Editor().GetText(), QStringLiteral("a\tbqc"));
    EXPECT_EQ(editor.EscapedText(), QStringLiteral("a\\tb\\qc"));
    editor.Editor().SetSel(0, 1);
    editor.InsertField(3);
    editor.InsertSelectionMarker();
    editor.InsertSelectionMarker();
    EXPECT_EQ(editor.Editor().GetText(), QStringLiteral("$3$SEL$\tbqc"));
    EXPECT_EQ(editor.EscapedText(), QStringLiteral("$3$SEL$\\tbqc"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("A text clip cannot include more than one selection!")});
}

// Reset Panel Layout or the panel's close button, reached while one of the panel's boxes is open (an
// accessibility action, a script), deletes the panel: the box's answer then touches nothing of it.
TEST_F(TextClipPanel, ThePanelDeletedWhileItsEditorOrQuestionIsOpenIsNotTouchedAfter)
{
    struct Case {
        const char* filter;   // picks the clip the command acts on
        int command;
        const char* shortcut; // typed into the editor; none where the command asks a question
        bool accept;          // the editor's or the question's answer
    };
    const Case cases[] = {
        {"", CommandId::ClipAdd, "fresh", true},
        {"", CommandId::ClipAdd, "never", false},
        {"wh", CommandId::ClipEdit, "loop", true},
        {"for", CommandId::ClipDelete, nullptr, true},
    };
    for (const Case& c : cases) {
        const QPointer<CTextClipDocker> docker(new CTextClipDocker);
        docker->ChooseGroup(QStringLiteral("ClipLang"));
        docker->Filter()->setText(QString::fromUtf8(c.filter));
        const Platform::MessageBoxAnswerer previous = Platform::SetMessageBoxAnswerer([&](const Platform::MessageBoxRequest&) {
            delete docker.data();
            return c.accept ? Platform::IdYes : Platform::IdNo;
        });
        if (c.shortcut != nullptr) {
            UiWait::When([] { return qobject_cast<CTextClipEditDlg*>(QApplication::activeModalWidget()) != nullptr; }, [&] {
                auto* editor = qobject_cast<CTextClipEditDlg*>(QApplication::activeModalWidget());
                editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setText(QString::fromUtf8(c.shortcut));
                if (c.accept)
                    editor->accept();
                else
                    editor->reject();
                delete docker.data();
            });
        }
        docker->RunCommand(c.command);
        Platform::SetMessageBoxAnswerer(previous);
        EXPECT_TRUE(docker.isNull()) << c.command;
        delete docker.data();
    }
    // The editor's answer still acts on the clips themselves; a deletion asked of a panel gone meanwhile is not
    // done, as its list is gone.
    const QByteArray file = ClipFile();
    EXPECT_TRUE(file.contains(R"(<Clip shortcut="fresh")")) << file.constData();
    EXPECT_TRUE(file.contains(R"(<Clip shortcut="loop" text="WHILE")")) << file.constData();
    EXPECT_FALSE(file.contains(R"(shortcut="never")")) << file.constData();
    EXPECT_TRUE(file.contains(R"(shortcut="for")")) << file.constData();
}

} // namespace
