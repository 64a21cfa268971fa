// Typing in a C++ document of a main window with the program's editing tools: the closing brace and the call
// tips on text the window has styled, the keys that type nothing, and the completion lists as shipped.
#include "core/document/Document.h"
#include "core/encoding/LineEnding.h"
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "editing/typing/TagsFile.h"
#include "panels/Tags/TagsManager.h"
#include "tests/app/EditingFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

class TypingAidsFrame : public EditingFrameTest {
protected:
    void TearDown() override
    {
        SetProjectLoaded(false);
        DocumentTagsManager().Clear();
        EditingFrameTest::TearDown();
    }
    // The view holding the text, caret at its end, styled by the window's own painting.
    static void SetStyledText(CTextEditView* view, const QByteArray& text)
    {
        view->SetText(QString::fromUtf8(text));
        view->GotoPos(view->GetLength());
        view->setFocus();
        view->viewport()->update();
        // A document without a language has nothing to style.
        if (view->GetDocument() != nullptr && view->GetDocument()->GetLexer() == nullptr)
            return;
        EXPECT_TRUE(UiWait::Until([view] { return view->Calls().EndStyled() == view->GetLength(); }));
    }
    static bool DocumentTagsHold(const char* name)
    {
        return !CurrentTags::Instance().Tags(CurrentTags::DocumentTags)->Named(QLatin1String(name), 1).empty();
    }
    // A file opened as the user opens one, with the tags that its activation has ctags make for it.
    CTextEditView* OpenTagged(const char* name, const QByteArray& text)
    {
        const QString path = folder.FilePath(QString::fromLatin1(name));
        TestSupport::WriteFile(path, text);
        if (!frame->OpenFile(path, CmdLinePos()))
            return nullptr;
        CTagsManager& tags = DocumentTagsManager();
        tags.sourcePath = path;
        tags.tagsFilePath = QDir(CTagsManager::PrivateTagsFolder()).filePath(QStringLiteral("tags"));
        // A run that a later request of the opening superseded is asked for again.
        return UiWait::Until([&tags] { return tags.RunAndWait(); }) ? frame->GetActiveTextView() : nullptr;
    }
    // The items of the completion list shown in the view, without their pictures' numbers.
    static QStringList ShownItems(CTextEditView* view)
    {
        QStringList items;
        if (!view->Calls().AutoCActive())
            return items;
        for (QListWidget* list : view->findChildren<QListWidget*>()) {
            if (!list->isVisible())
                continue;
            for (int row = 0; row < list->count(); ++row)
                items << list->item(row)->text();
        }
        return items;
    }
};

TEST_F(TypingAidsFrame, AClosingBraceTypedOnStyledTextAlignsWithItsOpeningLine)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* view = OpenEmptyFile(QStringLiteral("a.cpp"));
    ASSERT_NE(view, nullptr);
    SetStyledText(view, "int f()\n{\n    if (x) {\n        y = 1;");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_BraceRight);
    EXPECT_EQ(view->GetLineText(4).trimmed(), QStringLiteral("}"));
    EXPECT_EQ(view->Calls().LineIndentation(4), 4);
}

TEST_F(TypingAidsFrame, CallTipsNameEachFunctionOnceAndStepThroughItsParameters)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    const TagEntry area{"area", "/p/a.cpp", "function", "int area(int w, int h)", 1};
    const TagEntry round{"area", "/p/b.cpp", "function", "double area(double r)", 1};
    struct Case {
        const char* name;
        bool projectLoaded;
        std::vector<TagEntry> project;
        std::vector<TagEntry> document;
        const char* tip;
        int highlightEnd;      // after "(": the first parameter's end
        int nextHighlightEnd;  // after "1,": the second's
    };
    const Case cases[] = {
        {"a project and its open file hold the same function", true, {area}, {area}, "int area(int w, int h)", 14, 21},
        {"without a project the file's tags", false, {}, {area}, "int area(int w, int h)", 14, 21},
        {"two functions of one name", true, {area, round}, {area},
         "int area(int w, int h)\ndouble area(double r)", 14, 21},
    };
    // A new document given the language: no tags of a file come in after the cases put theirs.
    Trigger(CommandId::New);
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    frame->GetActiveDocument()->SetLexer(FindLexer(QStringLiteral("CPP")));
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SetProjectLoaded(c.projectLoaded);
        CurrentTags::Instance().Set(CurrentTags::ProjectTags, c.project);
        CurrentTags::Instance().Set(CurrentTags::DocumentTags, c.document);
        view->Calls().CallTipCancel();
        SetStyledText(view, "int main()\n{\n    return ");
        view->m_callTipText.clear();
        QTest::keyClicks(view, QStringLiteral("area("));
        EXPECT_TRUE(view->Calls().CallTipActive()) << c.name;
        EXPECT_EQ(view->m_callTipText.toStdString(), c.tip) << c.name;
        EXPECT_EQ(view->m_callTipHighlightEnd, c.highlightEnd) << c.name;
        QTest::keyClicks(view, QStringLiteral("1,"));
        EXPECT_EQ(view->m_callTipHighlightEnd, c.nextHighlightEnd) << c.name;
    }
}

