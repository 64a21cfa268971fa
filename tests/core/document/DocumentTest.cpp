// Document states, checks for changes on disk, the list of visible documents and line-end switching.
#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/fileaccess/FileAccess.h"
#include "core/textview/TextEditView.h"
#include "tests/support/TestSupport.h"

#include <QIODevice>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A file access whose file status the test controls (permission changes cannot be made real when
// running as root).
struct FakeDisk : IFileAccess {
    // Starting status: 1000 is the time a document reads back through LastWriteTime(), 10 the
    // size. Tests change single fields to imitate one kind of change on disk at a time.
    FileStatus status{true, true, 1000, 10};
    bool examinable = true;
    // Declared last, so status and examinable are already set when the scope receives this object,
    // and the scope is destroyed before them.
    FileAccessScope scope{*this};

    // The status is filled in even when the result is false, so a caller that ignored the result
    // would take in values it must not use.
    bool Stat(const QString&, FileStatus& out) override
    {
        out = status;
        return examinable;
    }
    std::unique_ptr<QIODevice> OpenRead(const QString&, QString&) override { return nullptr; }
    std::unique_ptr<IAtomicWrite> OpenWrite(const QString&, QString&) override { return nullptr; }
    bool List(const QString&, QStringList&, QString&) override { return false; }
    bool Rename(const QString&, const QString&, QString&) override { return false; }
};

// CheckFileOnDisk() returns 1 when it finds a difference from the status the document holds, and
// takes over the new status. The same difference is therefore reported once, and each step here
// builds on the status left by the one before.
TEST(Document, CheckFileOnDiskSequence)
{
    FakeDisk disk;
    // The disk has to exist before the document, which takes its first status while being
    // constructed; that is why the check right after it finds nothing.
    CDocument doc(DocSaved, QStringLiteral("/some/file.txt"), true);
    EXPECT_EQ(doc.CheckFileOnDisk(), 0);

    disk.status.exists = false; // deleted
    EXPECT_EQ(doc.CheckFileOnDisk(), 1);
    EXPECT_EQ(doc.GetState(), DocMissing);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.LastWriteTime(), 0);
    // Still deleted, but the document is already DocMissing, so the loss is not reported a second
    // time.
    EXPECT_EQ(doc.CheckFileOnDisk(), 0);

    disk.status = {true, true, 2000, 10}; // back again
    EXPECT_EQ(doc.CheckFileOnDisk(), 1);
    EXPECT_EQ(doc.GetState(), DocChanged);

    // Only the state is put back. The check above already took time 2000 and size 10, so the next
    // one returns 0.
    doc.SetState(DocSaved);
    EXPECT_EQ(doc.CheckFileOnDisk(), 0);
    disk.status.modifiedNs = 3000; // new time, same size
    EXPECT_EQ(doc.CheckFileOnDisk(), 1);
    doc.SetState(DocSaved);
    // The time stays at 3000 and only the size goes from 10 to 11, so comparing times alone would
    // miss this change.
    disk.status.size = 11; // same time, other size: a quick rewrite
    EXPECT_EQ(doc.CheckFileOnDisk(), 1);
    EXPECT_EQ(doc.GetState(), DocChanged);

    doc.SetState(DocSaved);
    // A permission change is reported with 1 as well, but it only sets the read-only flag: the
    // text still matches the file, so the state stays DocSaved.
    disk.status.writable = false; // only the permission changes
    EXPECT_EQ(doc.CheckFileOnDisk(), 1);
    EXPECT_TRUE(doc.IsReadOnly());
    EXPECT_EQ(doc.GetState(), DocSaved);

    disk.examinable = false;
    EXPECT_EQ(doc.CheckFileOnDisk(), 0);
}

// A file that cannot be examined for a while (its site not connected) keeps the status the text was read
// with: examined again unchanged, it is no change; another file named is known by nothing yet.
TEST(Document, AFileThatCannotBeExaminedKeepsTheStatusItWasReadWith)
{
    FakeDisk disk;
    CDocument doc(DocSaved, QStringLiteral("/cache/site/notes.txt"), true);
    disk.examinable = false;
    // The status cannot be read here, so the update leaves the stored 1000 alone. Clearing it
    // would make the unchanged file look changed once it can be examined again.
    doc.UpdateFileTime();
    EXPECT_EQ(doc.LastWriteTime(), 1000);
    EXPECT_EQ(doc.CheckFileOnDisk(), 0);
    disk.examinable = true;
    EXPECT_EQ(doc.CheckFileOnDisk(), 0);
    EXPECT_EQ(doc.GetState(), DocSaved);

    disk.examinable = false;
    // A new path drops the old file's time even though the new file cannot be examined. Otherwise
    // the 1000 kept from notes.txt would match other.txt, and the check below would miss that its
    // content was never read.
    doc.SetPathName(QStringLiteral("/cache/site/other.txt"));
    EXPECT_EQ(doc.LastWriteTime(), 0);
    disk.examinable = true;
    EXPECT_EQ(doc.CheckFileOnDisk(), 1);
    EXPECT_EQ(doc.GetState(), DocChanged);
}

