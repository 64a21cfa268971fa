// File commands on the active document's file: header and source, the recent files, the read-only mark,
// the path on the clipboard and the summary.
#include "frame/commands/FileCommands.h"

#include "frame/commands/CommandActions.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "editing/hex/HexEditView.h"
#include "frame/documents/DocumentManager.h"
#include "frame/navigation/HeaderSource.h"
#include "frame/splitview/SplitView.h"
#include "frame/tabs/TabGroupArea.h"
#include "platform/FileNameBytes.h"
#include "platform/WriteFileAtomically.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include <sys/stat.h>

namespace {

using namespace CommandId;
using TestSupport::WriteFile;

struct RelatedCase {
    const char* name;
    QStringList beside;      // files in the same folder
    RelatedFile::Kind kind;
    const char* expected;    // "" when none is found
};

class HeaderSourceCases : public ::testing::TestWithParam<RelatedCase> {};

// Only the neighbouring files are created, never the named file itself, so the search has to work
// from the name alone. Each case gets its own folder, so no file of another case can be found.
TEST_P(HeaderSourceCases, FindsTheFirstRelatedFileInOrder)
{
    const RelatedCase& c = GetParam();
    QTemporaryDir dir;
    for (const QString& name : c.beside)
        WriteFile(dir.filePath(name), "x");
    const RelatedFile related = FindHeaderOrSource(dir.filePath(QString::fromLatin1(c.name)));
    EXPECT_EQ(related.kind, c.kind);
    EXPECT_EQ(related.path, *c.expected ? dir.filePath(QString::fromLatin1(c.expected)) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeaderSourceCases,
    ::testing::Values(RelatedCase{"a.cpp", {"a.hpp", "a.h", "a.c"}, RelatedFile::FromSource, "a.h"},
                      RelatedCase{"a.cc", {"a.hxx", "a.hh"}, RelatedFile::FromSource, "a.hxx"},
                      RelatedCase{"x.h", {"x.cc", "x.cxx"}, RelatedFile::FromHeader, "x.cxx"},
                      RelatedCase{"x.HPP", {"x.C"}, RelatedFile::FromHeader, "x.C"},
                      RelatedCase{"Big.CPP", {"Big.h", "Big.H"}, RelatedFile::FromSource, "Big.h"},
                      RelatedCase{"Big.CPP", {"Big.HPP"}, RelatedFile::FromSource, "Big.HPP"},
                      RelatedCase{"two.dots.c", {"two.h", "two.dots.hh"}, RelatedFile::FromSource, "two.dots.hh"},
                      RelatedCase{"lonely.c", {"lonely.txt", "other.h"}, RelatedFile::FromSource, ""},
                      RelatedCase{"Makefile", {"Makefile.h"}, RelatedFile::NotCode, ""},
                      RelatedCase{"notes.txt", {"notes.h"}, RelatedFile::NotCode, ""}));

class FileCommands : public EmptyFrameTest {
protected:
    QString Write(const QString& name, const QByteArray& bytes = "text\n")
    {
        const QString path = folder.FilePath(name);
        WriteFile(path, bytes);
        return path;
    }
    // The document is looked up by path instead of taken from the active tab, so the result is
    // null when this very file did not open.
    CDocument* Open(const QString& path)
    {
        frame->OpenFile(path, CmdLinePos());
        return frame->Documents().FindDocumentByPath(path);
    }
    QString ActivePath() { return frame->GetActiveDocument() ? frame->GetActiveDocument()->GetPathName() : QString(); }
    // Hands the command straight to the frame, without going through its action.
    void Send(int id) { frame->OnCommand(static_cast<unsigned>(id)); }
};

TEST_F(FileCommands, HeaderSourceOpensTheRelatedFileOrSaysNoneWasFound)
{
    const QString header = Write(QStringLiteral("unit.h"));
    Open(Write(QStringLiteral("unit.cpp")));
    TestSupport::MessageCapture messages;
    Send(OpenHeaderSourceFile);
    EXPECT_EQ(ActivePath(), header);
    // The second run starts from the header and must lead back to the source.
    Send(OpenHeaderSourceFile);
    EXPECT_EQ(ActivePath(), folder.FilePath(QStringLiteral("unit.cpp")));
    Open(Write(QStringLiteral("alone.hh")));
    Send(OpenHeaderSourceFile);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("No related source file found!")});
    // Three tabs for unit.cpp, unit.h and alone.hh: going back to the source used the tab it
    // already had.
    EXPECT_EQ(frame->TabGroups().TabCount(), 3);
}

