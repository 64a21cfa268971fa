// File > Save under a file-size limit smaller than the document: the write fails and says so, the
// program and every edit stay.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "tests/frame/EmptyFrameTest.h"

#include <cstring>

namespace {

// Opens a file, edits it and saves it under a size limit too small for it, then checks that the
// failure reaches the user and that neither the file on disk nor the edit is lost.
class SaveUnderFileSizeLimit : public EmptyFrameTest {};

TEST_F(SaveUnderFileSizeLimit, SaveShowsTheFailureAndTheDocumentStaysModified)
{
    const QString path = folder.FilePath(QStringLiteral("three megabytes.txt"));
    // 100 bytes a line times 30,000 lines is 3,000,000 bytes, well over the limit of 2,000,000 set
    // below.
    const QByteArray old = QByteArray(99, 'x').append('\n').repeated(30000);
    ASSERT_TRUE(TestSupport::WriteFile(path, old));
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    view->InsertText(0, QStringLiteral("typed "));
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_TRUE(doc->IsModified());

    TestSupport::MessageCapture answers;
    {
        // The block ends the limit's life before the checks read the file back.
        TestSupport::FileSizeLimit limit(2000000);
        Trigger(CommandId::Save);
    }
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("Cannot write file:\n%1\n%2").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG)))});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(TestSupport::ReadFile(path), old);
    EXPECT_EQ(view->GetTextRange(0, 8), QStringLiteral("typed xx"));
}

} // namespace
