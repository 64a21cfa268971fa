// The hex model: edit scripts against a plain byte array, find across pieces, saving, refused files.
#include "platform/hexview/HexDocument.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Platform::HexDocument;
using Platform::HexError;

// Drives HexDocument through edits, saves, searches and failures, and compares what it holds with
// bytes worked out independently. In the edit tests RunStep applies one EditStep to the document
// and the same step to a ByteReference, and the caller then compares the two in full through
// AllBytes. Tests with files write known contents into a temporary folder, open them there and,
// where saving matters, read the disk again with ReadHexFile, so the document's own view and the
// stored bytes are checked apart. Many sizes and offsets are built from this constant, so that
// edits and matches fall across its multiples.
constexpr quint64 kHexPage = 4096;

// The values repeat every 251 bytes, which does not divide 4096, so the same place in two pages
// holds different bytes: page 0 starts with 0, page 1 with 4096 * 7 % 251 = 58. Data taken from
// the wrong page therefore shows up in a comparison.
QByteArray HexPattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}

// Opening for writing empties an existing file, so a test can call this again with the same name
// to restore its contents. The file is flushed and closed when it goes out of scope, before the
// caller opens the path.
QString WriteHexFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray ReadHexFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from comparing equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray AllBytes(const HexDocument& doc)
{
    return doc.Read(0, doc.Length());
}

// The same edits on a plain byte array, with undo and redo as whole copies.
struct ByteReference {
    QByteArray bytes;
    std::vector<QByteArray> undo, redo;

    // A new edit drops the redo copies, which is the history rule the document is held to as well.
    void Edit(const QByteArray& next)
    {
        undo.push_back(bytes);
        redo.clear();
        bytes = next;
    }
    // The current bytes must be pushed before they are replaced, and the comma operator guarantees
    // that order. Calling back() on an empty vector is undefined, so RunStep checks for an entry
    // before it calls Undo or Redo.
    void Undo() { redo.push_back(bytes), bytes = undo.back(), undo.pop_back(); }
    void Redo() { undo.push_back(bytes), bytes = redo.back(), redo.pop_back(); }
};

enum class EditOp { Insert, Overwrite, Erase, Undo, Redo };
// Insert and Overwrite use bytes, Erase uses length, and Undo and Redo use neither; the defaults
// let a table row leave out what its operation ignores.
struct EditStep {
    EditOp op;
    quint64 offset = 0;
    QByteArray bytes = {};
    quint64 length = 0;
};

// A failed ASSERT leaves only this function, not the test that called it. The reference then lacks
// the step, and the caller's own comparison decides whether the test goes on.
void RunStep(HexDocument& doc, ByteReference& ref, const EditStep& step)
{
    const auto at = qsizetype(step.offset);
    switch (step.op) {
    case EditOp::Insert:
        ASSERT_TRUE(doc.Insert(step.offset, step.bytes));
        ref.Edit(ref.bytes.left(at) + step.bytes + ref.bytes.mid(at));
        break;
    case EditOp::Overwrite: {
        ASSERT_TRUE(doc.Overwrite(step.offset, step.bytes));
        QByteArray next = ref.bytes.left(at) + step.bytes;
        // The min covers an overwrite that runs past the end. With 8 bytes, offset 6 and 5 new
        // bytes, left() gives 6, the new bytes make 11, and the tail starts at min(8, 11) = 8, so
        // nothing follows and the data has grown to 11.
        next += ref.bytes.mid(std::min(ref.bytes.size(), at + step.bytes.size()));
        ref.Edit(next);
        break;
    }
    case EditOp::Erase:
        ASSERT_TRUE(doc.Erase(step.offset, step.length));
        // An erase longer than the remaining data removes just what is there, since mid() past the
        // end is empty. The random test relies on this for lengths near the end.
        ref.Edit(ref.bytes.left(at) + ref.bytes.mid(at + qsizetype(step.length)));
        break;
    case EditOp::Undo:
        // With an empty history the document has to return false, and the reference is left alone.
        // The interleaved script reaches this with its last undo, and the matching redo case right
        // after its overwrite.
        ASSERT_EQ(doc.Undo(), !ref.undo.empty());
        if (!ref.undo.empty())
            ref.Undo();
        break;
    case EditOp::Redo:
        ASSERT_EQ(doc.Redo(), !ref.redo.empty());
        if (!ref.redo.empty())
            ref.Redo();
        break;
    }
}

