// The Find and Replace pages and the Find Replace panel on real documents: control states, the bulk
// operations, Replace, the advanced mode, and search across the open documents.
#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "editing/find/FindAdvModeView.h"
#include "editing/find/FindReplaceDocker.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/OpenFilesSearch.h"
#include "editing/find/TextFindDlg.h"
#include "editing/find/TextReplaceDlg.h"
#include "platform/UiThread.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Open documents, each in a text view; the active one is what the frame reports, and activating one
// makes it active. Find Result notifications reach one panel, also from a worker.
class DocumentsFrame : public NullMainFrame {
public:
    ~DocumentsFrame() override
    {
        views.clear(); // views go before their documents
    }
    CDocument& Open(const QString& path, const std::string& text)
    {
        docs.push_back(std::make_unique<CDocument>(DocSaved, path, false));
        openDocuments.Add(docs.back().get());
        auto view = std::make_unique<CTextEditView>();
        view->Create();
        view->AttachDocument(*docs.back());
        view->SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
        views.push_back(std::move(view));
        if (active == nullptr)
            active = views.back().get();
        return *docs.back();
    }
    CTextEditView& View(std::size_t index) { return *views[index]; }
    std::string Text(std::size_t index) { return views[index]->GetTextRangeA(0, views[index]->GetLength()).toStdString(); }
    std::pair<sptr_t, sptr_t> Selection(std::size_t index)
    {
        return {views[index]->SendEditor(Sci::SCI_GETSELECTIONSTART), views[index]->SendEditor(Sci::SCI_GETSELECTIONEND)};
    }

    CTextEditView* GetActiveTextView() override { return active; }
    bool ActivateDocument(CDocument* doc) override
    {
        for (std::size_t i = 0; i < docs.size(); ++i) {
            if (docs[i].get() == doc)
                active = views[i].get();
        }
        return true;
    }
    void NotifyPanel(int panelId, int code, CDocument* doc, sptr_t arg) override
    {
        if (panelId == PanelFindResult)
            Platform::CallOnUi([&] { results.OnPanelNotify({code, reinterpret_cast<sptr_t>(doc), arg}); });
        else
            ++otherNotifications[{panelId, code}];
    }

    DocumentList openDocuments;
    DocumentListScope openDocumentsScope{openDocuments};
    std::vector<std::unique_ptr<CDocument>> docs;
    std::vector<std::unique_ptr<CTextEditView>> views;
    CTextEditView* active = nullptr;
    CFindResultDocker results{QStringLiteral("Find Result"), QStringLiteral("Find Result"), 130};
    std::map<std::pair<int, int>, int> otherNotifications; // by panel and code
};

class FindReplacePages : public ::testing::Test {
protected:
    FindReplacePages() : m_scope(frame)
    {
        m_saved = GlobalFindOptions;
        GlobalFindOptions = FindOptions();
        GlobalFindOptions.wholeWord = false;
        MainWindowHandle = &m_main;
    }
    ~FindReplacePages() override
    {
        GlobalFindOptions = m_saved;
        MainWindowHandle = nullptr;
    }
    template <typename Page>
    void Show(Page& page)
    {
        page.Create();
        page.show();
    }
    static QAbstractButton* Button(CTextFindReplaceDlg& page, int id) { return qobject_cast<QAbstractButton*>(page.GetDlgItem(id)); }
    static void SetCombo(CTextFindReplaceDlg& page, int id, const QString& text)
    {
        qobject_cast<QComboBox*>(page.GetDlgItem(id))->setEditText(text);
    }

    DocumentsFrame frame;
    ServiceScope<IMainFrame> m_scope;
    QWidget m_main;
    FindOptions m_saved;
};

