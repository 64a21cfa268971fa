// A minified file on a shown main window: its long line is shown broken for reading and read-only, keys
// change nothing, Save and Save As keep the bytes, and Hex Mode edits them; every road that loads it again
// breaks it again.
#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/encoding/LineEnding.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/ServiceScope.h"
#include "core/util/AppGlobals.h"
#include "editing/bookmarks/BookmarkListDocker.h"
#include "editing/bookmarks/BookmarkListModel.h"
#include "editing/export/HtmlExport.h"
#include "editing/tools/GoToLineDlg.h"
#include "editing/find/FindProgress.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/FolderSearch.h"
#include "editing/find/FolderSearchRun.h"
#include "editing/find/OpenFilesSearch.h"
#include "editing/find/TextFindDlg.h"
#include "editing/find/TextFinder.h"
#include "editing/find/TextReplaceDlg.h"
#include "editing/find/ToolbarFindCombo.h"
#include "editing/hex/HexEditView.h"
#include "frame/documents/DocumentManager.h"
#include "frame/find/FindCommands.h"
#include "frame/find/FindPages.h"
#include "frame/panels/PanelManager.h"
#include "frame/splitview/SplitView.h"
#include "frame/statusbar/StatusTexts.h"
#include "frame/toolbars/MainToolBars.h"
#include "scripting/objectmodel/EditViewObject.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

using namespace CommandId;

// Opens files with a line too long to show whole and checks that the added line breaks stay a
// matter of display: what leaves the view (clipboard, export, scripts, saves, line numbers, find
// results) is compared with the bytes written to disk. The helpers write such a file, keep its
// bytes in fileText and its path in longPath, and open it in the frame of the base fixture. A test
// then drives commands and translates between view lines, which count the pieces, and file lines,
// which do not. A test that reads longLine must open through OpenFiveLineFile, which fills it.
class LongLineReading : public EmptyFrameTest {
protected:
    // Sends the press and the release straight to the widget, so the result does not hang on which
    // widget has the focus. The text is what a control that inserts characters reads; Backspace
    // and Delete pass none.
    void SendKey(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }
    // The longest line the active text view holds, in bytes.
    sptr_t LongestShownLine()
    {
        CTextEditView* view = frame->GetActiveTextView();
        sptr_t longest = 0;
        // The end position of a line lies before its line end characters, so only text counts and
        // the result can be compared with kWidth as it is. Without an active text view the loop
        // ends at once and the result is 0.
        for (sptr_t line = 0; view != nullptr && line < view->GetLineCount(); ++line)
            longest = std::max(longest, view->LineEndPosition(line) - view->PositionFromLine(line));
        return longest;
    }
    // A file of a short line, a line long enough to be broken for reading and a short line, opened.
    CDocument* OpenLongLineFile(const QByteArray& ending, const QString& name = QStringLiteral("long.txt"))
    {
        QByteArray line;
        // Grows by whole repeats until it is past kLongLine, so no UTF-8 character is cut. The
        // letters of two and three bytes make byte counts and character counts differ, which the
        // check of script positions needs.
        while (line.size() <= qsizetype(ReadingBreaks::kLongLine))
            line += "var s=\"Grüße 漢字\";function(abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789)";
        // The last line end opens an empty fourth line after head, the long line and tail. With
        // \r\n the long line starts at byte 6 of the file.
        fileText = "head" + ending + line + ending + "tail" + ending;
        longPath = folder.FilePath(name);
        if (!TestSupport::WriteFile(longPath, fileText) || !frame->OpenFile(longPath, CmdLinePos()))
            return nullptr;
        return frame->GetActiveDocument();
    }
    // Reads the clipboard's plain text, so a command that puts another format there as well is
    // judged by its text. As UTF-8 it compares with fileText byte by byte.
    static QByteArray Clipboard() { return QGuiApplication::clipboard()->text().toUtf8(); }
    // A file of 5 lines whose second, of 150,000 bytes, is broken for reading, opened on a shown window: its
    // active text view, null when it did not open so. The long line goes to longLine.
    CTextEditView* OpenFiveLineFile()
    {
        longLine.clear();
        // 25,000 repeats of 6 bytes make exactly 150,000, so a multiple of 6 is the start of a
        // "word". The find hit at byte 3000 relies on this.
        while (longLine.size() < 150000)
            longLine += "word, ";
        longLine.truncate(150000);
        // The first line takes 4 bytes, so byte n of the long line is byte n + 4 of the file. The
        // last line feed leaves an empty sixth line, which is why ranges and reversed bookmarks
        // run up to 6.
        fileText = "one\n" + longLine + "\nthree\nfour\nfive\n";
        longPath = folder.FilePath(QStringLiteral("five.txt"));
        if (!TestSupport::WriteFile(longPath, fileText) || !frame->OpenFile(longPath, CmdLinePos()))
            return nullptr;
        frame->show();
        CDocument* doc = frame->GetActiveDocument();
        // Null also stands for a document that opened but was not broken, so a test that asserts
        // on the pointer needs no check of its own for the breaking.
        return doc != nullptr && doc->IsBrokenForReading() ? frame->GetActiveTextView() : nullptr;
    }
    // The Bookmark List's rows as "line text", split by '|'; each text cut to its first characters.
    QString BookmarkListRows(int chars)
    {
        Trigger(CommandId::ShowBookmarkList);
        auto* list = dynamic_cast<CBookmarkListDocker*>(frame->Panels().GetDockerByID(PanelBookmarkList));
        // A text rather than an assertion, as the helper runs inside callbacks that return
        // strings: the failure then shows in the comparison.
        if (list == nullptr)
            return QStringLiteral("no Bookmark List");
        const BookmarkListModel& model = list->Model();
        QStringList rows;
        // A row without text still gives its number and the space, so the empty sixth line reads
        // "6 ". With chars at 0 only numbers and spaces are left.
        for (int row = 0; row < model.rowCount(); ++row)
            rows.append(model.data(model.index(row, BookmarkListModel::ColumnLine)).toString() + u' '
                        + model.data(model.index(row, BookmarkListModel::ColumnText)).toString().left(chars));
        return rows.join(u'|');
    }

    // The opening helpers set the path and the bytes, and so do some tests that write a file of
    // their own. They hold what was written to disk, never what the view has, so they can serve as
    // the expected side of a comparison.
    QString longPath;
    QByteArray fileText;
    QByteArray longLine;
};