struct EditScript {
    const char* name;
    qsizetype size;
    std::vector<EditStep> steps;
};

// Offsets count in the data as the earlier steps left it. In the first script 16 bytes grow to 19,
// stay 19 through the overwrite and shrink to 16, so the insert at 16 appends. A step added in the
// middle shifts the meaning of those after it.
const EditScript kEditScripts[] = {
    {"small insert, overwrite, erase", 16,
     {{EditOp::Insert, 4, "abc"}, {EditOp::Overwrite, 0, "XY"}, {EditOp::Erase, 5, {}, 3}, {EditOp::Insert, 16, "end"}}},
    {"typing at one place", 16, {{EditOp::Insert, 8, "a"}, {EditOp::Insert, 9, "b"}, {EditOp::Insert, 10, "c"}, {EditOp::Undo}}},
    {"overwrite runs past the end", 8, {{EditOp::Overwrite, 6, "12345"}, {EditOp::Undo}, {EditOp::Redo}}},
    {"erase all then undo all", 10, {{EditOp::Erase, 0, {}, 10}, {EditOp::Insert, 0, "new"}, {EditOp::Undo}, {EditOp::Undo}}},
    {"empty data grows", 0, {{EditOp::Insert, 0, "abc"}, {EditOp::Overwrite, 1, "ZZZZ"}, {EditOp::Erase, 0, {}, 1}}},
    {"undo and redo interleaved", 32,
     {{EditOp::Insert, 3, "x"}, {EditOp::Erase, 10, {}, 4}, {EditOp::Undo}, {EditOp::Undo}, {EditOp::Redo}, {EditOp::Overwrite, 0, "q"},
      {EditOp::Redo}, {EditOp::Undo}, {EditOp::Undo}, {EditOp::Undo}}},
    {"edits across a page boundary", qsizetype(3 * kHexPage + 100),
     {{EditOp::Insert, kHexPage - 1, "<>"}, {EditOp::Overwrite, kHexPage - 2, "abcdef"}, {EditOp::Erase, kHexPage - 3, {}, kHexPage},
      {EditOp::Insert, 2 * kHexPage, "mid"}, {EditOp::Undo}, {EditOp::Erase, 1, {}, 2 * kHexPage}, {EditOp::Undo}, {EditOp::Undo},
      {EditOp::Redo}}},
};

TEST(HexDocument, EditScriptsMatchAPlainByteArrayAndSurviveASave)
{
    QTemporaryDir dir;
    for (const EditScript& script : kEditScripts) {
        SCOPED_TRACE(script.name);
        // Each script writes the same file anew, because the script before it saved its edits
        // there.
        const QString path = WriteHexFile(dir, QStringLiteral("data.bin"), HexPattern(script.size));
        HexDocument doc;
        ASSERT_TRUE(doc.Open(path, true));
        ByteReference ref{HexPattern(script.size), {}, {}};
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            SCOPED_TRACE(i);
            RunStep(doc, ref, script.steps[i]);
            ASSERT_EQ(AllBytes(doc), ref.bytes);
            // Before the first save, the document counts as modified exactly while there is an
            // edit to undo.
            EXPECT_EQ(doc.IsModified(), !ref.undo.empty());
        }
        ASSERT_TRUE(doc.Save());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(ReadHexFile(path), ref.bytes);
        // The old file's bytes stay reachable through undo after the save replaced it.
        while (doc.CanUndo())
            ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(AllBytes(doc), HexPattern(script.size));
        // Undoing everything returns to the opened state, but the save point may lie some edits
        // later, and then the document differs from its file. Scripts that had already undone all
        // their edits saved the opened state itself and must end unmodified.
        EXPECT_EQ(doc.IsModified(), ref.bytes != HexPattern(script.size) || !ref.undo.empty());
    }
}