TEST_F(FindReplacePages, ControlsFollowTheOptionsAndTheMode)
{
    using P = CTextFindReplaceDlg;
    CTextReplaceDlg replace;
    CTextFindDlg find;
    Show(replace);
    Show(find);
    // What was typed stays when the scope changes.
    SetCombo(find, P::IdFindCombo, "typed");
    Button(find, P::IdInAllFiles)->click();
    EXPECT_EQ(find.FindCombo().currentText(), "typed");
    EXPECT_EQ(GlobalFindOptions.findText, "typed");
    // Each click on a page, then the controls that must be enabled (true) or disabled (false).
    struct Step {
        CTextFindReplaceDlg* page;
        int click;
        std::map<int, bool> enabled;
    };
    const Step steps[] = {
        {&find, P::IdInAllFiles, {{CTextFindDlg::IdMerge, false}}},
        {&find, P::IdCurrentFile, {{CTextFindDlg::IdMerge, true}}},
        {&find, P::IdInSelection, {{CTextFindDlg::IdMerge, true}}},
        {&replace, P::IdRegex, {{P::IdReplaceRegexMenu, true}, {P::IdFindRegexMenu, true}, {P::IdWholeWord, false}}},
        {&replace, P::IdRegex, {{P::IdReplaceRegexMenu, false}, {P::IdFindRegexMenu, false}, {P::IdWholeWord, true}}},
        {&replace, P::IdAdvancedMode, {{P::IdFindCombo, false}, {P::IdReplaceCombo, false}}},
        {&replace, P::IdAdvancedMode, {{P::IdFindCombo, true}, {P::IdReplaceCombo, true}}},
        {&find, P::IdAdvancedMode, {{P::IdFindCombo, false}}},
    };
    for (const Step& s : steps) {
        Button(*s.page, s.click)->click();
        for (const auto& [id, enabled] : s.enabled)
            EXPECT_EQ(s.page->GetDlgItem(id)->isEnabled(), enabled) << s.click << " -> " << id;
    }
    EXPECT_TRUE(find.IsAdvancedMode());
    EXPECT_TRUE(find.FindEditor()->isVisible());
    find.OnCancel(); // closing leaves the advanced mode
    EXPECT_FALSE(find.IsAdvancedMode());
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(CTextFindReplaceDlg::RegexMenuInsertion(QStringLiteral("[]\tCharactor in range")), std::make_pair(QStringLiteral("[]"), 1));
    EXPECT_EQ(CTextFindReplaceDlg::RegexMenuInsertion(QStringLiteral("[^]\tCharactor not in range")), std::make_pair(QStringLiteral("[^]"), 2));
    EXPECT_EQ(CTextFindReplaceDlg::RegexMenuInsertion(QStringLiteral("\\d\tDecimal digits")), std::make_pair(QStringLiteral("\\d"), 0));
}