// Follows one document through opening, keys, Save, Save As, Hex Mode and Reload. Each step starts
// from the state the one before left: after Save As the document belongs to the copy, so Hex Mode
// and Reload work on the copy.
TEST_F(LongLineReading, ReadOnlyBrokenTextKeepsTheFileAndHexModeEditsIt)
{
    // One line of 3,000 repeats and a short one, both ended by \r\n. A save that wrote an added
    // line feed, or changed the kind of line end, would differ from these bytes.
    const QByteArray minified =
        QByteArray("function f(a,b){return a+b;}var s=\"Grüße 漢字\";").repeated(3000) + "\r\n// end\r\n";
    ASSERT_GT(minified.size(), qsizetype(ReadingBreaks::kLongLine));
    const QString path = folder.FilePath(QStringLiteral("app.min.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(path, minified));
    // Stands before OpenFile, so that the notice given on opening is captured and counted below.
    TestSupport::MessageCapture answers;
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    CDocument* doc = frame->GetActiveDocument();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(doc->IsBrokenForReading());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts().front().contains(QStringLiteral("View > Hex Mode")));
    EXPECT_LE(LongestShownLine(), sptr_t(ReadingBreaks::kWidth));

    // Typed keys, Paste and Cut change nothing.
    const sptr_t length = view->Calls().Length();
    // A caret inside the text gives both Backspace and Delete a character to take; at position 0
    // Backspace would have nothing to remove and would prove nothing.
    view->Calls().GotoPos(100);
    for (const auto& [key, text] : {std::pair{Qt::Key_X, QStringLiteral("x")}, std::pair{Qt::Key_Return, QStringLiteral("\r")},
                                   std::pair{Qt::Key_Backspace, QString()}, std::pair{Qt::Key_Delete, QString()}})
        SendKey(view, key, text);
    Trigger(Paste);
    Trigger(Cut);
    EXPECT_EQ(view->Calls().Length(), length);
    EXPECT_FALSE(doc->IsModified());

    Trigger(Save);
    EXPECT_EQ(TestSupport::ReadFile(path), minified);
    const QString copy = folder.FilePath(QStringLiteral("copy.min.txt"));
    // Gives the save its path without asking. The lambda holds copy by reference and the frame
    // outlives that local, so the chooser is taken back as soon as the command is done.
    frame->Documents().SetSavePathChooser([&copy](CDocument&, QString&) { return copy; });
    Trigger(SaveAs);
    frame->Documents().SetSavePathChooser(nullptr);
    ASSERT_EQ(doc->GetPathName(), copy);
    EXPECT_EQ(TestSupport::ReadFile(copy), minified);

    // Hex Mode shows the file's bytes, writable; back in text the line is broken again.
    Trigger(HexMode);
    ASSERT_TRUE(doc->IsHexMode());
    CHexEditView* hex = CSplitView::Of(doc, 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    EXPECT_FALSE(hex->IsReadOnly());
    // Hex Mode shows the bytes as they are, with nothing added, so the document no longer counts
    // as broken and can be written to.
    EXPECT_FALSE(doc->IsBrokenForReading());
    Trigger(HexMode);
    ASSERT_FALSE(doc->IsHexMode());
    EXPECT_TRUE(doc->IsBrokenForReading());
    // Asks the frame for its active view again instead of using the pointer taken before the two
    // changes of mode.
    EXPECT_TRUE(frame->GetActiveTextView()->Calls().ReadOnly());
    EXPECT_LE(LongestShownLine(), sptr_t(ReadingBreaks::kWidth));

    // Reload takes the same road.
    ASSERT_EQ(frame->Documents().ReloadDocument(doc, QString()), 1);
    EXPECT_TRUE(doc->IsBrokenForReading());
    EXPECT_TRUE(frame->GetActiveTextView()->Calls().ReadOnly());
    EXPECT_LE(LongestShownLine(), sptr_t(ReadingBreaks::kWidth));
}

// Runs each way out of the view on files with each of the three line ends. The result has to be
// the file's bytes, so an added line feed that got out would show as an extra byte.
TEST_F(LongLineReading, EveryRoadThatHandsTheTextOutGivesTheFilesOwnText)
{
    struct Road {
        const char* name;
        std::function<QByteArray(CTextEditView&)> text;
    };
    QJSEngine engine;
    EditViewObject script(engine);
    // The roads run one after another on the same view and leave their selection behind, so those
    // that work on a selection make it themselves.
    const Road roads[] = {
        {"Copy", [this](CTextEditView&) { Trigger(SelectAll); Trigger(Copy); return Clipboard(); }},
        {"Copy As HTML", [this](CTextEditView&) { Trigger(SelectAll); Trigger(CopyAsHtml); return Clipboard(); }},
        {"Export", [this](CTextEditView& view) {
             CHtmlExport exporter(frame.get());
             // The range from 0 to -1 takes in the whole text, as the result is compared with the
             // whole file.
             exporter.PrepareStyledText(view, 0, -1);
             QByteArray plain;
             // The styled buffer holds a character byte and its style byte by turns, so steps of 2
             // pick out the text.
             for (qsizetype i = 0; i < exporter.Styled().styled.size(); i += 2)
                 plain += exporter.Styled().styled[i];
             return plain;
         }},
        {"script text", [&script](CTextEditView& view) { script.Attach(&view); return script.text().toUtf8(); }},
        {"script selection", [this, &script](CTextEditView& view) {
             Trigger(SelectAll);
             // The script object works on the view it is attached to, and each pass of the loop
             // below opens another file, so it is attached again on every run.
             script.Attach(&view);
             return script.selection().toUtf8();
         }},
    };
    for (const QByteArray& ending : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")}) {
        TestSupport::MessageCapture answers;
        // The hex of the line end gives each file its own name: long-0a.txt, long-0d.txt and
        // long-0d0a.txt. Under a single name OpenFile would meet a path that is still open from
        // the pass before.
        CDocument* doc = OpenLongLineFile(ending, QStringLiteral("long-%1.txt").arg(QString::fromLatin1(ending.toHex())));
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->IsBrokenForReading());
        CTextEditView* view = frame->GetActiveTextView();
        for (const Road& road : roads)
            EXPECT_EQ(road.text(*view), fileText) << road.name << " " << ending.toHex().constData();
        // Copy Line on a piece of the long line copies the file's whole line.
        view->GotoPos(view->PositionFromLine(view->ViewLineOfFileLine(1) + 100) + 3);
        Trigger(CopyLine);
        // The start skips head and its line end; the length left is the long line and one line
        // end. With \r\n and a line of n bytes the file has n + 14, and n + 14 - 8 - 6 + 2 is n +
        // 2. A copy of the piece alone would be far shorter.
        EXPECT_EQ(Clipboard(), fileText.mid(4 + ending.size(), fileText.size() - 8 - 3 * ending.size() + ending.size()))
            << ending.toHex().constData();
    }
}

// The text goes from a broken view into a document that is not broken, where an added line feed
// that came along would be saved like any other.
TEST_F(LongLineReading, ACopyPastedIntoANewFileSavesTheFilesBytes)
{
    TestSupport::MessageCapture answers;
    ASSERT_NE(OpenLongLineFile("\n"), nullptr);
    Trigger(SelectAll);
    Trigger(Copy);
    Trigger(New);
    // The new document must start out unbroken, or its save might leave out line feeds that came
    // with the paste and so hide a wrong copy.
    ASSERT_FALSE(frame->GetActiveDocument()->IsBrokenForReading());
    Trigger(Paste);
    const QString pasted = folder.FilePath(QStringLiteral("pasted.txt"));
    frame->Documents().SetSavePathChooser([&pasted](CDocument&, QString&) { return pasted; });
    Trigger(Save);
    frame->Documents().SetSavePathChooser(nullptr);
    EXPECT_EQ(TestSupport::ReadFile(pasted), fileText);
}

// Places come in counted from 1, while the view's methods for file lines and columns count from 0,
// so the numbers given and those expected differ by one.
TEST_F(LongLineReading, LinesAndPlacesFromOutsideAreTheFiles)
{
    TestSupport::MessageCapture answers;
    CDocument* doc = OpenLongLineFile("\r\n");
    ASSERT_NE(doc, nullptr);
    CTextEditView* view = frame->GetActiveTextView();
    // Over a hundred view lines against four lines of the file keep the two counts far apart, so
    // mixing them up cannot pass by chance.
    ASSERT_GT(view->GetLineCount(), 100);
    EXPECT_EQ(view->FileLineCount(), 4);

    // A line and a column, as the command line, tags and search hits give them.
    ASSERT_TRUE(frame->OpenFile(longPath, CmdLinePos{3, -1}));
    EXPECT_EQ(view->FileLineOf(view->GetCurrentLine()), 2);
    EXPECT_EQ(view->GetLineText(view->GetCurrentLine()), QStringLiteral("tail"));
    ASSERT_TRUE(frame->OpenFile(longPath, CmdLinePos{2, 5001}));
    EXPECT_EQ(view->FileLineOf(view->GetCurrentLine()), 1);
    // Column 5001 counted from 1 is 5000 bytes into the line, and head with its \r\n takes 6 bytes
    // before it.
    EXPECT_EQ(view->FileOffsetOf(view->GetCaret()), 6 + 5000);
    EXPECT_EQ(view->FileColumnOf(view->GetCaret()), 5000);

    // Searches make no match of the added line feeds: the file's line ends, and the starts and ends of its lines.
    struct Search {
        QString text;
        bool regex;
        int matches;
    };
    // Three lines end in \r\n, hence 3. The file's lines start with h, v and t, and the long one
    // ends in a bracket, so a match of ^f or ;$ could come only from a piece whose start or end
    // was taken for a line's. The ^t is that of tail.
    for (const Search& search : {Search{QStringLiteral("\r\n"), false, 3}, Search{QStringLiteral("^f"), true, 0},
                                 Search{QStringLiteral("^t"), true, 1}, Search{QStringLiteral(";$"), true, 0}}) {
        FindOptions options;
        options.findText = search.text;
        options.regex = search.regex;
        options.matchCase = true;
        options.wholeWord = false;
        EXPECT_EQ(CTextFinder(&options, view).FindAll(false, CTextFinder::OpCount), search.matches)
            << search.text.toStdString();
    }

    // Scripts count the file's characters.
    QJSEngine engine;
    EditViewObject script(engine);
    script.Attach(view);
    const QString text = QString::fromUtf8(fileText);
    // The start, a place in the long line, and the place between the i and the l of tail, after
    // the added breaks. Scripts count UTF-16 units and the view counts bytes: each full repeat
    // before the place adds 6 bytes over its characters, 2 for ü and ß and 4 for 漢 and 字.
    for (const int at : {0, 3000, int(text.size()) - 3}) {
        script.setPos(at);
        EXPECT_EQ(view->FileOffsetOf(view->GetCaret()), text.left(at).toUtf8().size()) << at;
        EXPECT_EQ(script.pos(), at);
    }
}

// A refused command has to say so and leave the text, the bookmark, the line-end mode and the file
// as they were. The commands run in turn on one document, so the checks after the loop cover them
// together.
TEST_F(LongLineReading, CommandsThatWouldChangeTheTextSayItIsReadOnly)
{
    TestSupport::MessageCapture answers;
    CDocument* doc = OpenLongLineFile("\n");
    ASSERT_NE(doc, nullptr);
    // Cut and Uppercase select everything first, so that there is text they would change.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Cut", [this] { Trigger(SelectAll); Trigger(Cut); }},
        {"Uppercase", [this] { Trigger(SelectAll); Trigger(Uppercase); }},
        {"Duplicate Line", [this] { Trigger(DuplicateLine); }},
        {"Cut Bookmarked Lines", [this] { Trigger(CutBookmarkedLines); }},
        {"Delete Bookmarked Lines", [this] { Trigger(DeleteBookmarkedLines); }},
        {"MAC (CR) line ends", [this] { frame->SendCommand(LineEndingCr); }},
    };
    // The lines those commands would take keep their bookmarks.
    Trigger(ToggleBookmark);
    // MarkerNext takes a mask with one bit for each marker number, not the number itself.
    const sptr_t bookmark = sptr_t{1} << TextViewIds::MarkerBookmark;
    const sptr_t length = frame->GetActiveTextView()->GetLength();
    for (const auto& [name, run] : commands) {
        // Counted before the command runs, so that the notice of opening, or of the command
        // before, cannot pass for this one's.
        const qsizetype before = answers.Texts().size();
        run();
        // A change the text control tried is said once it has returned.
        ASSERT_TRUE(UiWait::Until([&] { return answers.Texts().size() > before; })) << name;
        EXPECT_TRUE(answers.Texts().back().contains(QStringLiteral("read-only"))) << name;
        QCoreApplication::processEvents(); // the notice is said once per turn of the event loop
    }
    EXPECT_EQ(frame->GetActiveTextView()->GetLength(), length);
    // MarkerNext gives -1 when no line from the start on has the marker, so 0 or more means the
    // bookmark outlived the commands that would take the bookmarked lines.
    EXPECT_GE(frame->GetActiveTextView()->Calls().MarkerNext(0, bookmark), 0);
    EXPECT_FALSE(doc->IsModified());
    // The line-end mode stays that of the text.
    EXPECT_EQ(doc->GetEolMode(), EolLf);
    EXPECT_EQ(TestSupport::ReadFile(longPath), fileText);
}