TEST(HexDocument, RandomEditsMatchAPlainByteArray)
{
    // The fixed seed gives the same edits in each run, so a reported step number can be
    // reproduced.
    std::mt19937 random(14);
    HexDocument doc;
    doc.SetBytes(HexPattern(3 * kHexPage));
    ByteReference ref{HexPattern(3 * kHexPage), {}, {}};
    for (int i = 0; i < 400; ++i) {
        const auto size = quint64(ref.bytes.size());
        // The range includes size itself, so inserts and overwrites can also append.
        const quint64 offset = size ? random() % (size + 1) : 0;
        // The step number makes each text unique, so an edit put in the wrong place or undone out
        // of turn cannot pass for another.
        const QByteArray bytes = QByteArray::number(i) + "#";
        const int pick = int(random() % 5);
        // There is nothing to erase at the very end and the document refuses it, which would trip
        // the assertion in RunStep.
        if (pick == 2 && offset == size)
            continue;
        const EditStep step = pick == 0 ? EditStep{EditOp::Insert, offset, bytes}
                        : pick == 1 ? EditStep{EditOp::Overwrite, offset, bytes}
                        : pick == 2 ? EditStep{EditOp::Erase, offset, {}, 1 + random() % 300}
                        : pick == 3 ? EditStep{EditOp::Undo} : EditStep{EditOp::Redo};
        RunStep(doc, ref, step);
        ASSERT_EQ(AllBytes(doc), ref.bytes) << "step " << i;
    }
}

// With four bytes an insert is valid at offsets 0 to 4, while an erase needs an offset below 4.
// The failed undo shows that neither SetBytes nor a refused edit leaves a history entry.
TEST(HexDocument, EditsOutsideTheDataAreRefused)
{
    HexDocument doc;
    doc.SetBytes("abcd");
    EXPECT_FALSE(doc.Insert(5, "x"));
    EXPECT_EQ(doc.LastError(), HexError::OutOfRange);
    EXPECT_FALSE(doc.Erase(4, 1));
    EXPECT_FALSE(doc.Overwrite(9, "x"));
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.LastError(), HexError::NothingToUndo);
    EXPECT_EQ(AllBytes(doc), "abcd");
    EXPECT_FALSE(doc.IsModified());
}

TEST(HexDocument, ReadOnlyDataRefusesEdits)
{
    QTemporaryDir dir;
    HexDocument doc;
    // The second argument asks for write access; without it both editing and saving are refused.
    ASSERT_TRUE(doc.Open(WriteHexFile(dir, QStringLiteral("r.bin"), "abc"), false));
    EXPECT_TRUE(doc.IsReadOnly());
    EXPECT_FALSE(doc.Insert(0, "x"));
    EXPECT_EQ(doc.LastError(), HexError::ReadOnly);
    EXPECT_FALSE(doc.Save());
}

TEST(HexDocument, FoldersFifosAndMissingFilesAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        HexError error;
        const char* text;
    } cases[] = {
        {dir.path(), HexError::NotAFile, "not a regular file"},
        {fifo, HexError::NotAFile, "not a regular file"},
        {dir.filePath(QStringLiteral("missing")), HexError::OpenFailed, "Cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        HexDocument doc;
        EXPECT_FALSE(doc.Open(c.path, false));
        EXPECT_EQ(doc.LastError(), c.error);
        EXPECT_TRUE(doc.LastErrorText().contains(QLatin1String(c.text)));
        EXPECT_TRUE(doc.LastErrorText().contains(c.path));
        EXPECT_EQ(doc.Length(), 0u);
    }
}

TEST(HexDocument, AFailedSaveKeepsTheOldFileAndTheEdits)
{
    QTemporaryDir dir;
    const QByteArray original = HexPattern(2 * kHexPage);
    const QString path = WriteHexFile(dir, QStringLiteral("keep.bin"), original);
    HexDocument doc;
    ASSERT_TRUE(doc.Open(path, true));
    // One inserted page and two from the file make 12288 bytes, three times the value given to the
    // limit below.
    ASSERT_TRUE(doc.Insert(0, QByteArray(int(kHexPage), 'x')));
    {
        TestSupport::FileSizeLimit limit(kHexPage);
        EXPECT_FALSE(doc.Save());
    }
    EXPECT_EQ(doc.LastError(), HexError::SaveFailed);
    EXPECT_TRUE(doc.LastErrorText().contains(path));
    EXPECT_EQ(ReadHexFile(path), original);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Length(), 3 * kHexPage);
}