TEST_F(FindReplacePages, BulkOperationsOnTheActiveDocument)
{
    frame.Open(QStringLiteral("/tmp/a.txt"), "one two one\nnone\nthree one\n");
    CTextFindDlg find;
    Show(find);
    // Operation button, find text, then the message and the document's selections and bookmarks. An
    // expression the matcher does not take is said once, in a box after the progress window (none under it).
    struct Case {
        int button;
        const char* text;
        const char* message;
        sptr_t selections;
        std::vector<int> bookmarked;
        bool regex = false;
    };
    const Case cases[] = {
        {CTextFindDlg::IdCountAll, "zzz", "0 occurrences found!", 1, {}},
        {CTextFindDlg::IdCountAll, "one", "4 occurrences found!", 1, {}},
        {CTextFindDlg::IdSelectAll, "one", "", 4, {}},
        {CTextFindDlg::IdMarkAll, "three", "", 1, {2}},
        {CTextFindDlg::IdCountAll, "(o|n)*e", "The regular expression is not valid: (o|n)*e", 1, {}, true},
        {CTextFindDlg::IdListAll, "t(wo)+", "The regular expression is not valid: t(wo)+", 1, {}, true},
        {CTextFindDlg::IdSelectAll, "(o|n)*e", "The regular expression is not valid: (o|n)*e", 1, {}, true},
        {CTextFindDlg::IdMarkAll, "on\\0", "The regular expression is not valid: on\\0", 1, {}, true},
    };
    for (const Case& c : cases) {
        find.show();
        frame.View(0).SetSel(0, 0);
        GlobalFindOptions.regex = c.regex;
        SetCombo(find, CTextFindReplaceDlg::IdFindCombo, QString::fromUtf8(c.text));
        TestSupport::MessageCapture boxes;
        Button(find, c.button)->click();
        EXPECT_EQ(boxes.Texts(), c.regex ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.text;
        EXPECT_EQ(find.ResultMessage(), QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(frame.View(0).SendEditor(Sci::SCI_GETSELECTIONS), c.selections) << c.text;
        for (const int line : c.bookmarked)
            EXPECT_TRUE(frame.View(0).HasMarker(line, 24)) << c.text;
    }
    // One from the bookmark set on line 2, one from the page each time Mark All ends.
    EXPECT_EQ((frame.otherNotifications[{PanelBookmarkList, NotifyBookmarksChanged}]), 3);
}

TEST_F(FindReplacePages, MergedListsTakeTheNextHitIndicatorAndKeepTheLines)
{
    frame.Open(QStringLiteral("/tmp/a.txt"), "alpha\nbeta\ngamma\n");
    CTextFindDlg find;
    Show(find);
    Button(find, CTextFindDlg::IdMerge)->click();
    std::vector<int> indicators;
    for (int i = 0; i < 11; ++i) {
        find.show();
        SetCombo(find, CTextFindReplaceDlg::IdFindCombo, i % 2 == 0 ? QStringLiteral("alpha") : QStringLiteral("gamma"));
        Button(find, CTextFindDlg::IdListAll)->click();
        indicators.push_back(GlobalFindOptions.hitIndicator);
    }
    EXPECT_EQ(indicators, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 11}));
    EXPECT_EQ(frame.results.GetMatchedLines(), (std::set<int>{0, 2}));
    EXPECT_EQ(frame.results.GetResultFiles(), QStringList{"/tmp/a.txt"});
    EXPECT_EQ(frame.results.Searches().size(), 2u);
}

TEST_F(FindReplacePages, ReplaceSelectsFirstThenReplaces)
{
    CDocument& doc = frame.Open(QStringLiteral("/tmp/a.txt"), "cat dog cat\n");
    CTextReplaceDlg replace;
    Show(replace);
    SetCombo(replace, CTextFindReplaceDlg::IdFindCombo, "cat");
    SetCombo(replace, CTextFindReplaceDlg::IdReplaceCombo, "bird");
    frame.View(0).SetSel(0, 0);
    // Each press: the text after it and the selection.
    struct Press { std::string text; std::pair<sptr_t, sptr_t> selection; };
    const Press presses[] = {
        {"cat dog cat\n", {0, 3}},  // the caret on a match that is not selected: it is selected
        {"bird dog cat\n", {9, 12}}, // replaced, and the next match selected
        {"bird dog bird\n", {13, 13}}, // the last one replaced: nothing more to select
    };
    for (const Press& p : presses) {
        Button(replace, CTextReplaceDlg::IdReplace)->click();
        EXPECT_EQ(frame.Text(0), p.text);
        EXPECT_EQ(frame.Selection(0), p.selection) << p.text;
    }
    // Nothing left to find: the selection stays as the user left it.
    frame.View(0).SetSel(0, 4);
    Button(replace, CTextReplaceDlg::IdReplace)->click();
    EXPECT_EQ(frame.Text(0), "bird dog bird\n");
    EXPECT_EQ(frame.Selection(0), (std::pair<sptr_t, sptr_t>{0, 4}));
    // A read-only document is left alone by Replace and Replace All, which say why.
    doc.SetReadOnly(true);
    frame.View(0).SendEditor(Sci::SCI_SETREADONLY, 1);
    SetCombo(replace, CTextFindReplaceDlg::IdFindCombo, "bird");
    TestSupport::MessageCapture answers;
    Button(replace, CTextReplaceDlg::IdReplace)->click();
    Button(replace, CTextReplaceDlg::IdReplaceAll)->click();
    EXPECT_EQ(frame.Text(0), "bird dog bird\n");
    ASSERT_EQ(answers.Texts().size(), 2);
    for (const QString& text : answers.Texts())
        EXPECT_TRUE(text.contains(QStringLiteral("is read-only"))) << text.toStdString();
}

