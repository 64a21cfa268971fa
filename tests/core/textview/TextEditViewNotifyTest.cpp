// Notification reactions: their order, the context menu's compare list, the change bar feed, Ctrl+right-click,
// dwell.
#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/CommandIds.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/InvisibleTextView.h"
#include "core/textview/TextEditView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Every tool that reacts to a caret or text change, writing to one log.
struct ReactionLog : NullMainFrame, NullSpellChecker, NullTagMatcher, NullNavigationHistory, NullLocatorBar,
                     NullChangeBar {
    // One list for all the tools, in the order of the calls, so the order between different tools
    // can be compared and not just the calls of each.
    std::vector<std::string> calls;
    void NotifyPanel(int panelId, int, CDocument*, sptr_t) override
    {
        calls.push_back("panel " + std::to_string(panelId));
    }
    // Has to be true for the expected "spelling on": the flag handed to CheckVisibleText is part
    // of the log.
    bool IsCheckingOn() override { return true; }
    void CheckVisibleText(CTextEditView*, bool on) override { calls.push_back(on ? "spelling on" : "spelling off"); }
    void Update(CTextEditView*) override { calls.push_back("tag match"); }
    void Push(CTextEditView*) override { calls.push_back("caret history"); }
    void Repaint() override { calls.push_back("locator"); }
    void OnModified(CTextEditView*, const SCNotification&) override { calls.push_back("change bar"); }
};

TEST(TextEditViewNotify, ReactionsToAChangeRunInTheirFixedOrder)
{
    ReactionLog log;
    // The same object is installed once for each interface. The scopes come before the document
    // and the view, so they end after them and a late reaction still finds its service.
    ServiceScope<IMainFrame> frame(log);
    ServiceScope<ISpellChecker> spelling(log);
    ServiceScope<ITagMatcher> tags(log);
    ServiceScope<INavigationHistory> history(log);
    ServiceScope<ILocatorBar> locator(log);
    ServiceScope<IChangeBar> changeBar(log);
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);

    view.OnUpdateUI();
    // The log is not cleared before this, so the comparison also shows that creating the view and
    // giving it a document logged nothing.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"spelling on", "tag match", "caret history", "locator"}));

    log.calls.clear();
    SCNotification scn;
    // Built by hand and passed straight to the dispatch, so the text does not change and exactly
    // one notification is measured.
    scn.nmhdr.code = SCN_MODIFIED_CODE;
    scn.modificationType = Sci::SC_MOD_INSERTTEXT;
    view.OnNotifyReflect(scn);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"panel 13", "change bar"}));
    view.SetDocument(nullptr);
}

// Returns a pointer into the caller's vector, or null when there is no such entry. The vector has
// to be kept in a variable for as long as the result is used; a temporary will do only for a
// comparison with null.
const TextViewMenuItem* FindCompareMenu(const std::vector<TextViewMenuItem>& items)
{
    for (const TextViewMenuItem& item : items) {
        if (item.text == QLatin1String("Compare It With"))
            return &item;
    }
    return nullptr;
}

TEST(TextEditViewNotify, CompareMenuSkipsTheActiveDocumentAndStaysInItsIdRange)
{
    CTextEditView view;
    view.Create();
    DocumentList index;
    const DocumentListScope indexScope(index);
    std::vector<std::unique_ptr<CDocument>> docs;
    // Tops the list up to count documents and closes none, so later calls build on earlier ones.
    // The name uses the size before the new document is added, which makes the first one f1.txt.
    // The vector owns the documents and the index gets plain pointers.
    auto open = [&docs, &index](int count) {
        while (static_cast<int>(docs.size()) < count) {
            docs.push_back(std::make_unique<CDocument>(
                DocSaved, QStringLiteral("/d/f%1.txt").arg(docs.size() + 1), false));
            index.Add(docs.back().get());
        }
    };
    open(1);
    view.SetDocument(docs[0].get());
    // The only open document is the active one, so there is nothing to compare with and the
    // submenu is left out altogether.
    EXPECT_EQ(FindCompareMenu(view.BuildContextMenuItems()), nullptr);

    open(3);
    // With f2 active, f1 and f3 remain. Label and id follow the place in the document list, not
    // the row in the submenu: f3 is the second row, yet reads "3." and has the id first + 2.
    // Counting rows instead would make a choice after the active document open the wrong one.
    view.SetDocument(docs[1].get());
    const std::vector<TextViewMenuItem> items = view.BuildContextMenuItems();
    const TextViewMenuItem* compare = FindCompareMenu(items);
    ASSERT_NE(compare, nullptr);
    ASSERT_EQ(compare->subItems.size(), 2u);
    EXPECT_EQ(compare->subItems[0].text, QStringLiteral("1. f1.txt"));
    EXPECT_EQ(compare->subItems[0].id, CommandRanges::CompareWith.first);
    EXPECT_EQ(compare->subItems[1].text, QStringLiteral("3. f3.txt"));
    EXPECT_EQ(compare->subItems[1].id, CommandRanges::CompareWith.first + 2);
    EXPECT_EQ(items[2].text, QStringLiteral("Paste"));

    // More documents than the range has ids. The entries must stop at the last id rather than run
    // into commands behind it, and the active document still uses up its own id, which is why one
    // entry fewer than the range fits.
    open(205);
    const std::vector<TextViewMenuItem> many = view.BuildContextMenuItems();
    const TextViewMenuItem* big = FindCompareMenu(many);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->subItems.back().id, CommandRanges::CompareWith.last);
    EXPECT_EQ(big->subItems.size(), static_cast<std::size_t>(CommandRanges::CompareWith.Size() - 1)); // less the active
    view.SetDocument(nullptr);
}

