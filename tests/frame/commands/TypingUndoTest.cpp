// Typed text is undone as a whole, in every language: the typing aids open an undo step of their own
// only when they change the text.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/language/LexerMap.h"
#include "core/textview/TextEditView.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class TypingUndo : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        QDir(folder.Path()).mkpath(QStringLiteral("Lexers"));
        for (const char* name : {"CPP.xml", "Python.xml", "HTML.xml", "Text.xml"}) {
            const QString file = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/Lexers/") + file,
                                    folder.FilePath(QStringLiteral("Lexers/") + file)));
        }
        TestSupport::MessageCapture missingHelpFiles;  // no clip, call tip or completion files here
        settings.LoadLexers();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override
    {
        EmptyFrameTest::TearDown();
        LexerMap.clear();
    }
};

TEST_F(TypingUndo, OneUndoTakesBackAWholeTypedLine)
{
    for (const char* name : {"a.cpp", "a.py", "a.html", "a.txt"}) {
        SCOPED_TRACE(name);
        CTextEditView* view = OpenEmptyFile(QString::fromLatin1(name));
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("hello world foo"));
        ASSERT_EQ(view->GetText(), QStringLiteral("hello world foo"));
        Trigger(CommandId::Undo);
        EXPECT_EQ(view->GetText(), QString());
    }
}

} // namespace
