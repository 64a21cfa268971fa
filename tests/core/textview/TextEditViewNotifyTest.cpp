// Notification reactions: the context menu's compare list, the change bar feed, Ctrl+right-click, dwell.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/EditorHooks.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/InvisibleTextView.h"
#include "core/textview/TextEditView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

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
    std::vector<std::unique_ptr<CDocument>> docs;
    auto open = [&docs](int count) {
        while (static_cast<int>(docs.size()) < count)
            docs.push_back(std::make_unique<CDocument>(
                DocSaved, QStringLiteral("/d/f%1.txt").arg(docs.size() + 1), false));
    };
    open(1);
    view.SetDocument(docs[0].get());
    EXPECT_EQ(FindCompareMenu(view.BuildContextMenuItems()), nullptr);

    open(3);
    view.SetDocument(docs[1].get());
    const std::vector<TextViewMenuItem> items = view.BuildContextMenuItems();
    const TextViewMenuItem* compare = FindCompareMenu(items);
    ASSERT_NE(compare, nullptr);
    ASSERT_EQ(compare->subItems.size(), 2u);
    EXPECT_EQ(compare->subItems[0].text, QStringLiteral("1. f1.txt"));
    EXPECT_EQ(compare->subItems[0].id, CommandRanges::CompareWith.first);
    EXPECT_EQ(compare->subItems[1].text, QStringLiteral("3. f3.txt"));
    EXPECT_EQ(compare->subItems[1].id, CommandRanges::CompareWith.first + 2);
    EXPECT_EQ(items[2].text, QStringLiteral("Past"));

    open(205);
    const std::vector<TextViewMenuItem> many = view.BuildContextMenuItems();
    const TextViewMenuItem* big = FindCompareMenu(many);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->subItems.back().id, CommandRanges::CompareWith.last);
    EXPECT_EQ(big->subItems.size(), static_cast<std::size_t>(CommandRanges::CompareWith.Size() - 1)); // less the active
    view.SetDocument(nullptr);
}

TEST(TextEditViewNotify, TheHiddenViewNeverFeedsTheChangeBar)
{
    int fed = 0;
    Hooks().changeBarModified = [&fed](CTextEditView*, const SCNotification&) { ++fed; };
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    view.AddText(QStringLiteral("abc"));
    EXPECT_GT(fed, 0);

    CreateHiddenTextView();
    const int before = fed;
    HiddenTextView->SetDocument(&doc);
    HiddenTextView->AddText(QStringLiteral("abc"));
    SCNotification scn;
    scn.nmhdr.code = SCN_MODIFIED_CODE;
    scn.modificationType = Sci::SC_MOD_INSERTTEXT;
    HiddenTextView->CTextEditView::OnNotifyReflect(scn); // even the text view's own dispatch skips it
    EXPECT_EQ(fed, before);
    HiddenTextView->SetDocument(nullptr);
    DestroyHiddenTextView();
    Hooks().changeBarModified = nullptr;
}

TEST(TextEditViewNotify, SnippetEndFollowsEditsAndSelectionIsSavedBeforeChanges)
{
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    view.SetText(QStringLiteral("0123456789"));
    view.m_snippetMode = true;
    view.m_snippetStart = 0;
    view.m_snippetEnd = 10;
    view.SetSel(2, 5);
    view.InsertText(0, QStringLiteral("ab"));
    EXPECT_EQ(view.m_snippetEnd, 12);
    view.SetSel(0, 0);
    view.RestoreSelection(); // saved before the insertion
    EXPECT_EQ(view.GetAnchor(), 2);
    EXPECT_EQ(view.GetCaret(), 5);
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
    view.GotoPos(7);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                        Qt::ControlModifier);
    QCoreApplication::sendEvent(view.viewport(), &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GetSelOrWordText(false), QStringLiteral("beta"));
}

TEST(TextEditViewNotify, DwellOverASelectedWordFillsTheContextButtonOnlyWhenAsked)
{
    int shown = 0;
    Hooks().showContextButton = [&shown](CTextEditView*, const std::vector<TextViewMenuItem>& items, const QPoint&) {
        shown += items.empty() ? 0 : 1;
    };
    CDocument doc(DocSaved, QString(), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    view.SetText(QStringLiteral("one two three"));
    view.SetSel(4, 7);
    view.OnDwellStart(5);
    EXPECT_EQ(shown, 1);
    view.SetSel(4, 6); // not exactly the word
    view.OnDwellStart(5);
    EXPECT_EQ(shown, 1);
    Hooks().showContextButton = nullptr;
}

} // namespace