// A missing entry costs one message and its place in the list, and the entries after it still
// open.
TEST_F(FileCommands, OpenAllRecentFilesOpensEveryEntryAndDropsAMissingOneInTheMiddle)
{
    const QString first = Write(QStringLiteral("first.txt"));
    const QString missing = folder.FilePath(QStringLiteral("gone.txt"));
    const QString last = Write(QStringLiteral("last.txt"));
    frame->Documents().RecentFiles().SetPaths({first, missing, last});
    TestSupport::MessageCapture messages;
    Trigger(OpenAllRecentFiles);
    EXPECT_EQ(messages.Messages().size(), 1u);
    ASSERT_EQ(frame->TabGroups().TabCount(), 2);
    EXPECT_EQ(ActivePath(), last);
    EXPECT_NE(frame->Documents().FindDocumentByPath(first), nullptr);
    // Files open in list order and each moves to the front as it opens: "first" and then "last"
    // leave {last, first}.
    EXPECT_EQ(frame->Documents().RecentFiles().Paths(), QStringList({last, first}));
    Trigger(EmptyRecentFileList);
    EXPECT_TRUE(frame->Documents().RecentFiles().Paths().isEmpty());
    EXPECT_FALSE(frame->GetCommandAction(OpenAllRecentFiles)->isEnabled());
}

struct ReadOnlyCase {
    const char* what;
    QFileDevice::Permissions before;  // none: the file is gone
    bool writable;                    // the document afterwards
    QFileDevice::Permissions after;
};

// The parameter comes through WithParamInterface because FileCommands already derives from the
// test base class, and TestWithParam would bring in a second one.
class RemoveReadOnlyCases : public FileCommands, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    void SetUp() override { FileCommands::SetUp(); }
};

constexpr QFileDevice::Permissions kReadAll = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kMode640 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;

TEST_P(RemoveReadOnlyCases, ChecksTheFileBeforeMarkingTheDocumentWritable)
{
    const ReadOnlyCase& c = GetParam();
    const QString path = Write(QStringLiteral("locked.txt"));
    CDocument* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    // Empty permissions stand for a missing file. It is removed only after it was opened, so the
    // document outlives its file.
    if (c.before == QFileDevice::Permissions())
        QFile::remove(path);
    else
        QFile::setPermissions(path, c.before);
    doc->SetReadOnly(true);
    TestSupport::MessageCapture messages;
    Trigger(RemoveReadOnly);
    EXPECT_EQ(!doc->IsReadOnly(), c.writable) << c.what;
    // A message appears exactly when the document stays read-only.
    EXPECT_EQ(messages.Messages().empty(), c.writable) << c.what;
    if (c.after != QFileDevice::Permissions()) {
        // Qt reports the current user's rights in the 0x0700 bits besides those of owner, group
        // and others. The mask drops them, so the result can be compared with the table.
        EXPECT_EQ(QFile::permissions(path) & 0x7077, c.after) << c.what;
    }
    // The command stays available after a failure and goes off once the document is writable.
    EXPECT_EQ(frame->GetCommandAction(RemoveReadOnly)->isEnabled(), !c.writable) << c.what;
}

// Only the owner gains the right to write: read for all becomes that plus owner write, and a file
// its owner can write already keeps its permissions exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveReadOnlyCases,
    ::testing::Values(ReadOnlyCase{"read-only for all", kReadAll, true, kReadAll | QFileDevice::WriteOwner},
                      ReadOnlyCase{"owner may write already", kMode640, true, kMode640},
                      ReadOnlyCase{"file gone", QFileDevice::Permissions(), false, QFileDevice::Permissions()}));