// The file is short when it opens, so its text turns read-only under a user who could edit it a
// moment before. The reload therefore has to give the same notice as opening does.
TEST_F(LongLineReading, AReloadThatBringsALongLineSaysWhyTheTextIsReadOnly)
{
    // Reload, and the reload that follows a change made outside.
    const std::pair<const char*, std::function<void(CDocument&)>> reloads[] = {
        {"Reload", [this](CDocument& doc) { frame->Documents().ReloadDocument(&doc, QString()); }},
        {"changed outside", [this](CDocument&) {
             // Turned on for this road alone, which needs the check for outside changes to do the
             // reload itself.
             settings.autoReload = true;
             frame->Documents().CheckFilesChangedOutside();
         }},
    };
    for (const auto& [name, reload] : reloads) {
        // A capture for each road, so the notice of the first cannot satisfy the second.
        TestSupport::MessageCapture answers;
        // The name without its spaces becomes the file name, as in changedoutside.txt. Each road
        // needs its own file, since the first one's is still open and already broken.
        const QString grows = folder.FilePath(QString::fromLatin1(name).remove(u' ') + QStringLiteral(".txt"));
        ASSERT_TRUE(TestSupport::WriteFile(grows, "short\n"));
        ASSERT_TRUE(frame->OpenFile(grows, CmdLinePos()));
        CDocument* doc = frame->GetActiveDocument();
        ASSERT_FALSE(doc->IsBrokenForReading());
        // 10 bytes over the limit without a line end: the whole file is one long line.
        ASSERT_TRUE(TestSupport::WriteFile(grows, QByteArray(qsizetype(ReadingBreaks::kLongLine) + 10, 'x')));
        reload(*doc);
        ASSERT_TRUE(doc->IsBrokenForReading()) << name;
        ASSERT_FALSE(answers.Texts().isEmpty()) << name;
        EXPECT_TRUE(answers.Texts().back().contains(QStringLiteral("View > Hex Mode"))) << name;
    }
}