TEST(HexDocument, UndoingPastTheSaveAndEditingLeavesItModified)
{
    HexDocument doc;
    QTemporaryDir dir;
    ASSERT_TRUE(doc.Open(WriteHexFile(dir, QStringLiteral("s.bin"), "abc"), true));
    ASSERT_TRUE(doc.Insert(0, "1"));
    ASSERT_TRUE(doc.Save());
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsModified());
    // The text is again what the file holds, yet the document stays modified: the state follows
    // the edit history, and this insert is a new edit, not the saved one redone.
    ASSERT_TRUE(doc.Insert(0, "1"));
    EXPECT_EQ(AllBytes(doc), "1abc");
    EXPECT_TRUE(doc.IsModified());
}

// Data "...needle..." split so that the needle runs over piece and page boundaries.
TEST(HexDocument, FindMatchesWhollyInsideTheRange)
{
    QTemporaryDir dir;
    QByteArray base(int(3 * kHexPage), '.');
    // This needle covers 4093 to 4098, three bytes on each side of the page boundary. The one at
    // 10 has mixed case, so only a search that folds case finds it.
    base.replace(int(kHexPage) - 3, 6, "needle");
    base.replace(10, 6, "NeEdLe");
    HexDocument doc;
    ASSERT_TRUE(doc.Open(WriteHexFile(dir, QStringLiteral("f.bin"), base), true));
    // Piece boundaries inside the second needle and one in the middle of a third.
    ASSERT_TRUE(doc.Overwrite(kHexPage - 1, "e"));
    // The two inserts join into a third needle at 8192. The overwrite above puts an e where one
    // already stood, so it divides the data without changing its text.
    ASSERT_TRUE(doc.Insert(2 * kHexPage, "nee"));
    ASSERT_TRUE(doc.Insert(2 * kHexPage + 3, "dle"));
    const quint64 end = doc.Length();
    // A backward search starts at from and goes down to limit, so from is the larger. A match must
    // lie wholly between the two: the second needle ends at 4099, so a limit of 4098 misses it and
    // 4099 finds it. From 8197 backwards the third, ending at 8198, is skipped for the second.
    struct Case {
        const char* name;
        QByteArray pattern;
        quint64 from, limit;
        bool backward, matchCase, found;
        quint64 at;
    } cases[] = {
        {"first forwards, case folded", "needle", 0, end, false, false, true, 10},
        {"first forwards, exact case", "needle", 0, end, false, true, true, kHexPage - 3},
        {"across pieces", "needle", 20, end, false, true, true, kHexPage - 3},
        {"third needle", "needle", kHexPage, end, false, true, true, 2 * kHexPage},
        {"last backwards", "needle", end, 0, true, true, true, 2 * kHexPage},
        {"backwards before the third", "needle", 2 * kHexPage + 5, 0, true, true, true, kHexPage - 3},
        {"backwards case folded", "NEEDLE", kHexPage, 0, true, false, true, 10},
        {"limit cuts the match", "needle", 0, kHexPage + 2, false, true, false, 0},
        {"limit just holds it", "needle", 11, kHexPage + 3, false, true, true, kHexPage - 3},
        {"zero-length range", "needle", kHexPage - 3, kHexPage - 3, false, true, false, 0},
        {"zero-length range backwards", "needle", 5, 5, true, true, false, 0},
        {"empty pattern", "", 0, end, false, true, false, 0},
        {"range past the end", "needle", end + 10, end + 20, false, true, false, 0},
        {"absent", "needles", 0, end, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quint64 at = 0;
        EXPECT_EQ(doc.Find(c.pattern, c.from, c.limit, c.backward, c.matchCase, at), c.found);
        if (c.found) {
            EXPECT_EQ(at, c.at);
        }
    }
}

// A first piece shorter than the pattern: the match starts in it and runs on.
TEST(HexDocument, FindMatchesStartingInAShortFirstPiece)
{
    HexDocument doc;
    doc.SetBytes("edle....");
    ASSERT_TRUE(doc.Insert(0, "ne"));
    // Starts at a wrong value, so the 0 expected below must have been written by the search.
    quint64 at = 1;
    EXPECT_TRUE(doc.Find("needle", 0, doc.Length(), false, true, at));
    EXPECT_EQ(at, 0u);
}

TEST(HexDocument, FindCanBeCancelledThroughItsProgress)
{
    HexDocument doc;
    // The single b sits behind 40 MiB of other bytes, enough for progress to be reported before
    // the search reaches it.
    doc.SetBytes(QByteArray(40 << 20, 'a') + "b");
    quint64 at = 0;
    int calls = 0;
    // Returning true cancels, and the callback must not be called again after that. A cancelled
    // search returns false, just like one without a match.
    EXPECT_FALSE(doc.Find("b", 0, doc.Length(), false, true, at, [&](quint64) { return ++calls == 1; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(doc.Find("b", 0, doc.Length(), false, true, at, [](quint64) { return false; }));
    EXPECT_EQ(at, quint64(40 << 20));
}

// Another program cuts the file to one page while it is open: every read of the lost bytes fails with
// a message, bytes still there and typed bytes stay readable, and the edits are kept.
TEST(HexDocument, AFileShortenedByAnotherProgramGivesAnErrorAndKeepsTheEdits)
{
    QTemporaryDir dir;
    QByteArray base = HexPattern(3 * kHexPage);
    base.replace(int(2 * kHexPage), 6, "needle");
    const QString path = dir.filePath(QStringLiteral("cut.bin"));
    // Each run returns true only if its operation claims full success, so the shared check below
    // expects false from all of them.
    struct Case {
        const char* name;
        std::function<bool(HexDocument&)> run;
    } cases[] = {
        {"read past the new end", [](HexDocument& doc) { return quint64(doc.Read(0, doc.Length()).size()) == doc.Length(); }},
        {"read into a buffer", [](HexDocument& doc) {
             char out[16];
             return doc.Read(2 * kHexPage, out, sizeof out) == sizeof out;
         }},
        {"find forwards", [](HexDocument& doc) {
             quint64 at = 0;
             return doc.Find("needle", 0, doc.Length(), false, true, at);
         }},
        {"find backwards", [](HexDocument& doc) {
             quint64 at = 0;
             return doc.Find("needle", doc.Length(), 0, true, true, at);
         }},
        {"find from typed bytes into lost ones", [](HexDocument& doc) {
             quint64 at = 0;
             return doc.Find("absent", 2 * kHexPage, doc.Length(), false, true, at);
         }},
        {"save", [](HexDocument& doc) { return doc.Save(); }},
        {"save as", [&dir](HexDocument& doc) { return doc.SaveAs(dir.filePath(QStringLiteral("copy.bin"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHexFile(dir, QStringLiteral("cut.bin"), base);
        HexDocument doc;
        ASSERT_TRUE(doc.Open(path, true));
        ASSERT_TRUE(doc.Insert(0, "zz"));
        // After the three inserts, file bytes 0 to 4093 sit at 2 to 4095, before the typed text.
        // The cut keeps file bytes below 4096, so from offset 4103 on only the bytes of "more" at
        // 8192 can still be read, and the needle, now at 8203, is lost.
        ASSERT_TRUE(doc.Insert(kHexPage, "typed"));
        ASSERT_TRUE(doc.Insert(2 * kHexPage, "more"));
        const quint64 length = doc.Length();
        // Opened without truncation and cut in place, so the document's open file is the one that
        // shrinks, not a replacement under the same name.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(kHexPage)), 0);
        ::close(fd);

        EXPECT_FALSE(c.run(doc));
        EXPECT_EQ(doc.LastError(), HexError::Truncated);
        EXPECT_TRUE(doc.LastErrorText().contains(path));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.Length(), length);
        // Reads that touch only surviving or typed bytes must still work after the failure.
        EXPECT_EQ(doc.Read(0, 2), "zz");
        EXPECT_EQ(doc.Read(kHexPage, 5), "typed");
        EXPECT_EQ(doc.Read(2 * kHexPage, 4), "more");
        EXPECT_EQ(doc.Read(2, kHexPage - 2), base.left(int(kHexPage) - 2));
        // A failed save must leave the shortened file as it is, and a failed save under a new name
        // must leave no partial copy behind.
        EXPECT_EQ(ReadHexFile(path), base.left(int(kHexPage)));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("copy.bin"))));
    }
}

} // namespace
