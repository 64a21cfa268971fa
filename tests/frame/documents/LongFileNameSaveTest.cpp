// Ctrl+S on files whose names take up to the file system's longest name: each one is written, and no
// temporary of the save stays beside it.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QTest>

namespace {

class LongFileNameSave : public EmptyFrameTest {};

TEST_F(LongFileNameSave, CtrlSWritesFilesWithNamesUpToTheLongest)
{
    TestSupport::MessageCapture answers;
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    const QDir dir(folder.FilePath(QStringLiteral("names")));
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    for (const int length : {1, 200, 232, 233, 250, 255}) {
        const QString name = QString(length - 4, u'n') + QStringLiteral(".txt");
        const QString path = dir.filePath(length == 1 ? QStringLiteral("n") : name);
        ASSERT_TRUE(TestSupport::WriteFile(path, "old\n"));
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos())) << length;
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("new "));
        frame->UpdateCommandStates();  // the program's idle time between two keys
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("new old\n")) << length;
        EXPECT_FALSE(frame->GetActiveDocument()->IsModified()) << length;
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).size(), 1) << length;
        Trigger(CommandId::Close);
        QFile::remove(path);
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'\n').toStdString();
}

} // namespace