// A file of 5 lines whose second is broken for reading: whatever shows, takes or hands out a line number or
// a text gives the file's, not the pieces shown.
TEST_F(LongLineReading, LinesAndTextsShownAreTheFiles)
{
    TestSupport::MessageCapture answers;
    // The panels and the find results' road reach the main window through these.
    const ServiceScope<IMainFrame> asFrame(*frame);
    // The exchange puts the frame in and hands back the previous value, which the guard restores
    // when the test ends, also when an ASSERT returns early. Without it the global would keep
    // pointing at this test's frame.
    const auto restore = qScopeGuard([previous = std::exchange(MainWindowHandle, frame.get())] { MainWindowHandle = previous; });
    CTextEditView* view = OpenFiveLineFile();
    ASSERT_NE(view, nullptr);
    CDocument* doc = frame->GetActiveDocument();
    const QByteArray& line = longLine;
    // Over 600 view lines stand for 6 lines of the file, so a number taken from the view by
    // mistake would be hundreds too high below the long line.
    ASSERT_GT(view->GetLineCount(), 600);
    const sptr_t third = view->ViewLineOfFileLine(2);
    const sptr_t piece = 5; // a piece of the long line, neither its first nor its last
    // Both numbers are turned to counting from 1, as a user reads them: the start of the third
    // line gives 3:1.
    const auto caretPlace = [view] {
        return QStringLiteral("%1:%2").arg(view->FileLineOf(view->GetCurrentLine()) + 1).arg(view->FileColumnOf(view->GetCaret()) + 1);
    };
    // Bytes 100 to 400 of the long line: across an added line feed.
    const auto selectAcrossABreak = [view] { view->SetSel(view->PositionOfFileOffset(104), view->PositionOfFileOffset(404)); };
    // Makes a road out of a command: it selects, empties the find text, runs the command and
    // returns what was put there. Emptying first keeps a text of an earlier road from passing. The
    // command is captured by value because the returned function outlives the call, while the
    // selecting function lives as long as the test.
    const auto seeded = [this, &selectAcrossABreak](int command) {
        return [this, &selectAcrossABreak, command] {
            selectAcrossABreak();
            GlobalFindOptions.findText.clear();
            Trigger(command);
            return GlobalFindOptions.findText;
        };
    };
    // Find results of ", w" (on the long line's pieces and across its added line feeds): the file's line,
    // and its text listed with it.
    FindOptions across;
    // A comma, a space and the first letter of the next word: this matches at the 24,999 joins
    // between words of the long line and nowhere else in the file.
    across.findText = QStringLiteral(", w");
    across.regex = false;
    across.matchCase = true;
    across.wholeWord = false;
    // One sink for both kinds of search. The matches of a file come with the text of their lines,
    // listed as number and length; those of a document come one by one, listed as the number
    // alone.
    struct Lines : FileResultSink, FindResultSink {
        QStringList listed;
        void AddFile(FileMatches&& file) override
        {
            for (const MatchedLine& matched : file.lines)
                listed.append(QStringLiteral("%1 %2").arg(matched.line + 1).arg(matched.text.size()));
        }
        void AddMatch(int line, const QString&, bool) override { listed.append(QString::number(line + 1)); }
    };
    struct Road {
        const char* name;
        std::function<QString()> shown;
        QString expected;
    };
    const Road roads[] = {
        {"List All in the open files",
         [&across] {
             Lines lines;
             // The matches share one line of the file, so one entry is expected, "2 150001": the
             // 150,000 characters and one more for the line feed. A list by pieces would give
             // hundreds of short entries.
             OpenFilesSearch(across, OpenFilesSearch::Snapshot(true)).ListAll(lines);
             return lines.listed.join(u',');
         },
         QStringLiteral("2 %1").arg(line.size() + 1)},
        {"Find in Folder with the document open",
         [this, &across] {
             Lines lines;
             FindOptions inFolder = across;
             inFolder.folder = folder.Path();
             inFolder.fileFilter = QStringLiteral("five.txt");
             FolderSearch search(inFolder, lines);
             // Hands the search the text of the open document in place of the file on disk; false
             // tells it that the path is not open. The snapshot is taken once, when this function
             // is made, and is looked up by the cleaned path.
             search.SetOpenDocumentText([open = SnapshotOpenDocuments()](const QString& path, QByteArray& text) {
                 const auto found = open.find(QDir::cleanPath(path));
                 if (found != open.end())
                     text = found->second;
                 return found != open.end();
             });
             search.Run();
             return lines.listed.join(u',');
         },
         QStringLiteral("2 %1").arg(line.size() + 1)},
        {"List All in the document",
         [&across, view] {
             Lines lines;
             CTextFinder finder(&across, view);
             finder.SetResultSink(&lines);
             finder.FindAll(false, CTextFinder::OpList);
             lines.listed.removeDuplicates();
             return lines.listed.join(u',');
         },
         QStringLiteral("2")},
        {"Go to Line",
         [this, &caretPlace] {
             QString label;
             // Set up before the command is triggered, because the dialog is modal and holds up
             // Trigger until it closes. The action notes the label and the number offered, types 3
             // and confirms.
             UiWait::When([] { return qobject_cast<CGoToLineDlg*>(QApplication::activeModalWidget()) != nullptr; },
                          [&label] {
                              auto* dialog = qobject_cast<CGoToLineDlg*>(QApplication::activeModalWidget());
                              label = dialog->GetDlgItem(CGoToLineDlg::kLabelId)->property("text").toString();
                              auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(CGoToLineDlg::kEditId));
                              label += u' ' + edit->text();
                              edit->setText(QStringLiteral("3"));
                              dialog->DispatchCommand(Win32xx::IDOK);
                          });
             // Byte 5000 of the file is on the long line, so the dialog has to offer 2, out of a
             // range of 6 lines.
             frame->GetActiveTextView()->GotoPos(frame->GetActiveTextView()->PositionOfFileOffset(5000));
             Trigger(CommandId::GoToLine);
             return label + u' ' + caretPlace();
         },
         QStringLiteral("Line number: (1 - 6) 2 3:1")},
        {"line-number margin",
         [view, third, piece] {
             // The third line is hundreds of view lines below the pieces read here, so the view is
             // scrolled to both places and painted at each before the margin texts are compared.
             view->Calls().GotoLine(third);
             view->viewport()->repaint();
             view->Calls().GotoLine(0);
             view->viewport()->repaint();
             return QStringList{QString::fromUtf8(view->Calls().MarginGetText(1)), QString::fromUtf8(view->Calls().MarginGetText(piece)),
                                QString::fromUtf8(view->Calls().MarginGetText(third))}
                 .join(u',');
         },
         QStringLiteral("2,,3")},
        {"status bar selection",
         [doc, view, third] {
             // The selection covers three lines of the file but hundreds of the view. Only what
             // follows "Selected: " is compared.
             view->SetSel(0, view->LineEndPosition(third));
             return ComputeStatusTexts(TakeStatusSnapshot(doc, view, false))[StatusPosition].value_or(QString()).section(QStringLiteral("Selected: "), 1);
         },
         QStringLiteral("3 Lines")},
        {"Find field", seeded(CommandId::Find), QString::fromUtf8(line.mid(100, 300))},
        {"Replace field", seeded(CommandId::Replace), QString::fromUtf8(line.mid(100, 300))},
        {"find result hit",
         [this, &caretPlace] {
             OpenFindHit(longPath, 1, 3000, 3004);
             return caretPlace() + u' ' + frame->GetActiveTextView()->GetSelOrWordText(false);
         },
         QStringLiteral("2:3005 ") + QString::fromUtf8(line.mid(3000, 4))},
        {"Bookmark List rows",
         [this, view, third, piece] {
             // The bookmark is set from a piece inside the line, yet its row has to show the text
             // from the line's start.
             for (const sptr_t at : {piece, third}) {
                 view->GotoPos(view->PositionFromLine(at));
                 Trigger(CommandId::ToggleBookmark);
             }
             return BookmarkListRows(BookmarkListModel::kMaxTextChars);
         },
         QStringLiteral("2 ") + QString::fromUtf8(line.left(BookmarkListModel::kMaxTextChars)) + QStringLiteral("|3 three")},
        // The bookmarks of the road before: a piece of the long line and the third line.
        {"Copy Bookmarked Lines",
         [this] {
             Trigger(CommandId::CopyBookmarkedLines);
             return QString::fromUtf8(Clipboard());
         },
         QString::fromUtf8(line + "\nthree\n")},
    };
    // The roads run in the order listed on one view, so bookmarks set by one are still there for
    // the next; moving an entry can change what a later one sees.
    for (const Road& road : roads)
        EXPECT_EQ(road.shown(), road.expected) << road.name;
}

