// Documents and the views registered on them, without a view class: who is told what, and who owns what.
#include "core/document/Document.h"
#include "core/document/DocumentObserver.h"
#include "core/document/EditorEngine.h"
#include "core/document/ScintillaDocumentRef.h"

#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

// A view as the document sees it; it records what it is told and reads the document it is told about,
// so a call after the document is gone shows up as a use after free.
class RecordingView : public IDocumentObserver {
public:
    explicit RecordingView(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~RecordingView() override
    {
        if (m_doc != nullptr)
            m_doc->RemoveView(this);
    }

    void OnDocumentAttached(CDocument* doc) override
    {
        m_doc = doc;
        Record("attached to " + doc->GetPathName().toStdString());
    }
    void OnDocumentDetached(CDocument* doc) override
    {
        Record("detached from " + doc->GetPathName().toStdString());
        m_doc = nullptr;
    }
    bool IsWindow() const override { return true; }
    void OnLexerChanged(LexerInfo*) override { Record("lexer"); }
    void OnReadOnlyChanged(bool readOnly) override { Record(readOnly ? "read-only" : "writable"); }
    void OnEolModeChanged(int mode, bool convert) override
    {
        Record("eol " + std::to_string(mode) + (convert ? " converted" : ""));
    }
    void OnTextReleased() override { Record("text released"); }
    void OnSaved() override { Record("saved"); }
    void SaveViewState(ViewState& state) override { state.caret = 7; }
    void RestoreViewState(const ViewState& state, bool) override { Record("caret " + std::to_string(state.caret)); }
    intptr_t GetLength() override { return 0; }
    QByteArray GetTextRangeA(intptr_t, intptr_t) override { return {}; }
    intptr_t LineFromPosition(intptr_t) override { return 0; }

    CDocument* Document() const { return m_doc; }

private:
    void Record(const std::string& what)
    {
        if (m_doc != nullptr)
            (void)m_doc->GetState(); // touches the document it believes it has
        m_log.push_back(m_name + ": " + what);
    }

    std::vector<std::string>& m_log;
    std::string m_name;
    CDocument* m_doc = nullptr;
};

TEST(DocumentObserver, DeletingADocumentDetachesEveryViewFirst)
{
    std::vector<std::string> log;
    RecordingView first(log, "first");
    RecordingView second(log, "second");
    RecordingView other(log, "other");
    auto doc = std::make_unique<CDocument>(DocSaved, QStringLiteral("/d/a.txt"), true);
    doc->SetTextView(0, &first);
    doc->SetTextView(1, &second);
    doc->AddView(&other);
    doc->AddView(&other); // once only
    EXPECT_EQ(doc->Views().size(), 3u);

    doc.reset();
    const std::vector<std::string> expected = {
        "first: attached to /d/a.txt",     "second: attached to /d/a.txt", "other: attached to /d/a.txt",
        "other: detached from /d/a.txt",   "second: detached from /d/a.txt", "first: detached from /d/a.txt",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(first.Document(), nullptr);
    EXPECT_EQ(other.Document(), nullptr);
}

TEST(DocumentObserver, AViewThatLeftIsToldNothingMore)
{
    std::vector<std::string> log;
    CDocument doc(DocSaved, QStringLiteral("/d/b.txt"), true);
    {
        RecordingView gone(log, "gone");
        doc.SetTextView(0, &gone);
    } // unregisters itself: the document keeps no pointer to it
    EXPECT_TRUE(doc.Views().empty());
    EXPECT_EQ(doc.GetTextView(0), nullptr);

    RecordingView kept(log, "kept");
    doc.SetTextView(1, &kept);
    log.clear();
    doc.SetLexer(nullptr);
    doc.SetReadOnly(true);
    doc.SaveViewState();
    doc.RestoreViewState(true);
    EXPECT_EQ(doc.Save(), 0); // no first text view: nothing to write
    EXPECT_EQ(log, std::vector<std::string>{"kept: lexer"});

    doc.RemoveView(&kept);
    doc.SetLexer(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"kept: lexer", "kept: detached from /d/b.txt"}));
    EXPECT_EQ(doc.GetTextView(1), nullptr);
}

TEST(DocumentObserver, TheFirstTextViewCarriesTheSharedDocumentsState)
{
    std::vector<std::string> log;
    CDocument doc(DocSaved, QStringLiteral("/d/c.txt"), true);
    RecordingView first(log, "first");
    RecordingView second(log, "second");
    doc.SetTextView(0, &first);
    doc.SetTextView(1, &second);
    doc.SetEolMode(EolCr);
    log.clear();

    doc.SetLexer(nullptr);
    doc.SetEolMode(EolCr);
    doc.SetEolMode(EolLf);
    // A read-only text keeps its line ends (the conversion says why); the state is still carried.
    doc.SetReadOnly(true);
    doc.SaveViewState();
    doc.RestoreViewState(false);
    doc.ResetToUntitled();
    const std::vector<std::string> expected = {
        "first: lexer", "second: lexer", "first: eol " + std::to_string(EolCr),
        "first: eol " + std::to_string(EolLf) + " converted", "first: read-only", "first: caret 7", "first: text released",
        // The fresh text takes the new-document line ends, LF by default.
        "first: eol " + std::to_string(EolLf),
    };
    EXPECT_EQ(log, expected);
}

