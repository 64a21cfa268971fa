// Typing in a C++ document of a main window with the program's editing tools: the closing brace and the call
// tips on text the window has styled, the keys that type nothing, and the completion lists as shipped.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "editing/typing/TagsFile.h"
#include "panels/Tags/TagsManager.h"
#include "tests/app/EditingFrameTest.h"
#include "tests/support/UiWait.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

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

} // namespace