// Alt with a letter is a command chord: one that nothing takes types nothing. AltGr, and Ctrl+Alt that stands
// for it, type their characters.
TEST_F(TypingAidsFrame, KeyChordsTypeOnlyTheirCharacters)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* view = OpenEmptyFile(QStringLiteral("keys.txt"));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    struct Chord {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        const char* typed;
    };
    const Chord chords[] = {
        {Qt::Key_K, "k", Qt::NoModifier, "k"},
        {Qt::Key_K, "K", Qt::ShiftModifier, "K"},
        {Qt::Key_K, "k", Qt::AltModifier, ""},
        {Qt::Key_X, "x", Qt::AltModifier, ""},
        {Qt::Key_Y, "y", Qt::AltModifier, ""},
        {Qt::Key_Y, "Y", Qt::AltModifier | Qt::ShiftModifier, ""},
        {Qt::Key_At, "@", Qt::GroupSwitchModifier, "@"},
        {Qt::Key_E, "\u20ac", Qt::ControlModifier | Qt::AltModifier, "\u20ac"},
    };
    for (const Chord& c : chords) {
        view->SetText(QString());
        QTest::sendKeyEvent(QTest::Click, view, c.key, QString::fromUtf8(c.text), c.modifiers);
        EXPECT_EQ(view->GetText().toStdString(), c.typed) << c.text << " with modifiers " << c.modifiers.toInt();
    }
}

TEST_F(TypingAidsFrame, CompletionOffersTheActiveFilesTagsAndItsWordsAsShipped)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    // A Python file shown before: its names stay with it.
    ASSERT_NO_FATAL_FAILURE(InstallLanguage(QStringLiteral("Python")));
    ASSERT_NE(OpenTagged("heap.py", "def nlargest(n, items):\n    pass\n"), nullptr);
    ASSERT_TRUE(DocumentTagsHold("nlargest"));
    CTextEditView* view = OpenTagged("total.cpp", "int total_sum(void) { return 0; }\nint alphabet, alpine;\n");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(DocumentTagsHold("total_sum"));
    view->setFocus();
    struct Case {
        const char* typed;
        int command;
        QStringList offered;
    };
    const Case cases[] = {
        {"nl", CommandId::TagCompletion, {}},
        {"tot", CommandId::TagCompletion, {"total_sum"}},
        {"alp", CommandId::WordCompletion, {"alphabet", "alpine"}},
    };
    const QString text = view->GetText();
    for (const Case& k : cases) {
        view->SetText(text);
        view->GotoPos(view->GetLength());
        QTest::keyClicks(view, QString::fromLatin1(k.typed));
        view->Calls().AutoCCancel();
        Trigger(k.command);
        EXPECT_EQ(ShownItems(view), k.offered) << k.typed;
        view->Calls().AutoCCancel();
    }
}

// Tags of a large project whose names begin as the user's words do; the list shows from one letter and
// ignores case, as shipped.
class CompletionOnStyledText : public TypingAidsFrame {
protected:
    void SetUp() override
    {
        TypingAidsFrame::SetUp();
        std::vector<TagEntry> tags;
        for (const char* name : {"NotEmptyError", "setup", "shape"})
            tags.push_back(TagEntry{QString::fromLatin1(name), QStringLiteral("/p/lib.py"), QStringLiteral("class"),
                                    QString(), 1});
        CurrentTags::Instance().Set(CurrentTags::ProjectTags, tags);
    }
    void TearDown() override
    {
        CurrentTags::Instance().Set(CurrentTags::ProjectTags, {});
        TypingAidsFrame::TearDown();
    }
    CTextEditView* OpenStyled(const char* name)
    {
        if (HasFatalFailure())
            return nullptr;
        CTextEditView* view = OpenEmptyFile(QString::fromLatin1(name));
        if (view == nullptr)
            return nullptr;
        frame->GetActiveDocument()->SetEolMode(EolLf);
        SetStyledText(view, "");
        return view;
    }
};