// Uses real files in a temporary folder instead of the fake disk.
TEST(Document, UntitledIsNeverCheckedAndHasNoSize)
{
    TestSupport::TempAppFolder folder;
    const QString path = folder.FilePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(path, "hello"));
    // The path names an existing file on purpose: the size of -1 and the check result of 0 come
    // from the untitled state, not from a missing file.
    CDocument untitled(DocUntitled, path, true);
    EXPECT_EQ(untitled.GetFileSize(), -1);
    EXPECT_EQ(untitled.CheckFileOnDisk(), 0);

    CDocument named(DocSaved, path, true);
    EXPECT_EQ(named.GetFileSize(), 5);
    EXPECT_NE(named.LastWriteTime(), 0);
    EXPECT_EQ(named.CheckFileOnDisk(), 0);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(named.CheckFileOnDisk(), 1);
    EXPECT_EQ(named.GetState(), DocMissing);
    EXPECT_EQ(named.GetFileSize(), -1);
    EXPECT_TRUE(named.GetFileTimeText(1).isEmpty());
}

TEST(Document, DefaultsNamesAndReset)
{
    CDocument doc(DocSaved, QStringLiteral("/tmp/dir/name.tar.gz"), true);
    EXPECT_EQ(doc.GetEncoding(), QStringLiteral("UTF-8"));
    EXPECT_FALSE(doc.HasBom());
    EXPECT_EQ(doc.GetFileName(), QStringLiteral("name.tar.gz"));
    // The name is split at its last dot only: name.tar.gz gives the extension .gz, dot included,
    // and the title name.tar.
    EXPECT_EQ(doc.GetFileExtension(), QStringLiteral(".gz"));
    EXPECT_EQ(doc.GetFileTitle(), QStringLiteral("name.tar"));
    EXPECT_EQ(doc.GetDirectory(), QStringLiteral("/tmp/dir"));
    // An empty encoding name is not kept as such; it reads back as ANSI, which differs from the
    // UTF-8 a new document starts with.
    doc.SetEncoding(QString());
    EXPECT_EQ(doc.GetEncoding(), QStringLiteral("ANSI"));

    doc.SetEncoding(QStringLiteral("KOI8-R"));
    doc.SetFoldLevel(3);
    doc.SetBookmarkCount(2);
    doc.SetModified(true);
    doc.SetHexMode(true);
    doc.ResetToUntitled();
    EXPECT_EQ(doc.GetState(), DocUntitled);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsHexMode());
    EXPECT_EQ(doc.GetFoldLevel(), 0);
    EXPECT_EQ(doc.GetBookmarkCount(), 0);
    EXPECT_EQ(doc.GetEncoding(), QStringLiteral("UTF-8"));
    // The reset clears the state and the settings but leaves the path, so a path alone does not
    // tell that a document has a file.
    EXPECT_EQ(doc.GetPathName(), QStringLiteral("/tmp/dir/name.tar.gz"));
}

// The highlighted texts shared by the views: a text keeps its first indicator; texts go by indicator.
TEST(Document, HighlightsGoByIndicator)
{
    using Highlights = std::map<QString, int>;
    CDocument doc(DocSaved, QString(), true);
    doc.AddHighlight(QStringLiteral("foo"), 11);
    doc.AddHighlight(QStringLiteral("bar"), 12);
    // foo already has indicator 11, so this call changes nothing and 13 is not used.
    doc.AddHighlight(QStringLiteral("foo"), 13);
    doc.AddHighlight(QStringLiteral("word"), 21);
    EXPECT_EQ(doc.Highlights(), (Highlights{{QStringLiteral("bar"), 12}, {QStringLiteral("foo"), 11}, {QStringLiteral("word"), 21}}));
    doc.RemoveHighlight(12);
    // No text has indicator 15; removing it is harmless.
    doc.RemoveHighlight(15);
    EXPECT_EQ(doc.Highlights(), (Highlights{{QStringLiteral("foo"), 11}, {QStringLiteral("word"), 21}}));
    // The argument names the indicator to spare: foo under 11 goes, word under 21 stays. Without
    // an argument everything goes.
    doc.ClearHighlights(21);
    EXPECT_EQ(doc.Highlights(), (Highlights{{QStringLiteral("word"), 21}}));
    doc.ClearHighlights();
    EXPECT_TRUE(doc.Highlights().empty());
}