TEST_F(FileCommands, RemoveReadOnlyLetsAHexViewWriteAtTheSamePlace)
{
    OpenFileRequest request;
    request.path = Write(QStringLiteral("data.bin"), QByteArray(4096, 'x'));
    // Opened as text so that the switch to hex mode happens below, with the document already
    // read-only. The hex view then starts read-only too.
    request.mode = OpenAsText;
    ASSERT_EQ(frame->Documents().OpenFile(request), 1);
    CDocument* doc = frame->GetActiveDocument();
    doc->SetReadOnly(true);
    Trigger(HexMode);
    ASSERT_TRUE(doc->IsHexMode());
    CHexEditView* hex = CSplitView::Of(doc, 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    ASSERT_TRUE(hex->IsReadOnly());
    hex->SetCursorPos(1000);
    Trigger(RemoveReadOnly);
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_FALSE(hex->IsReadOnly());
    // The view must become writable in place: a cursor that fell back to 0 would mean the user
    // lost the position.
    EXPECT_EQ(hex->GetCursorPos(), 1000u);
    // The flag alone would not prove that editing works, so a byte is really written.
    EXPECT_TRUE(hex->SetData(0, QByteArray("y")));
}

TEST_F(FileCommands, AFileNamedWithBytesThatAreNotUtf8IsSummarisedMadeWritableAndEditedInHex)
{
    // 0xFF and 0xFE never occur in UTF-8, so this name survives only if each step keeps its raw
    // bytes. The file is reached through the QString path by the program and through these bytes
    // by chmod and stat.
    const QByteArray bytes = FileNameToBytes(folder.Path()) + "/locked\xFF\xFE.txt";
    const QString path = FileNameFromBytes(bytes);
    ASSERT_TRUE(Platform::WriteFileAtomically(path, QByteArray("text\n")).Ok());
    ASSERT_EQ(::chmod(bytes.constData(), 0444), 0);
    CDocument* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->SetReadOnly(true);
    TestSupport::MessageCapture messages;
    Send(FileSummary);
    ASSERT_EQ(messages.Texts().size(), 1);
    // "text\n" is 5 bytes, and the mode 0444 set above reads r--r--r--.
    EXPECT_TRUE(messages.Texts().front().contains(QStringLiteral("Size: 5 bytes"))) << messages.Texts().front().toStdString();
    EXPECT_TRUE(messages.Texts().front().contains(QStringLiteral("r--r--r--")));
    Trigger(RemoveReadOnly);
    // Still the one message from the summary: removing the read-only mark succeeded without
    // another.
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_FALSE(doc->IsReadOnly());
    struct stat info {};
    ASSERT_EQ(::stat(bytes.constData(), &info), 0);
    // Read back from the disk under the raw name: 0444 has gained the owner's write bit and
    // nothing else.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    Trigger(HexMode);
    ASSERT_TRUE(doc->IsHexMode()) << messages.Texts().join(u'|').toStdString();
    CHexEditView* hex = CSplitView::Of(doc, 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    EXPECT_FALSE(hex->IsReadOnly());
    EXPECT_TRUE(hex->SetData(0, QByteArray("T")));
}

TEST_F(FileCommands, PathsGoToTheClipboardAndAnUntitledDocumentHasNoSummary)
{
    const QString path = Write(QStringLiteral("some name.txt"));
    Open(path);
    // The directory comes last on purpose of the check further down, which expects it still on the
    // clipboard.
    const std::pair<int, QString> copies[] = {
        {CopyFullPath, path}, {CopyFileName, QStringLiteral("some name.txt")}, {CopyFileDirectory, folder.Path()}};
    for (const auto& [id, expected] : copies) {
        frame->Actions().Action(id);  // the document tab's menu has these
        Trigger(id);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected) << id;
    }
    frame->NewFile();
    TestSupport::MessageCapture messages;
    Trigger(CopyFullPath);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), folder.Path());  // disabled for an untitled document
    // Sent straight to the frame, so the command's own answer for a document without a file is
    // what gets tested.
    Send(FileSummary);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("The file has not been saved yet!")});
}

} // namespace