TEST_F(CompletionOnStyledText, EnterTakesOnlyAHighlightedItemAndCommentsAndStringsOpenNoList)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* view = OpenStyled("note.cpp");
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* name;
        bool fuzzy;
        const char* typed;  // then Enter
        bool listShown;     // before the Enter
        const char* after;
    };
    const Case cases[] = {
        {"a highlighted item in code", false, "x = sh", true, "x = shape"},
        {"a line comment", false, "// unsaved note", false, "// unsaved note\n"},
        {"a block comment", false, "/* unsaved sh", false, "/* unsaved sh\n"},
        {"a string", false, "s = \"sh", false, "s = \"sh\n\""},
        // "stp" is in "setup" in turn, but no item begins with it: the list highlights none.
        {"no highlighted item", true, "x = stp", true, "x = stp\n"},
    };
    for (const Case& c : cases) {
        settings.fuzzyMatch = c.fuzzy;
        SetStyledText(view, "");
        QTest::keyClicks(view, QString::fromLatin1(c.typed));
        EXPECT_EQ(view->Calls().AutoCActive(), c.listShown) << c.name;
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(view->GetText().toStdString(), c.after) << c.name;
        EXPECT_FALSE(view->Calls().AutoCActive()) << c.name;
    }
}

// Languages without rules of their own: the theme's names of their styles tell comments and strings.
TEST_F(CompletionOnStyledText, CommentsAndStringsOfOtherLanguagesOpenNoList)
{
    struct Case {
        const char* language;
        const char* file;
        const char* typed; // then Enter
        bool listShown;    // before the Enter
        const char* after;
    };
    const Case cases[] = {
        {"Python", "note.py", "# unsaved note", false, "# unsaved note\n"},
        {"Python", "note.py", "x = sh", true, "x = shape"},
        {"Bash", "build.sh", "#!/bin/sh", false, "#!/bin/sh\n"},
    };
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("Python")));
    ASSERT_NO_FATAL_FAILURE(InstallLanguage(QStringLiteral("Bash")));
    QDir().mkpath(folder.FilePath(QStringLiteral("Themes")));
    ASSERT_TRUE(QFile::copy(TestSupport::FixturePath(QStringLiteral("../../data/Themes/Default.xml")),
                            folder.FilePath(QStringLiteral("Themes/Default.xml"))));
    ASSERT_TRUE(settings.LoadTheme(QStringLiteral("Default")));
    for (const Case& c : cases) {
        CTextEditView* view = OpenStyled(c.file);
        ASSERT_NE(view, nullptr) << c.file;
        SetStyledText(view, "");
        QTest::keyClicks(view, QString::fromLatin1(c.typed));
        EXPECT_EQ(view->Calls().AutoCActive(), c.listShown) << c.language << ": " << c.typed;
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(view->GetText().toStdString(), c.after) << c.language << ": " << c.typed;
    }
}