TEST(TextEditViewNotify, CompareMenuShowsAFileNameWithAmpersandsAsWritten)
{
    CDocument named(DocSaved, QStringLiteral("/d/a&&b.html"), false);
    CDocument active(DocSaved, QStringLiteral("/d/c.txt"), false);
    DocumentList index;
    index.Add(&named);
    index.Add(&active);
    const DocumentListScope indexScope(index);
    CTextEditView view;
    view.Create();
    view.SetDocument(&active);
    const std::vector<TextViewMenuItem> items = view.BuildContextMenuItems();
    const TextViewMenuItem* compare = FindCompareMenu(items);
    ASSERT_NE(compare, nullptr);
    ASSERT_EQ(compare->subItems.size(), 1u);
    // Each "&" doubled: the menu shows no mnemonic and the name as it is.
    EXPECT_EQ(compare->subItems[0].text, QStringLiteral("1. a&&&&b.html"));
    view.SetDocument(nullptr);
}

TEST(TextEditViewNotify, TheHiddenViewNeverFeedsTheChangeBar)
{
    struct CountingChangeBar : NullChangeBar {
        int fed = 0;
        void OnModified(CTextEditView*, const SCNotification&) override { ++fed; }
    } changeBar;
    ServiceScope<IChangeBar> installed(changeBar);
    // A reference, so it follows the counter; the copy taken further down keeps the count from
    // before the hidden view's edits.
    const int& fed = changeBar.fed;
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    view.AddText(QStringLiteral("abc"));
    // Shows that the counter works with an ordinary view, without which an unchanged count later
    // would prove nothing.
    EXPECT_GT(fed, 0);

    CreateHiddenTextView();
    const int before = fed;
    HiddenTextView->SetDocument(&doc);
    HiddenTextView->AddText(QStringLiteral("abc"));
    SCNotification scn;
    scn.nmhdr.code = SCN_MODIFIED_CODE;
    scn.modificationType = Sci::SC_MOD_INSERTTEXT;
    // Naming the base class switches virtual dispatch off, so this runs CTextEditView's own
    // handler on the hidden view, whatever an override does.
    HiddenTextView->CTextEditView::OnNotifyReflect(scn); // even the text view's own dispatch skips it
    EXPECT_EQ(fed, before);
    // The hidden view is reached through a global pointer while the document is local to this
    // test, so it is detached and then destroyed before the document goes.
    HiddenTextView->SetDocument(nullptr);
    DestroyHiddenTextView();
}

TEST(TextEditViewNotify, SnippetEndFollowsEditsAndSelectionIsSavedBeforeChanges)
{
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    view.SetText(QStringLiteral("0123456789"));
    // Snippet mode is set by hand, with a range over all ten digits.
    view.m_snippetMode = true;
    view.m_snippetStart = 0;
    view.m_snippetEnd = 10;
    view.SetSel(2, 5);
    // Two characters go in at the front, inside the range, so its end moves from 10 to 12.
    view.InsertText(0, QStringLiteral("ab"));
    EXPECT_EQ(view.m_snippetEnd, 12);
    // Drops the selection, so what RestoreSelection brings back can only be the saved one. It is 2
    // to 5 as it stood before the insertion, not moved along by the two new characters.
    view.SetSel(0, 0);
    view.RestoreSelection(); // saved before the insertion
    EXPECT_EQ(view.GetAnchor(), 2);
    EXPECT_EQ(view.GetCaret(), 5);
    // Replacing 0 to 3 with nothing removes three characters, and the end goes from 12 to 9.
    view.ReplaceTarget(QString(), 0, 3);
    EXPECT_EQ(view.m_snippetEnd, 9);
}

TEST(TextEditViewNotify, CtrlRightClickSelectsTheWord)
{
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.resize(300, 100);
    view.SetDocument(&doc);
    view.SetText(QStringLiteral("alpha beta"));
    // Position 7 is inside "beta", which runs from 6 to 10.
    view.GotoPos(7);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                        Qt::ControlModifier);
    // Sent to the viewport, since a scroll area gets its mouse events there and not on the view
    // itself. The release comes without a press before it, and the events queued by it are run
    // before the check.
    QCoreApplication::sendEvent(view.viewport(), &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GetSelOrWordText(false), QStringLiteral("beta"));
}

TEST(TextEditViewNotify, DwellOverASelectedWordFillsTheContextButtonOnlyWhenAsked)
{
    struct RecordingButton : NullContextButton {
        // One inner list for each call, so the comparison covers how often the button was filled
        // as well as the ids and their order.
        std::vector<std::vector<int>> filled;
        void SetMenuItems(CTextEditView*, const std::vector<TextViewMenuItem>& items) override
        {
            std::vector<int> ids;
            for (const TextViewMenuItem& item : items)
                ids.push_back(item.id);
            filled.push_back(ids);
        }
    } button;
    ServiceScope<IContextButton> installed(button);
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    view.SetText(QStringLiteral("one two three"));
    // Exactly the word "two", which runs from 4 to 7, and the dwell at 5 is inside it.
    view.SetSel(4, 7);
    view.OnDwellStart(5);
    const std::vector<std::vector<int>> once = {{CommandId::GoToDefinition, CommandId::SearchAllInCurrentProject, 0,
                                                 CommandId::SearchAllInCurrentFile, CommandId::SearchAllInCurrentFolder}};
    EXPECT_EQ(button.filled, once);
    view.SetSel(4, 6); // not exactly the word
    view.OnDwellStart(5);
    // The selection is now "tw", so the second dwell must add nothing: the record still holds the
    // one fill from before.
    EXPECT_EQ(button.filled, once);
}

} // namespace