// Bookmarks mark the file's lines: each command, from a short line, a piece of the long line and its last
// piece, leaves at most one bookmark per line of the file, beside its first piece, and the Bookmark List
// lists each such line once from its start.
TEST_F(LongLineReading, BookmarksMarkTheFilesLines)
{
    TestSupport::MessageCapture answers;
    const ServiceScope<IMainFrame> asFrame(*frame);
    const auto restore = qScopeGuard([previous = std::exchange(MainWindowHandle, frame.get())] { MainWindowHandle = previous; });
    CTextEditView* view = OpenFiveLineFile();
    ASSERT_NE(view, nullptr);
    // The third line of the file comes right after the last piece of the long line, so third - 1
    // is that piece.
    const sptr_t third = view->ViewLineOfFileLine(2);
    ASSERT_GT(third, 600);
    struct Place {
        const char* name;
        sptr_t line;     // of the view
        sptr_t sibling;  // another piece of the same line of the file, or the line itself
        int fileLine;    // counted from 1
    };
    // The kinds of view line a command can start from. The sibling of the inner piece is the last
    // piece, and that of the last piece is the first. The short line is its own sibling, so
    // toggling line and sibling there means twice on the same line.
    const Place places[] = {
        {"a short line", third, third, 3},
        {"a piece of the long line", 5, third - 1, 2},
        {"the long line's last piece", third - 1, 1, 2},
    };
    // Two bytes past the start of the view line, so that a caret found at column 1 afterwards
    // shows that the command moved it.
    const auto go = [view](sptr_t line) { view->GotoPos(view->PositionFromLine(line) + 2); };
    const auto toggleAt = [this, &go](sptr_t line) {
        go(line);
        Trigger(CommandId::ToggleBookmark);
    };
    // The bookmarked lines of the file, and "@" where a bookmark is beside a piece after a line's first.
    const auto marks = [view] {
        QStringList lines;
        const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
        // Each search starts on the line after the last hit, and -1 ends the walk. A bookmark
        // beside a later piece of the long line would read 2@, and bookmarks on two of its pieces
        // would list the line twice.
        for (sptr_t at = view->Calls().MarkerNext(0, mask); at >= 0; at = view->Calls().MarkerNext(at + 1, mask))
            lines.append(QString::number(view->FileLineOf(at) + 1) + (view->StartsFileLine(at) ? QString() : QStringLiteral("@")));
        return lines.join(u',');
    };
    const auto caret = [view] {
        return QStringLiteral("%1:%2").arg(view->FileLineOf(view->GetCurrentLine()) + 1).arg(view->FileColumnOf(view->GetCaret()) + 1);
    };
    // The texts expected in the Bookmark List, cut to 20 characters, in the order of the file's
    // lines. The last is the empty line after the final line feed.
    const QString lineText[] = {QStringLiteral("one"), QString::fromUtf8(longLine.left(20)), QStringLiteral("three"),
                                QStringLiteral("four"), QStringLiteral("five"), QString()};
    const auto row = [&lineText](int fileLine) { return QStringLiteral("%1 %2").arg(fileLine).arg(lineText[fileLine - 1]); };
    // Both functions take the place, so each command is tried from each kind of line. Where no
    // bookmark should be left, marks and rows are joined by a dot, and two empty texts give ".".
    struct Case {
        const char* name;
        std::function<QString(const Place&)> run;
        std::function<QString(const Place&)> expected;
    };
    const Case cases[] = {
        {"Toggle Bookmark",
         [&](const Place& place) {
             toggleAt(place.line);
             return marks() + u' ' + BookmarkListRows(20);
         },
         [&](const Place& place) { return QString::number(place.fileLine) + u' ' + row(place.fileLine); }},
        {"Toggle Bookmark on two pieces of a line",
         [&](const Place& place) {
             toggleAt(place.line);
             // The second toggle, on another piece of the same line, has to find the bookmark of
             // the first and take it away.
             toggleAt(place.sibling);
             return marks() + u'.' + BookmarkListRows(20);
         },
         [](const Place&) { return QStringLiteral("."); }},
        {"a click in the bookmark margin",
         [&](const Place& place) {
             // Three clicks on one line of the file set the bookmark, take it away and set it
             // again. The notification starts out zeroed and carries just the margin and the
             // position.
             for (const sptr_t line : {place.line, place.sibling, place.line}) {
                 SCNotification click{};
                 click.margin = TextViewIds::MarginBookmark;
                 click.position = view->PositionFromLine(line) + 1;
                 view->OnMarginClick(click);
             }
             return marks() + u' ' + BookmarkListRows(20);
         },
         [&](const Place& place) { return QString::number(place.fileLine) + u' ' + row(place.fileLine); }},
        {"Next and Previous Bookmark",
         [&](const Place& place) {
             for (const sptr_t line : {sptr_t{0}, place.line, view->ViewLineOfFileLine(4)})
                 toggleAt(line);
             go(place.line);
             QStringList steps;
             for (const int command : {CommandId::NextBookmark, CommandId::PreviousBookmark, CommandId::PreviousBookmark}) {
                 Trigger(command);
                 steps.append(caret());
             }
             return steps.join(u',');
         },
         [](const Place& place) { return QStringLiteral("5:1,%1:1,1:1").arg(place.fileLine); }},
        {"Reverse Bookmark",
         [&](const Place& place) {
             toggleAt(place.line);
             Trigger(CommandId::ReverseBookmark);
             return marks() + u' ' + BookmarkListRows(20);
         },
         [&](const Place& place) {
             QStringList lines;
             QStringList rows;
             for (int fileLine = 1; fileLine <= 6; ++fileLine) {
                 if (fileLine != place.fileLine) {
                     lines.append(QString::number(fileLine));
                     rows.append(row(fileLine));
                 }
             }
             return lines.join(u',') + u' ' + rows.join(u'|');
         }},
        {"Reverse Bookmark twice, then Next from the first line",
         [&](const Place& place) {
             go(place.line);
             // Starting without bookmarks, the three reversals give all lines, none, and all
             // again.
             Trigger(CommandId::ReverseBookmark);
             Trigger(CommandId::ReverseBookmark);
             Trigger(CommandId::ReverseBookmark);
             go(0);
             QStringList steps;
             // Six steps from the first line go through 2 to 6 and then wrap round to 1, one stop
             // for each line of the file.
             for (int step = 0; step < 6; ++step) {
                 Trigger(CommandId::NextBookmark);
                 steps.append(caret());
             }
             return marks() + u' ' + steps.join(u',');
         },
         [](const Place&) { return QStringLiteral("1,2,3,4,5,6 2:1,3:1,4:1,5:1,6:1,1:1"); }},
        {"Clear All Bookmarks",
         [&](const Place& place) {
             toggleAt(place.line);
             Trigger(CommandId::ClearAllBookmarks);
             return marks() + u'.' + BookmarkListRows(20);
         },
         [](const Place&) { return QStringLiteral("."); }},
        {"Copy Bookmarked Lines",
         [&](const Place& place) {
             // Three toggles on one line of the file leave one bookmark, whichever pieces they
             // hit. The copy must then hold the whole line with its line feed, once.
             toggleAt(place.line);
             toggleAt(place.sibling);
             toggleAt(place.line);
             Trigger(CommandId::CopyBookmarkedLines);
             return QString::fromUtf8(Clipboard());
         },
         [this](const Place& place) { return QString::fromUtf8(fileText.split('\n').at(place.fileLine - 1) + '\n'); }},
        {"Reload",
         [&](const Place& place) {
             toggleAt(place.line);
             // A reload drops the bookmarks, so the markers and the list both have to come out
             // empty.
             frame->Documents().ReloadDocument(frame->GetActiveDocument(), QString());
             return marks() + u'.' + BookmarkListRows(20);
         },
         [](const Place&) { return QStringLiteral("."); }},
        {"Go to a row of the Bookmark List",
         [&](const Place& place) {
             toggleAt(place.line);
             // Moves the caret off the line first, so that the place reported at the end is the
             // row's doing.
             go(0);
             // Called to bring up the list; the rows it returns are not used.
             BookmarkListRows(0);
             auto* list = dynamic_cast<CBookmarkListDocker*>(frame->Panels().GetDockerByID(PanelBookmarkList));
             if (list == nullptr)
                 return QStringLiteral("no Bookmark List");
             list->GoToRow(0);
             return caret();
         },
         [](const Place& place) { return QStringLiteral("%1:1").arg(place.fileLine); }},
    };
    for (const Case& test : cases) {
        for (const Place& place : places) {
            // The cases share one document and many leave bookmarks behind, so each run starts
            // from none.
            Trigger(CommandId::ClearAllBookmarks);
            EXPECT_EQ(test.run(place), test.expected(place)) << test.name << ", from " << place.name;
            // The number of marks is the commas plus one, or 0 for an empty text: "1,3,4" has 2
            // commas and 3 bookmarks. The document's own count has to agree with the markers in
            // the view.
            EXPECT_EQ(frame->GetActiveDocument()->GetBookmarkCount(), int(marks().count(u',') + (marks().isEmpty() ? 0 : 1)))
                << test.name << ", from " << place.name;
        }
    }
}