// CurrentDocuments() returns the list of the innermost living scope. Scopes must end in the
// reverse order of their creation, which the nested blocks ensure.
TEST(DocumentList, KeepsItsOrderAndTheScopePutsBackThePreviousIndex)
{
    CDocument first(DocUntitled, QString(), false);
    CDocument second(DocUntitled, QString(), false);
    DocumentList outer;
    outer.Add(&first);
    {
        const DocumentListScope outerScope(outer);
        DocumentList inner;
        // first is offered twice but held once, at its original place, hence the count of 2 below.
        for (CDocument* doc : {&first, &second, &first})
            inner.Add(doc);
        {
            const DocumentListScope innerScope(inner);
            ASSERT_EQ(CurrentDocuments().Count(), 2u);
            EXPECT_EQ(CurrentDocuments().At(0), &first);
            EXPECT_EQ(CurrentDocuments().IndexOf(&second), 1);
            EXPECT_EQ(CurrentDocuments().At(2), nullptr);
            // Removing closes the gap: second moves from index 1 to 0.
            inner.Remove(&first);
            EXPECT_EQ(CurrentDocuments().At(0), &second);
        }
        EXPECT_EQ(&CurrentDocuments(), &outer);
    }
    // A visible document joins no index by itself; nothing installed reads as empty.
    EXPECT_EQ(CurrentDocuments().Count(), 0u);
    EXPECT_EQ(CurrentDocuments().IndexOf(&first), -1);
}

// Scintilla's own line-end mode affects only newly typed lines, so a change of mode also has to
// convert the text already there. The test checks the text, the document and the control.
TEST(Document, EolModeConvertsOnlyOnChange)
{
    CTextEditView view;
    view.Create();
    CDocument doc(DocSaved, QString(), true);
    // The document reaches the view through slot 0 and the view reaches the document through
    // SetDocument(); both directions are linked here.
    doc.SetTextView(0, &view);
    view.SetDocument(&doc);
    view.SetText(QStringLiteral("a\r\nb\r\n"));
    doc.SetEolMode(EolCrLf); // the stored mode: nothing converted
    EXPECT_EQ(view.GetText(), QStringLiteral("a\r\nb\r\n"));
    doc.SetEolMode(EolLf);
    EXPECT_EQ(view.GetText(), QStringLiteral("a\nb\n"));
    EXPECT_EQ(doc.GetEolMode(), EolLf);
    EXPECT_EQ(view.SendEditor(QsciScintillaBase::SCI_GETEOLMODE), EolLf);

    doc.SetReadOnly(true);
    EXPECT_EQ(view.SendEditor(QsciScintillaBase::SCI_GETREADONLY), 1);
    doc.SetHexMode(true);
    doc.SetEolMode(EolCr); // ignored in hex mode
    EXPECT_EQ(doc.GetEolMode(), EolLf);
}

TEST(Document, ViewStateRestoresLineAndColumns)
{
    CTextEditView view;
    view.Create();
    CDocument doc(DocSaved, QString(), true);
    doc.SetTextView(0, &view);
    view.SetText(QStringLiteral("zero\none\ntwo words\nthree\n"));
    ViewState state;
    state.line = 2;
    state.anchorColumn = 1;
    state.caretColumn = 4;
    doc.SetViewState(state);
    doc.RestoreViewState(true);
    EXPECT_EQ(view.GetAnchor(), view.PositionFromLine(2) + 1);
    EXPECT_EQ(view.GetCaret(), view.PositionFromLine(2) + 4);
    // With false the caret is restored without a selection, so anchor and caret coincide.
    doc.RestoreViewState(false);
    EXPECT_EQ(view.GetAnchor(), view.GetCaret());

    // Saving goes the other way, from view to document. The selection runs from the last letter of
    // "zero" into "one", and its ends are stored as absolute positions.
    view.SetSel(3, 7);
    doc.SaveViewState();
    EXPECT_EQ(doc.GetViewState().anchor, 3);
    EXPECT_EQ(doc.GetViewState().caret, 7);
}

} // namespace