// Prose opens no list by itself: a file without a language, and Markdown's text beside its code blocks. The
// commands still open one there. Enter on an item equal to the typed word ends the line.
TEST_F(CompletionOnStyledText, ProseOpensNoListAndEnterOnTheTypedWordEndsTheLine)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("C")));
    ASSERT_NO_FATAL_FAILURE(InstallLanguage(QStringLiteral("Markdown")));
    ASSERT_NO_FATAL_FAILURE(InstallLanguage(QStringLiteral("Po")));
    std::vector<TagEntry> tags;
    for (const char* name : {"Date", "USAGE", "docserver", "item", "shape"})
        tags.push_back(TagEntry{QString::fromLatin1(name), QStringLiteral("/p/lib.c"), QStringLiteral("macro"),
                                QString(), 1});
    CurrentTags::Instance().Set(CurrentTags::ProjectTags, tags);
    struct Case {
        const char* file;
        const char* before;
        const char* typed;  // then Enter
        bool listShown;     // before the Enter
        const char* after;
    };
    const Case cases[] = {
        {"notes.txt", "", "ask about the release date", false, "ask about the release date\n"},
        {"notes.txt", "", "Call sh", false, "Call sh\n"},
        {"README.md", "", "# Usage", false, "# Usage\n"},
        {"README.md", "# Usage\n", "build the do", false, "# Usage\nbuild the do\n"},
        {"README.md", "```\n", "x = sh", true, "```\nx = shape"},
        {"README.md", "```\n", "x = item", true, "```\nx = item\n"},
        {"main.c", "", "x = sh", true, "x = shape"},
        {"main.c", "", "x = usage", true, "x = USAGE"},
        // The language's own "date" equals the typed word: it is the item highlighted, and Enter ends the line.
        {"main.c", "", "x = date", true, "x = date\n"},
        {"main.c", "", "result += item", true, "result += item\n"},
        // A catalog holds messages: a word typed outside its quotes takes no tag either.
        {"messages.po", "", "date", false, "date\n"},
        {"messages.po", "msgid \"", "Call sh", false, "msgid \"Call sh\n"},
    };
    // Each file opened once, as the user keeps it open.
    std::map<std::string, CDocument*> documents;
    const auto open = [&](const char* file) {
        CDocument*& doc = documents[file];
        if (doc != nullptr)
            return frame->ActivateDocument(doc) ? frame->GetActiveTextView() : nullptr;
        CTextEditView* view = OpenStyled(file);
        doc = frame->GetActiveDocument();
        return view;
    };
    for (const Case& c : cases) {
        CTextEditView* view = open(c.file);
        ASSERT_NE(view, nullptr) << c.file;
        SetStyledText(view, c.before);
        QTest::keyClicks(view, QString::fromLatin1(c.typed));
        EXPECT_EQ(view->Calls().AutoCActive(), c.listShown) << c.file << ": " << c.typed;
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(view->GetText().toStdString(), c.after) << c.file << ": " << c.typed;
        EXPECT_FALSE(view->Calls().AutoCActive()) << c.file << ": " << c.typed;
    }
    for (const char* file : {"notes.txt", "README.md"}) {
        for (const int command : {CommandId::TagCompletion, CommandId::WordCompletion}) {
            CTextEditView* view = open(file);
            ASSERT_NE(view, nullptr) << file;
            SetStyledText(view, "a shape\n");
            QTest::keyClicks(view, QStringLiteral("sh"));
            ASSERT_FALSE(view->Calls().AutoCActive()) << file;
            Trigger(command);
            EXPECT_TRUE(view->Calls().AutoCActive()) << file << " " << command;
            view->Calls().AutoCCancel();
        }
    }
}