// An engine that counts the references it is asked to take and release.
class CountingEngine : public IEditorEngine {
public:
    CountingEngine() : m_previous(IEditorEngine::Current()) { IEditorEngine::SetCurrent(this); }
    ~CountingEngine() override { IEditorEngine::SetCurrent(m_previous); }
    intptr_t SendToEngine(unsigned int message, uintptr_t, intptr_t lParam) override
    {
        if (message == QsciScintillaBase::SCI_CREATEDOCUMENT)
            return ++made;
        if (message == QsciScintillaBase::SCI_RELEASEDOCUMENT)
            released.push_back(lParam);
        return 0;
    }
    intptr_t made = 0;
    std::vector<intptr_t> released;

private:
    IEditorEngine* m_previous;
};

TEST(DocumentObserver, OneHandleReleasesEachReferenceOnce)
{
    CountingEngine engine;
    {
        ScintillaDocumentRef a = ScintillaDocumentRef::Create();
        ScintillaDocumentRef b = ScintillaDocumentRef::Adopt(100);
        ASSERT_EQ(a.Get(), 1);
        ScintillaDocumentRef moved(std::move(a));
        EXPECT_FALSE(a); // moved from: empty
        EXPECT_EQ(moved.Get(), 1);
        b = std::move(moved); // b's own document goes
        EXPECT_EQ(engine.released, std::vector<intptr_t>{100});
        b.Reset();
        b.Reset();
        EXPECT_EQ(engine.released, (std::vector<intptr_t>{100, 1}));
        ScintillaDocumentRef kept = ScintillaDocumentRef::Adopt(200);
        kept = std::move(kept); // self-move keeps it
        EXPECT_EQ(kept.Get(), 200);
    }
    EXPECT_EQ(engine.released, (std::vector<intptr_t>{100, 1, 200}));

    // A document lets go of its text when it goes back to untitled, and when it is deleted.
    engine.released.clear();
    {
        CDocument doc(DocSaved, QStringLiteral("/d/e.txt"), true);
        doc.CreateEditorDocument();
        EXPECT_EQ(doc.EditorDocument(), engine.made);
        doc.ResetToUntitled();
        EXPECT_EQ(doc.EditorDocument(), 0);
        doc.CreateEditorDocument();
    }
    EXPECT_EQ(engine.released, (std::vector<intptr_t>{engine.made - 1, engine.made}));
}


// A watcher that is not a view, as the tab bar and the split views are: it records each change.
class RecordingWatcher : public IDocumentWatcher {
public:
    void OnDocumentAttached(CDocument*) override { log.emplace_back("attached"); }
    void OnDocumentDetached(CDocument*) override { log.emplace_back("closed"); }
    void OnDocumentChanged(CDocument* doc, DocumentChange change) override
    {
        switch (change) {
        case DocumentChange::Modified:
            log.push_back(doc->IsModified() ? "modified" : "unmodified");
            break;
        case DocumentChange::ReadOnly:
            log.push_back(doc->IsReadOnly() ? "read-only" : "writable");
            break;
        case DocumentChange::Renamed:
            log.push_back("renamed " + doc->GetPathName().toStdString());
            break;
        }
    }
    std::vector<std::string> log;
};

TEST(DocumentObserver, AWatcherSeesEachChangeOnceAndTheClose)
{
    std::vector<std::string> viewLog;
    RecordingWatcher watcher;
    RecordingView view(viewLog, "view");
    auto doc = std::make_unique<CDocument>(DocSaved, QStringLiteral("/d/old.txt"), true);
    doc->SetTextView(0, &view);
    doc->AddView(&watcher);
    doc->SetPathName(QStringLiteral("/d/new.txt"));
    doc->SetReadOnly(true);
    doc->SetModified(true);
    doc->SetLexer(nullptr); // a view's affair only
    doc.reset();
    const std::vector<std::string> expected = {"attached", "renamed /d/new.txt", "read-only", "modified", "closed"};
    EXPECT_EQ(watcher.log, expected);
    EXPECT_EQ(viewLog, (std::vector<std::string>{"view: attached to /d/old.txt", "view: read-only", "view: lexer",
                                                 "view: detached from /d/new.txt"}));
}

TEST(DocumentObserver, WatchersRemovedWhileTheyAreToldAreSkippedAndNoneIsMissed)
{
    // The first watcher removes itself, the second removes and deletes the third, a fourth is added.
    struct Acting : RecordingWatcher {
        std::function<void(CDocument*)> act;
        void OnDocumentChanged(CDocument* doc, DocumentChange change) override
        {
            RecordingWatcher::OnDocumentChanged(doc, change);
            if (act)
                std::exchange(act, nullptr)(doc);
        }
    };
    Acting first;
    Acting second;
    auto third = std::make_unique<Acting>();
    Acting fourth;
    Acting last;
    CDocument doc(DocSaved, QStringLiteral("/d/f.txt"), true);
    first.act = [&first](CDocument* d) { d->RemoveView(&first); };
    second.act = [&third, &fourth](CDocument* d) {
        d->RemoveView(third.get());
        third.reset();
        d->AddView(&fourth);
    };
    for (Acting* watcher : {&first, &second, third.get(), &last})
        doc.AddView(watcher);
    doc.SetModified(true);
    EXPECT_EQ(first.log, (std::vector<std::string>{"attached", "modified", "closed"}));
    EXPECT_EQ(second.log, (std::vector<std::string>{"attached", "modified"}));
    EXPECT_EQ(fourth.log, std::vector<std::string>{"attached"});
    EXPECT_EQ(last.log, (std::vector<std::string>{"attached", "modified"}));
    doc.SetReadOnly(true);
    EXPECT_EQ(fourth.log, (std::vector<std::string>{"attached", "read-only"}));
    EXPECT_EQ(last.log.back(), "read-only");
}

} // namespace
