// A text view and its document: attaching a loaded one, and either of them going first.
#include "core/document/Document.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/TextEditView.h"
#include "tests/support/TestSupport.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Sci = QsciScintillaBase;

// Writes the bytes to shown.txt in the caller's folder and loads them back as UTF-8; the caller
// owns the document and can end it early with reset(). The checks are EXPECT because gtest's
// ASSERT returns without a value, which a function with a result cannot do, so a failed load is
// reported and the document still comes back.
std::unique_ptr<CDocument> LoadedDocument(const TestSupport::TempAppFolder& folder, const QByteArray& bytes)
{
    const QString path = folder.FilePath(QStringLiteral("shown.txt"));
    EXPECT_TRUE(TestSupport::WriteFile(path, bytes));
    CreateHiddenTextView();
    auto doc = std::make_unique<CDocument>(DocSaved, path, true);
    EXPECT_TRUE(doc->Load(QStringLiteral("UTF-8"), true));
    return doc;
}

TEST(TextEditViewDocument, AttachedTextCountsAsSavedAndCannotBeUndone)
{
    TestSupport::TempAppFolder folder;
    auto doc = LoadedDocument(folder, "one\ntwo\n");
    CTextEditView view;
    view.Create();
    view.AttachDocument(*doc);
    EXPECT_EQ(view.GetDocument(), doc.get());
    EXPECT_EQ(doc->GetTextView(0), &view);
    EXPECT_EQ(view.GetText(), QStringLiteral("one\ntwo\n"));
    // Attaching put a whole text into the view, yet it must leave neither a change since the save
    // point nor an undo step; otherwise one undo would empty a freshly opened file.
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMODIFY), 0);
    EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 0);
    view.AddText(QStringLiteral("x"));
    EXPECT_EQ(view.SendEditor(Sci::SCI_CANUNDO), 1); // undo collects again
    EXPECT_TRUE(doc->IsModified());
}

TEST(TextEditViewDocument, AViewOutlivingItsDocumentNeverTouchesIt)
{
    TestSupport::TempAppFolder folder;
    auto doc = LoadedDocument(folder, "alpha beta\n");
    CTextEditView first;
    CTextEditView second;
    first.Create();
    second.Create();
    first.AttachDocument(*doc);
    second.AttachDocument(*doc, 1);
    // The document goes while both views are still attached, so its end has to clear their
    // pointers; the loop then provokes notifications that would reach a dangling one.
    doc.reset();
    // The views keep the text they showed; edits, saves and key presses reach no document.
    EXPECT_EQ(first.GetText(), QStringLiteral("alpha beta\n"));
    EXPECT_EQ(second.GetText(), QStringLiteral("alpha beta\n"));
    for (CTextEditView* view : {&first, &second}) {
        EXPECT_EQ(view->GetDocument(), nullptr);
        view->AddText(QStringLiteral("gamma "));
        view->SendEditor(Sci::SCI_SETSAVEPOINT);
        view->SendEditor(Sci::SCI_UNDO);
        view->AddMarker(0, TextViewIds::MarkerBookmark);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(view, &key);
        // sendEvent delivers the key at once; this also runs whatever the view queued in response,
        // before the next view has its turn.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(first.GetText(), second.GetText()); // one Scintilla document, still alive in both views
}

TEST(TextEditViewDocument, ADocumentOutlivingItsViewsForgetsThem)
{
    TestSupport::TempAppFolder folder;
    auto doc = LoadedDocument(folder, "text\r\n");
    {
        CTextEditView view;
        view.Create();
        view.AttachDocument(*doc);
        CTextEditView other;
        other.Create();
        // Joined by SetDocument alone, without a view index, and still counted in Views().
        other.SetDocument(doc.get());
        EXPECT_EQ(doc->Views().size(), 2u);
        other.SetDocument(nullptr);
        EXPECT_EQ(doc->Views().size(), 1u);
    }
    // The first view was not detached by hand: its destruction at the brace above has to take it
    // off the list.
    EXPECT_TRUE(doc->Views().empty());
    EXPECT_EQ(doc->GetTextView(0), nullptr);
    // With no view left, each of these calls has to cope with a null text view; Save reports 0
    // here.
    doc->SetReadOnly(true);
    doc->SetEolMode(EolLf);
    doc->SetLexer(nullptr);
    doc->SaveViewState();
    doc->RestoreViewState(true);
    EXPECT_EQ(doc->Save(), 0);
    // The length is 0 for want of a view to ask, not because the text is gone: the next attach
    // shows it again.
    EXPECT_EQ(doc->GetTextLength(), 0);

    // Shown again, it still has its text: the document held its own reference meanwhile.
    CTextEditView again;
    again.Create();
    again.AttachDocument(*doc);
    EXPECT_EQ(again.GetText(), QStringLiteral("text\r\n"));
}

TEST(TextEditViewDocument, AViewFollowsOnlyTheDocumentItShowsLast)
{
    CDocument first(DocSaved, QStringLiteral("/d/1.txt"), true);
    CDocument second(DocSaved, QStringLiteral("/d/2.txt"), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&first);
    first.SetTextView(0, &view);
    // Nobody tells the first document to let go, so this call has to clear its slot and its list
    // as well. Otherwise the edit below could mark both documents as modified.
    second.SetTextView(0, &view); // moves over
    EXPECT_EQ(view.GetDocument(), &second);
    EXPECT_TRUE(first.Views().empty());
    EXPECT_EQ(first.GetTextView(0), nullptr);
    view.AddText(QStringLiteral("x"));
    EXPECT_FALSE(first.IsModified());
    EXPECT_TRUE(second.IsModified());
}

} // namespace