// Line Marker marks a line of the file whole: every piece of the long line, wherever its word is.
TEST_F(LongLineReading, LineMarkerMarksEveryPieceOfTheFilesLine)
{
    TestSupport::MessageCapture answers;
    settings.lineMarkers = {{QStringLiteral("needle"), 1, true, true, false}};
    QByteArray line;
    while (line.size() < 150000)
        line += "word, ";
    // The word follows the 150,000 bytes without a line end between, so it closes the long line.
    // The third line holds it too; the first and the fourth do not.
    fileText = "one\n" + line + "needle\nthree needle\nfour\n";
    longPath = folder.FilePath(QStringLiteral("needle.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(longPath, fileText));
    ASSERT_TRUE(frame->OpenFile(longPath, CmdLinePos()));
    frame->show();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_TRUE(frame->GetActiveDocument()->IsBrokenForReading());
    Trigger(CommandId::LineMarker);
    // The top of the text shows, the word is on the long line's last piece, off screen; then the end shows.
    const auto marked = [view] {
        // A line of the file is listed once, whether one or hundreds of its pieces carry the
        // marker. How far the marks reach along the long line is left to the check of single
        // pieces below.
        QStringList lines;
        for (sptr_t at = 0; at < view->GetLineCount(); ++at) {
            if (view->HasMarker(at, 1))
                lines.append(QString::number(view->FileLineOf(at) + 1));
        }
        lines.removeDuplicates();
        return lines.join(u',');
    };
    const sptr_t third = view->ViewLineOfFileLine(2);
    view->Calls().GotoLine(0);
    view->RefreshLineMarkers();
    // The third line has the word as well but is off screen, so it is not marked yet. For the long
    // line, having some pieces on show is enough for the word at its far end to count.
    EXPECT_EQ(marked(), QStringLiteral("2"));
    view->Calls().GotoLine(third + 1);
    view->RefreshLineMarkers();
    EXPECT_EQ(marked(), QStringLiteral("2,3"));
    // The first piece, an inner one and the last, which is the one that holds the word.
    for (const sptr_t piece : {sptr_t{1}, sptr_t{5}, third - 1})
        EXPECT_TRUE(view->HasMarker(piece, 1)) << piece;
    Trigger(CommandId::LineMarker);
    EXPECT_EQ(marked(), QString());
    // The long line is not searched again while it shows unchanged: the marks still follow the command turned
    // on again at the same place, and a changed word.
    Trigger(CommandId::LineMarker);
    view->RefreshLineMarkers();
    EXPECT_EQ(marked(), QStringLiteral("2,3"));
    settings.lineMarkers = {{QStringLiteral("four"), 1, true, true, false}};
    view->RefreshLineMarkers();
    EXPECT_EQ(marked(), QStringLiteral("4"));
    settings.lineMarkers = {{QStringLiteral("needle"), 1, true, true, false}};
    view->RefreshLineMarkers();
    EXPECT_EQ(marked(), QStringLiteral("2,3"));
}

// Two words on either side of the end of a piece of a long line are one phrase of the file: every road that
// searches the current document finds it once, at the file's line and column, and the roads that would
// replace it say the text is read-only and leave it.
TEST_F(LongLineReading, APhraseAcrossTheEndOfAPieceIsFoundInTheCurrentFile)
{
    TestSupport::MessageCapture answers;
    const ServiceScope<IMainFrame> asFrame(*frame);
    const auto restore = qScopeGuard([previous = std::exchange(MainWindowHandle, frame.get())] { MainWindowHandle = previous; });
    // The roads overwrite the global options, so a copy taken here is put back at the end, also
    // after a failed ASSERT, and later tests are not affected.
    const auto savedOptions = qScopeGuard([saved = GlobalFindOptions] { GlobalFindOptions = saved; });
    QByteArray line;
    // The words are numbered, w00000, w00001 and so on, 7 bytes each with the space, so two
    // neighbours together make a text that occurs once in the file.
    for (int word = 0; line.size() < 150000; ++word)
        line += QByteArray::number(word).rightJustified(5, '0').prepend('w') + ' ';
    line.truncate(150000);
    // A word longer than a piece, twice: the text is broken inside it.
    const QByteArray longWord(300, 'z');
    // The replacement is as long as the 302 bytes it replaces, so the line stays at 150,000. The
    // space in front puts the long words at bytes 100,001 and 120,001 of the line.
    for (const qsizetype at : {100000, 120000})
        line.replace(at, longWord.size() + 2, ' ' + longWord + ' ');
    fileText = "first\n" + line + "\nthird line here\nfour\nfive\n";
    longPath = folder.FilePath(QStringLiteral("long.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(longPath, fileText));
    ASSERT_TRUE(frame->OpenFile(longPath, CmdLinePos()));
    frame->ToolBars().FillMainToolbar({QuickSearchBox});
    frame->show();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_TRUE(frame->GetActiveDocument()->IsBrokenForReading());
    // The last word of the tenth piece and the first of the eleventh: "w01234 " then an added line feed.
    const sptr_t afterBreak = view->FileOffsetOf(view->LineEndPosition(10));
    // 7 bytes before the break and 6 after it: one word with its space and the next without, 13 in
    // all. The two checks below make sure that the cut falls between words and that the phrase has
    // a single place in the file.
    const QByteArray phrase = fileText.mid(afterBreak - 7, 13);
    ASSERT_EQ(phrase.at(6), ' ');
    ASSERT_EQ(fileText.count(phrase), 1);
    // Turns an offset in the file into a column: 7 back to the start of the phrase, 6 off for the
    // first line, 1 on to count from 1. A break at byte 2000 of the file would give 2:1988.
    const QString found = QStringLiteral("2:%1 ").arg(afterBreak - 7 - 6 + 1) + QString::fromUtf8(phrase);
    // The file's line and column of the selection's start, and the file's text selected.
    const auto selected = [view] {
        // The text is read as the file's, so a selection that spans an added line feed still
        // compares equal to the phrase.
        const sptr_t start = view->Calls().SelectionStart();
        return QStringLiteral("%1:%2 ").arg(view->FileLineOf(view->LineFromPosition(start)) + 1).arg(view->FileColumnOf(start) + 1)
            + QString::fromUtf8(view->FileTextRange(start, view->Calls().SelectionEnd()));
    };
    // The roads begin here with fresh options, so that what one of them set does not reach the
    // next, and with the caret at the end of the text from which the search runs towards the
    // phrase.
    const auto start = [this, view, &phrase](bool fromEnd) {
        GlobalFindOptions = FindOptions();
        GlobalFindOptions.findText = QString::fromUtf8(phrase);
        GlobalFindOptions.wholeWord = false;
        GlobalFindOptions.scope = FindOptions::ScopeCurrentFile;
        GlobalFindOptions.forward = !fromEnd;
        view->GotoPos(fromEnd ? view->GetLength() : 0);
    };
    // The Find or Replace page opened from its command, with the phrase typed and a button clicked.
    const auto click = [this, &phrase](int command, int button) -> CTextFindReplaceDlg* {
        // The command comes first, as it is what brings up the page; the pointer is read after it
        // and may still be null, which the caller gets back.
        Trigger(command);
        CTextFindReplaceDlg* page = command == CommandId::Find
            ? static_cast<CTextFindReplaceDlg*>(frame->FloatingFindPages().find.data())
            : static_cast<CTextFindReplaceDlg*>(frame->FloatingFindPages().replace.data());
        if (page == nullptr)
            return nullptr;
        qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindReplaceDlg::IdFindCombo))->setEditText(QString::fromUtf8(phrase));
        // On a page without a replacement field the cast gives null and the step is left out, so
        // one helper serves both pages.
        if (auto* replace = qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindReplaceDlg::IdReplaceCombo)))
            replace->setEditText(QStringLiteral("joined"));
        qobject_cast<QAbstractButton*>(page->GetDlgItem(button))->click();
        return page;
    };
    // What was said since `before` messages: that the text is read-only, or the messages themselves.
    const auto saidReadOnly = [&answers](qsizetype before) {
        // Exactly one message with this wording counts as the refusal. Otherwise the messages come
        // back as they were, or an empty text if there were none, so a failed comparison shows
        // what was said.
        const QStringList said = answers.Texts().mid(before);
        return said.size() == 1 && said.front().contains(QStringLiteral("is read-only: its long lines are shown broken for reading"))
            ? QStringLiteral("read-only")
            : said.join(u'|');
    };
    // A Replace page's button pressed from the top of the text: what the program said.
    const auto replaceSays = [&](int button) {
        start(false);
        const qsizetype before = answers.Texts().size();
        click(CommandId::Replace, button);
        return saidReadOnly(before);
    };
    struct Road {
        const char* name;
        std::function<QString()> shown;
        QString expected;
    };
    const Road roads[] = {
        {"Find Next", [&] { start(false); Trigger(CommandId::FindNext); return selected(); }, found},
        {"Find Previous", [&] { start(true); Trigger(CommandId::FindPrevious); return selected(); }, found},
        {"the page's Next", [&] { start(false); click(CommandId::Find, CTextFindReplaceDlg::IdNext); return selected(); }, found},
        {"toolbar find box",
         [&] {
             start(false);
             auto* box = qobject_cast<CToolbarFindCombo*>(frame->ToolBars().FindBox());
             if (box == nullptr)
                 return QStringLiteral("no find box");
             box->setEditText(QString::fromUtf8(phrase));
             // Emits the signal of the Enter key, so the search starts without the box having the
             // focus.
             Q_EMIT box->lineEdit()->returnPressed();
             return selected();
         },
         found},
        {"Find Next of the word at the caret",
         [&] {
             start(false);
             // The caret goes 10 bytes into the first long word, after the 6 bytes of the first
             // line and 100,001 of the long one. The word has to be taken whole although it is
             // broken, and the next one starts at byte 120,001, which is column 120002.
             view->GotoPos(view->PositionOfFileOffset(6 + 100001 + 10));
             Trigger(CommandId::FindNextWordOnCursor);
             return selected();
         },
         QStringLiteral("2:%1 ").arg(120001 + 1) + QString::fromUtf8(longWord)},
        {"Count",
         [&] {
             start(false);
             CTextFindReplaceDlg* page = click(CommandId::Find, CTextFindDlg::IdCountAll);
             return page != nullptr ? page->ResultMessage() : QString();
         },
         QStringLiteral("1 occurrences found!")},
        {"Mark",
         [&] {
             start(false);
             // Takes away earlier bookmarks, so that the list below holds only what Mark sets.
             Trigger(CommandId::ClearAllBookmarks);
             click(CommandId::Find, CTextFindDlg::IdMarkAll);
             QStringList lines;
             for (sptr_t at = 0; at < view->GetLineCount(); ++at) {
                 // A bookmark beside the piece that holds the match would give that piece's column
                 // instead of 1.
                 if (view->HasMarker(at, TextViewIds::MarkerBookmark))
                     lines.append(QStringLiteral("%1:%2").arg(view->FileLineOf(at) + 1).arg(view->FileColumnOf(view->PositionFromLine(at)) + 1));
             }
             return lines.join(u',');
         },
         // The bookmark of the file's line, beside its first piece.
         QStringLiteral("2:1")},
        {"List All",
         [&] {
             start(false);
             click(CommandId::Find, CTextFindDlg::IdListAll);
             auto* results = dynamic_cast<CFindResultDocker*>(frame->Panels().GetDockerByID(PanelFindResult));
             if (results == nullptr)
                 return QStringLiteral("no Find Result");
             QStringList lines;
             for (const int matched : results->GetMatchedLines())
                 lines.append(QString::number(matched + 1));
             return results->Caption() + u' ' + lines.join(u',');
         },
         QStringLiteral("Search Result: 1 matches 2")},
        {"Select All", [&] { start(false); click(CommandId::Find, CTextFindDlg::IdSelectAll); return selected(); }, found},
        {"highlight of the shown matches",
         [&] {
             start(false);
             // Brings the tenth piece, where the phrase starts, into view, as this road is about
             // the matches on show.
             view->GotoPos(view->PositionFromLine(10));
             FindOptions options = GlobalFindOptions;
             return QString::number(CTextFinder(&options, view).MarkAll(TextViewIds::IndicatorFirstSearch, false));
         },
         QStringLiteral("1")},
        {"Replace", [&] { return replaceSays(CTextReplaceDlg::IdReplace); }, QStringLiteral("read-only")},
        {"Replace All", [&] { return replaceSays(CTextReplaceDlg::IdReplaceAll); }, QStringLiteral("read-only")},
    };
    for (const Road& road : roads)
        EXPECT_EQ(road.shown(), road.expected) << road.name;
    // The Replace roads ran last, so this shows whether one of them left something in the text.
    // The save that follows has to write the same bytes again.
    EXPECT_EQ(view->FileText(), fileText);
    Trigger(CommandId::Save);
    EXPECT_EQ(TestSupport::ReadFile(longPath), fileText);
}

} // namespace