TEST_F(FindReplacePages, ReplaceAndFindNextInSelectionKeepTheSelectedRange)
{
    // Each case: the text, the selection made (two of three matches), the replacement, then the buttons
    // pressed with the text and selection after each.
    struct Step { int button; std::string text; std::pair<sptr_t, sptr_t> selection; };
    struct Case { std::string text; std::pair<sptr_t, sptr_t> range; QString replacement; std::vector<Step> steps; };
    const int replace = CTextReplaceDlg::IdReplace;
    const int next = CTextFindReplaceDlg::IdNext;
    const Case cases[] = {
        // A longer text: the range grows, so the second match is still in it.
        {"ab ab ab\n", {0, 5}, "long", {
            {replace, "ab ab ab\n", {0, 2}},
            {replace, "long ab ab\n", {5, 7}},
            {replace, "long long ab\n", {9, 9}},
            {next, "long long ab\n", {9, 9}},
        }},
        // Nothing: the range shrinks, so the outer match moved up to its old end stays out of it.
        {"ab ab ab\n", {0, 6}, "", {
            {next, "ab ab ab\n", {0, 2}},
            {replace, " ab ab\n", {1, 3}},
            {next, " ab ab\n", {1, 3}},
            {replace, "  ab\n", {1, 1}},
        }},
    };
    CTextReplaceDlg page;
    Show(page);
    Button(page, CTextFindReplaceDlg::IdInSelection)->click();
    for (const Case& c : cases) {
        frame.Open(QStringLiteral("/tmp/a.txt"), c.text);
        frame.active = &frame.View(frame.views.size() - 1);
        SetCombo(page, CTextFindReplaceDlg::IdFindCombo, "ab");
        SetCombo(page, CTextFindReplaceDlg::IdReplaceCombo, c.replacement);
        frame.active->SetSel(c.range.first, c.range.second);
        for (const Step& step : c.steps) {
            Button(page, step.button)->click();
            const std::size_t doc = frame.views.size() - 1;
            EXPECT_EQ(frame.Text(doc), step.text) << c.text << " -> " << c.replacement.toStdString();
            EXPECT_EQ(frame.Selection(doc), step.selection) << step.text;
        }
    }
}

TEST_F(FindReplacePages, AnAdvancedPatternIsSearchedWhole)
{
    const std::string head(1500, 'a');
    const std::string pattern = head + std::string(600, 'b');
    frame.Open(QStringLiteral("/tmp/a.txt"), head + "x\n" + pattern + "\n");
    CTextFindDlg find;
    Show(find);
    Button(find, CTextFindReplaceDlg::IdAdvancedMode)->click();
    find.FindEditor()->SetText(QString::fromStdString(pattern));
    Button(find, CTextFindReplaceDlg::IdNext)->click();
    const auto start = static_cast<sptr_t>(head.size() + 2);
    EXPECT_EQ(frame.Selection(0), std::make_pair(start, start + static_cast<sptr_t>(pattern.size())));
    EXPECT_EQ(GlobalFindOptions.findText.size(), 2100);
}

class OpenFiles : public FindReplacePages {
protected:
    OpenFiles()
    {
        GlobalFindOptions.findText = "needle";
        GlobalFindOptions.wrapAround = true;
        GlobalFindOptions.scope = FindOptions::ScopeOpenFiles;
    }
};