// The brace and quote aids put characters in only in code: prose (a file without a language, the text of
// Markdown, TeX and HTML), comments and strings keep what was typed, as saved. At several carets no aid
// puts anything in.
TEST_F(CompletionOnStyledText, BracesAndQuotesCloseOnlyInCode)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("C")));
    for (const char* language : {"Markdown", "TeX", "HTML", "Python", "JavaScript", "Ruby"})
        ASSERT_NO_FATAL_FAILURE(InstallLanguage(QString::fromLatin1(language)));
    // A language whose id names no lexer.
    QByteArray unlexed = TestSupport::ReadFile(TestSupport::FixturePath(QStringLiteral("../../data/Lexers/Text.xml")));
    unlexed.replace("id=\"1\"", "id=\"999\"").replace("text;log", "unlexed");
    ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("Lexers/Unlexed.xml")), unlexed));
    settings.LoadLexer(QStringLiteral("Unlexed"));
    QDir().mkpath(folder.FilePath(QStringLiteral("Themes")));
    ASSERT_TRUE(QFile::copy(TestSupport::FixturePath(QStringLiteral("../../data/Themes/Default.xml")),
                            folder.FilePath(QStringLiteral("Themes/Default.xml"))));
    ASSERT_TRUE(settings.LoadTheme(QStringLiteral("Default")));
    struct Case {
        const char* file;
        const char* before;
        const char* typed;
        const char* saved;
        bool caretAtEveryLineEnd = false;
        bool asRectangle = false; // the carets made as a rectangle of no width (Shift+Alt+Down)
    };
    const Case cases[] = {
        {"notes.txt", "", "see {x} here", "see {x} here"},
        {"notes.txt", "", "call f(a[1] or \"q or 'r", "call f(a[1] or \"q or 'r"},
        {"notes.unlexed", "", "see {x} and f(a[1] \"q", "see {x} and f(a[1] \"q"},
        {"README.md", "", "see {x} and f(a[1] \"q", "see {x} and f(a[1] \"q"},
        // A code span is a literal inside the line.
        {"README.md", "", "call `f{x(\"q", "call `f{x(\"q"},
        {"README.md", "", "call ``g{", "call ``g{"},
        {"paper.tex", "", "\\section{Introduction", "\\section{Introduction"},
        {"paper.tex", "", "see (a[1] \"q", "see (a[1] \"q"},
        {"page.html", "<p>", "see {x} f(a[1] \"q", "<p>see {x} f(a[1] \"q"},
        {"note.py", "", "# see {x} f(a[1] \"q", "# see {x} f(a[1] \"q"},
        {"note.py", "", "msg = f\"{name", "msg = f\"{name"},
        {"note.py", "", "msg = f\"{name} done\"", "msg = f\"{name} done\""},
        // Template literals and regular expressions are strings too.
        {"app.js", "", "s = `${name", "s = `${name"},
        {"app.js", "", "r = /a{2", "r = /a{2"},
        {"tool.rb", "", "r = /a{2", "r = /a{2"},
        {"main.c", "", "x = f(a[1", "x = f(a[1])"},
        {"main.c", "", "s = \"", "s = \"\""},
        {"main.c", "", "x = {", "x = {\n\t\n}"},
        // Several carets each take what was typed, and stay several.
        {"main.c", "f\ng\n", "(x", "f(x\ng(x\n", true},
        // The indentation of the main caret's line stays too: it would move that line's text and leave the
        // carets after it out of step.
        {"main.c", "a = \nb = \n", "{\"q", "a = {\"q\nb = {\"q\n", true},
        {"main.c", "\tint a;\n\tint b;\n", " x([{\"'<>/", "\tint a; x([{\"'<>/\n\tint b; x([{\"'<>/\n", true},
        {"main.c", "\tx\n\ty\n", "}", "\tx}\n\ty}\n", true},
        // Enter at several carets, or in a rectangle, breaks each of their lines, not the main caret's only.
        {"main.c", "\tab\n\tcd\n", "x\ry", "\tabx\ny\n\tcdx\ny\n", true},
        {"main.c", "\tab\n\tcd\n", "x\ry", "\tabx\ny\n\tcdx\ny\n", true, true},
        // No list opens at several carets (its item would go in at one), nor is a tag closed at one.
        {"main.c", "f\ng\n", "se\t", "fse\t\ngse\t\n", true},
        {"page.html", "<p>\n<p>\n", "<b>", "<p><b>\n<p><b>\n", true},
    };
    for (const Case& c : cases) {
        CTextEditView* view = OpenStyled(c.file);
        ASSERT_NE(view, nullptr) << c.file;
        SetStyledText(view, c.before);
        if (c.asRectangle) {
            const ScintillaCalls calls = view->Calls();
            calls.SetRectangularSelectionAnchor(calls.LineEndPosition(0));
            calls.SetRectangularSelectionCaret(calls.LineEndPosition(calls.LineCount() - 2));
        } else if (c.caretAtEveryLineEnd) {
            const ScintillaCalls calls = view->Calls();
            for (sptr_t line = 0; line + 1 < calls.LineCount(); ++line) {
                const sptr_t end = calls.LineEndPosition(line);
                if (line == 0)
                    calls.SetSelection(end, end);
                else
                    calls.AddSelection(end, end);
            }
        }
        QTest::keyClicks(view, QString::fromLatin1(c.typed));
        Trigger(CommandId::Save);
        EXPECT_EQ(TestSupport::ReadFile(frame->GetActiveDocument()->GetPathName()).toStdString(), c.saved)
            << c.file << ": " << c.typed;
        view->Calls().AutoCCancel();
        Trigger(CommandId::Close);
    }
}

TEST_F(CompletionOnStyledText, ASaveOrADialogClosesTheList)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* view = OpenStyled("save.cpp");
    ASSERT_NE(view, nullptr);
    QTest::keyClicks(view, QStringLiteral("x = sh"));
    ASSERT_TRUE(view->Calls().AutoCActive());
    Trigger(CommandId::Save);
    EXPECT_FALSE(view->Calls().AutoCActive());
    QFile saved(frame->GetActiveDocument()->GetPathName());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "x = sh");
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->GetText(), QStringLiteral("x = sh\n"));

    // Any dialog over the window.
    QTest::keyClicks(view, QStringLiteral("sh"));
    ASSERT_TRUE(view->Calls().AutoCActive());
    ASSERT_TRUE(UiWait::Until([view] { return QApplication::focusWidget() == view; }));
    QDialog dialog(frame.get());
    bool listShownBehind = true;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        listShownBehind = !UiWait::Until([view] { return !view->Calls().AutoCActive(); });
        dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(listShownBehind);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->GetText(), QStringLiteral("x = sh\nsh\n"));
}

} // namespace