TEST_F(OpenFiles, FindNextGoesRoundTheDocumentsAndEndsInTheActiveOne)
{
    // Three documents' texts, the active one and its caret, the direction, then the document and the
    // selection found. An expression the matcher does not take finds nothing and is left for the caller
    // to say once: no box from a document's search, which would stand under the progress window.
    struct Case {
        std::vector<std::string> texts;
        std::size_t active;
        sptr_t caret;
        bool forward;
        int foundIn;
        sptr_t foundAt;
        const char* regex = nullptr;
    };
    const Case cases[] = {
        {{"xx needle", "none", "a needle"}, 0, 0, false, 2, 2},    // backward from the first goes on in the last
        {{"xx needle", "none", "nothing"}, 0, 0, false, 0, 3},     // and ends in the active one after wrapping
        {{"needle", "none", "needle"}, 1, 0, true, 2, 0},          // forward from the middle
        {{"needle", "none", "nothing"}, 2, 7, true, 0, 0},         // forward from the last wraps to the first
        {{"nothing", "none", "nothing"}, 0, 0, true, -1, -1},      // nowhere
        {{"needle", "none", "needle"}, 0, 0, true, -1, -1, "(n|e)*dle"},
    };
    for (const Case& c : cases) {
        DocumentsFrame docs;
        ServiceScope<IMainFrame> scope(docs);
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            docs.Open(QStringLiteral("/tmp/d%1.txt").arg(i), c.texts[i]);
        docs.active = &docs.View(c.active);
        docs.View(c.active).SetSel(c.caret, c.caret);
        GlobalFindOptions.forward = c.forward;
        GlobalFindOptions.regex = c.regex != nullptr;
        GlobalFindOptions.findText = c.regex != nullptr ? QString::fromUtf8(c.regex) : QStringLiteral("needle");
        OpenFilesSearch search(GlobalFindOptions, OpenFilesSearch::Snapshot(false));
        TestSupport::MessageCapture boxes;
        const int found = search.FindNext(docs.docs[c.active].get());
        EXPECT_EQ(found, c.foundAt) << c.texts[0] << c.forward;
        EXPECT_TRUE(boxes.Texts().isEmpty()) << c.texts[0];
        EXPECT_EQ(search.Error().startsWith(QStringLiteral("The regular expression is not valid")), c.regex != nullptr);
        if (c.foundIn >= 0) {
            EXPECT_EQ(docs.active, &docs.View(static_cast<std::size_t>(c.foundIn))) << c.texts[0];
            EXPECT_EQ(docs.Selection(static_cast<std::size_t>(c.foundIn)), std::make_pair(c.foundAt, c.foundAt + 6));
        }
    }
}

TEST_F(OpenFiles, ReplaceAllSkipsReadOnlyAndHexDocumentsAndUndoesPerDocument)
{
    frame.Open(QStringLiteral("/tmp/a.txt"), "needle needle");
    frame.Open(QStringLiteral("/tmp/b.txt"), "needle").SetReadOnly(true);
    frame.Open(QStringLiteral("/tmp/c.txt"), "needle").SetHexMode(true);
    frame.Open(QStringLiteral("/tmp/d.txt"), "a needle");
    GlobalFindOptions.replaceText = "pin";
    CTextReplaceDlg replace;
    Show(replace);
    Button(replace, CTextReplaceDlg::IdReplaceAll)->click();
    EXPECT_EQ(replace.ResultMessage(), "3 replaced!");
    const std::string after[] = {"pin pin", "needle", "needle", "a pin"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(frame.Text(i), after[i]) << i;
    frame.View(0).SendEditor(Sci::SCI_UNDO);
    EXPECT_EQ(frame.Text(0), "needle needle");
}

TEST_F(OpenFiles, CancelStopsReplaceAllInsideALargeDocument)
{
    constexpr int kLines = 300000;
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += "needle\n";
    frame.Open(QStringLiteral("/tmp/big.txt"), text);
    GlobalFindOptions.replaceText = "pin";
    CTextReplaceDlg replace;
    Show(replace);
    // Cancel clicked on the real button as soon as the progress dialog comes into view.
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CProgressDlg* progress = CProgressDlg::GetCurrent();
        if (clicked || progress == nullptr || !progress->isVisible())
            return;
        clicked = true;
        QTest::mouseClick(progress->GetDlgItem(Win32xx::IDCANCEL), Qt::LeftButton);
    });
    poll.start(5);
    Button(replace, CTextReplaceDlg::IdReplaceAll)->click();
    ASSERT_TRUE(clicked);
    const int replaced = replace.ResultMessage().section(u' ', 0, 0).toInt();
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, kLines) << "the replacement ran to its end";
}

TEST_F(OpenFiles, ListAndCountReadUnsavedTextsAndHexDocumentsFromDisk)
{
    QTemporaryDir dir;
    const QString hexPath = dir.filePath("h.bin");
    TestSupport::WriteFile(hexPath, QByteArray("\x01needle\x00", 8));
    frame.Open(dir.filePath("a.txt"), "needle\nno\nneedle needle\n"); // unsaved text: nothing on disk
    frame.Open(dir.filePath("b.txt"), "nothing\n");
    frame.Open(hexPath, "").SetHexMode(true);
    CTextFindDlg find;
    Show(find);
    SetCombo(find, CTextFindReplaceDlg::IdFindCombo, "needle");
    Button(find, CTextFindDlg::IdListAll)->click();
    EXPECT_EQ(frame.results.Caption(), "Search Result: 4 matches in 2 files");
    EXPECT_EQ(frame.results.GetResultFiles(), QStringList({dir.filePath("a.txt"), hexPath}));
    find.show();
    Button(find, CTextFindDlg::IdCountAll)->click();
    EXPECT_EQ(find.ResultMessage(), "4 occurrences in 2 files found!");
}

TEST_F(FindReplacePages, ThePanelKeepsItsPagesAndWorksOnTheActiveDocument)
{
    frame.Open(QStringLiteral("/tmp/a.txt"), "one\ntwo one\n");
    CFindReplaceDocker docker;
    CFindReplaceDockContainer& panel = docker.GetContainer();
    auto* find = dynamic_cast<CTextFindDlg*>(panel.CurrentPage());
    ASSERT_NE(find, nullptr); // the Find page exists from the start
    EXPECT_TRUE(find->IsDocked());
    EXPECT_FALSE(find->GetDlgItem(CTextFindReplaceDlg::IdAdvancedMode)->isVisibleTo(find));
    SetCombo(*find, CTextFindReplaceDlg::IdFindCombo, "one");
    EXPECT_NE(dynamic_cast<CTextReplaceDlg*>(panel.ShowPage(CFindReplaceDockContainer::ReplacePage)), nullptr);
    EXPECT_EQ(panel.ShowPage(CFindReplaceDockContainer::HexFindPage), nullptr); // no hex pages here
    EXPECT_EQ(panel.ShowPage(CFindReplaceDockContainer::FindPage), find);
    EXPECT_EQ(find->FindCombo().currentText(), "one");

    Button(*find, CTextFindDlg::IdListAll)->click();
    EXPECT_EQ(frame.results.Caption(), "Search Result: 2 matches");
    EXPECT_EQ(frame.results.GetMatchedLines(), (std::set<int>{0, 1}));
    EXPECT_EQ(panel.CurrentPage(), find); // a docked page stays after a bulk operation
    Button(*find, CTextFindReplaceDlg::IdNext)->click();
    EXPECT_EQ(frame.Selection(0), std::make_pair(sptr_t{0}, sptr_t{3}));
    find->OnCancel(); // Escape leaves a docked page in its panel
    EXPECT_FALSE(find->isHidden());
}

} // namespace
