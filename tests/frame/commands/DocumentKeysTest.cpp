// The keys of the commands that act on a document reach it only from its views; every command that acts on a view
// acts on the one with the keyboard focus.
#include "frame/commands/DocumentKeys.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/ids/PanelIds.h"
#include "core/settings/Accelerators.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/ShortcutBinding.h"
#include "frame/commands/TextChangingCommands.h"
#include "frame/documents/DocumentManager.h"
#include "frame/find/FindPages.h"
#include "frame/panels/PanelManager.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/preview/MyWebView.h"
#include "frame/splitview/SplitView.h"
#include "frame/toolbars/MainToolBars.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/FileExplorer/FolderScan.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "panels/Output/OutputView.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcutEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>

namespace DocumentKeysTest {

using namespace CommandId;

const QByteArray kText = "int first(int a) {\n    return a;\n}\n// alpha beta\nint second(int b) {\n"
                         "    printf(\"%d\", b + 1);\n    return b;\n}\nalpha beta gamma\n";

struct PressedKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString name;
    // The shortcut the keyboard matches in another form than the pressed key's, if any.
    QKeySequence otherForm;
};

// The key as the keyboard sends it: Shift+Tab arrives as Backtab.
PressedKey ToPressed(const QKeySequence& keys)
{
    const QKeyCombination combination = keys[0];
    int key = combination.key();
    if (key == Qt::Key_Tab && (combination.keyboardModifiers() & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    return {key, combination.keyboardModifiers(), keys.toString(), {}};
}

// A key pressed with Shift as the keyboard sends it, with its shifted character, while the keyboard's map matches
// shortcuts in its unshifted form too: Ctrl+Shift+1 arrives as Ctrl+Shift+! and fires a Ctrl+Shift+1 shortcut.
PressedKey ShiftedForm(const QKeySequence& keys, Qt::Key shiftedKey)
{
    const QKeyCombination combination = keys[0];
    return {shiftedKey, combination.keyboardModifiers(), keys.toString() + QStringLiteral(" as ") +
            QKeySequence(QKeyCombination(combination.keyboardModifiers(), shiftedKey)).toString(), keys};
}

// Presses the key in the widget as the keyboard would. The test platform's map knows only the pressed form of a
// key, so the other form's match is made here as the keyboard's map makes it: a key the focused widget does not
// claim fires the command whose shortcut has the other form, and goes no further.
void PressAsTheKeyboard(QWidget* widget, const PressedKey& key, const QWidget& window)
{
    if (!key.otherForm.isEmpty()) {
        QKeyEvent offered(QEvent::ShortcutOverride, key.key, key.modifiers);
        offered.ignore();
        QCoreApplication::sendEvent(widget, &offered);
        if (!offered.isAccepted()) {
            for (QAction* action : window.actions()) {
                if (action->isEnabled() && action->shortcuts().contains(key.otherForm)) {
                    QShortcutEvent matched(key.otherForm, 0);
                    QCoreApplication::sendEvent(action, &matched);
                    return;
                }
            }
        }
    }
    QTest::keyClick(widget, static_cast<Qt::Key>(key.key), key.modifiers);
}

class DocumentKeysTest : public EmptyFrameTest {
protected:
    // A window of the program: the main one or one it owns (the floating Find windows, floating panels).
    bool OfTheProgram(const QWidget* widget) const
    {
        for (const QWidget* window = widget->window(); window != nullptr;
             window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr) {
            if (window == frame.get())
                return true;
        }
        return false;
    }
    // Every widget shown that can take the keyboard focus and is no document's view.
    std::vector<QWidget*> FocusableWidgets() const
    {
        std::vector<QWidget*> found;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!widget->isVisible() || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus ||
                widget->focusProxy() != nullptr || qobject_cast<QMenu*>(widget->window()) != nullptr ||
                !OfTheProgram(widget) || DocumentKeys::IsDocumentView(widget))
                continue;
            found.push_back(widget);
        }
        return found;
    }
};

// Every default key of every command that changes a document's text, and a saved macro's key, pressed in every
// widget that can take the focus (toolbars' boxes, the floating Find and Replace windows, every panel's lists,
// trees and fields, the document's own HTML preview): the document keeps its bytes, its selection and its
// bookmarks.
TEST_F(DocumentKeysTest, TextChangingKeysInEveryOtherWidgetLeaveTheDocumentAlone)
{
    TestSupport::MessageCapture boxes(Platform::IdNo);
    settings.dockFindReplaceDlg = false;
    // A saved macro, in the Macro menu from the start, with a key.
    MacroInfo macro;
    macro.name = QStringLiteral("Delete a line");
    macro.commandId = CommandRanges::SavedMacros.last;
    macro.AddStep(MacroStep{2338, {}, {}, {}, 0, 0});  // SCI_LINEDELETE
    settings.savedMacros.push_back(macro);
    SetUp();
    ServiceScope<IMainFrame> asFrame(*frame);
    frame->ToolBars().SetupToolBar(QString::number(QuickSearchBox) + u';' + QString::number(New));
    // A key the user gave a command on a shifted symbol, which the keyboard sends in its shifted form.
    const QKeySequence shiftedSymbol(QStringLiteral("Ctrl+Shift+1"));
    const std::optional<Accelerators::AccelEntry> userKey = Accelerators::AccelFromKeySequence(shiftedSymbol, DeleteFirstWord);
    ASSERT_TRUE(userKey.has_value());
    Accelerators::CurrentList().insert(Accelerators::CurrentList().begin(), *userKey);
    frame->Shortcuts().Apply(Accelerators::CurrentList());
    ASSERT_EQ(frame->GetCommandAction(DeleteFirstWord)->shortcut(), shiftedSymbol);

    QAction* macroAction = frame->GetCommandAction(macro.commandId);
    ASSERT_NE(macroAction, nullptr);
    macroAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F11")));
    frame->addAction(macroAction);

    std::vector<PressedKey> keys{ToPressed(macroAction->shortcut()), ShiftedForm(shiftedSymbol, Qt::Key_Exclam)};
    for (const DefaultShortcut& shortcut : DefaultShortcuts()) {
        if (ChangesDocumentText(shortcut.id))
            keys.push_back(ToPressed(QKeySequence(QString::fromLatin1(shortcut.keys))));
    }
    ASSERT_GE(keys.size(), 20u);

    InstallLanguage(QStringLiteral("CPP"));
    // Wide enough for every toolbar's boxes, the browser toolbar's address box among them, to stand on their bars
    // rather than in a folded bar's extension.
    frame->resize(2400, 900);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CTextEditView* document = OpenEmptyFile(QStringLiteral("keys.cpp"));
    ASSERT_NE(document, nullptr);
    const auto reset = [document] {
        // A list or menu a key opened in its widget goes first.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        document->Calls().SetText(kText);
        document->SetSel(40, 50);
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    };
    // In the document the keys do change it: the fixture sees what they would do.
    int changing = 0;
    for (const PressedKey& key : keys) {
        reset();
        ASSERT_TRUE(Focus(document));
        PressAsTheKeyboard(document, key, *frame);
        const bool changed = Bytes(*document) != kText;
        changing += changed ? 1 : 0;
        // The keys given in this test do act in the document.
        if (&key - keys.data() < 2) {
            EXPECT_TRUE(changed) << key.name.toStdString();
        }
    }
    EXPECT_GE(changing, static_cast<int>(keys.size()) / 2);
    // Space, with Ctrl too, presses a focused button: a dialog or menu it opens is closed.
    QTimer dialogCloser;
    QObject::connect(&dialogCloser, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    dialogCloser.start(20);

    // The floating Find, Replace and Find in Folder windows, and every panel.
    for (const int id : {Find, Replace, FindInFolder}) {
        ASSERT_TRUE(Focus(document));
        Trigger(id);
    }
    for (int panel = kFirstPanelId; panel <= kLastPanelId; ++panel) {
        if (IsPanelId(panel))
            frame->Panels().ShowPanel(panel);
    }
    ASSERT_NE(frame->FloatingFindPages().find, nullptr);
    ASSERT_TRUE(frame->FloatingFindPages().find->isVisible());
    // The document's HTML preview, shown in its page in place of its text.
    ASSERT_TRUE(Focus(document));
    Trigger(HtmlPreview);
    CDocument* const shown = document->GetDocument();
    ASSERT_TRUE(UiWait::Until([shown] {
        const CMyWebView* preview = ShownPreview(shown);
        return preview != nullptr && preview->GetStatusText() == QLatin1String("Done");
    }));
    const std::vector<QWidget*> widgets = FocusableWidgets();
    std::set<QString> kinds;
    int tried = 0;
    for (QWidget* widget : widgets) {
        QPointer<QWidget> alive(widget);
        // A button is pressed by its bare keys only (Ctrl+Space would press it).
        int clicks = 0;
        const QObject counting;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QObject::connect(button, &QAbstractButton::clicked, &counting, [&clicks] { ++clicks; });
        for (const PressedKey& key : keys) {
            reset();
            if (alive == nullptr || !alive->isVisible() || !Focus(alive))
                break;
            clicks = 0;
            PressAsTheKeyboard(alive, key, *frame);
            const QString where = QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                                  widget->window()->windowTitle() + u' ' + key.name;
            EXPECT_EQ(clicks, 0) << where.toStdString();
            EXPECT_EQ(Bytes(*document), kText) << where.toStdString();
            EXPECT_EQ(document->Calls().SelectionStart(), 40) << where.toStdString();
            EXPECT_EQ(document->Calls().SelectionEnd(), 50) << where.toStdString();
        }
        if (alive != nullptr) {
            ++tried;
            // The widget and the ones it is part of (a box's line edit), with the window.
            for (const QWidget* part = alive; part != nullptr && !part->isWindow(); part = part->parentWidget()) {
                kinds.insert(QString::fromLatin1(part->metaObject()->className()) + u'@' +
                             QString::fromLatin1(alive->window()->metaObject()->className()));
            }
        }
    }
    dialogCloser.stop();
    EXPECT_GE(tried, 20);
    // The floating Find window's field and the toolbar's find box were among them.
    const auto tried_in = [&kinds](const char* window) {
        return std::any_of(kinds.begin(), kinds.end(), [window](const QString& kind) { return kind.endsWith(QLatin1String(window)); });
    };
    EXPECT_TRUE(tried_in("CTextFindDlg")) << "no widget of the floating Find window";
    for (const char* box : {"CToolbarFindCombo", "CToolbarWebAddrCombo", "CMyWebView"}) {
        EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [box](const QString& kind) { return kind.startsWith(QLatin1String(box)); }))
            << "no " << box;
    }

    // The same commands chosen from the menu still act on the document, its text shown again.
    Trigger(HtmlPreview);
    ASSERT_EQ(ShownPreview(shown), nullptr);
    reset();
    Trigger(DuplicateLine);
    EXPECT_NE(Bytes(*document), kText);
}

// Every default key of every command that changes a document's text, pressed in the File Explorer's list with a
// file selected, leaves the file where it is, asks nothing and opens nothing: only Delete and Shift+Delete offer
// the trash.
TEST_F(DocumentKeysTest, ExplorerListTakesOnlyItsOwnFileKeys)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    TestSupport::MessageCapture boxes(Platform::IdNo);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CTextEditView* document = OpenEmptyFile(QStringLiteral("open.txt"));
    ASSERT_NE(document, nullptr);
    const QString files = WithSlash(folder.FilePath(QStringLiteral("files")));
    ASSERT_TRUE(QDir().mkpath(files));
    ASSERT_TRUE(TestSupport::WriteFile(files + QStringLiteral("kept.txt"), "kept"));
    frame->Panels().ShowPanel(PanelFileExplorer);
    auto* explorer = frame->findChild<CFileExplorerDialog*>();
    ASSERT_NE(explorer, nullptr);
    CExplorerFileListView& list = explorer->List();
    ASSERT_EQ(explorer->Tree().SelectPath(files), 1);
    const auto selectFile = [&list, &files] {
        const QStringList wanted{files + QStringLiteral("kept.txt")};
        return UiWait::Until([&] {
            if (list.IsLoading())
                return false;
            if (list.SelectedPaths() != wanted)
                list.setCurrentIndex(list.model()->index(list.Model().FindPrefix(QStringLiteral("kept"), 0), 0));
            return list.SelectedPaths() == wanted;
        }) && Focus(&list);
    };

    std::vector<PressedKey> keys{ToPressed(QKeySequence(Qt::Key_Delete)), ToPressed(QKeySequence(Qt::SHIFT | Qt::Key_Delete))};
    for (const DefaultShortcut& shortcut : DefaultShortcuts()) {
        if (ChangesDocumentText(shortcut.id))
            keys.push_back(ToPressed(QKeySequence(QString::fromLatin1(shortcut.keys))));
    }
    const std::size_t documents = frame->GetTabbedDocuments().size();
    for (const PressedKey& key : keys) {
        ASSERT_TRUE(selectFile()) << key.name.toStdString();
        const std::size_t asked = boxes.Messages().size();
        QTest::keyClick(&list, static_cast<Qt::Key>(key.key), key.modifiers);
        const bool deletes = key.key == Qt::Key_Delete && (key.modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
        EXPECT_EQ(boxes.Messages().size(), asked + (deletes ? 1 : 0)) << key.name.toStdString();
        if (deletes && boxes.Messages().size() > asked) {
            EXPECT_TRUE(boxes.Texts().back().contains(QStringLiteral("trash"))) << key.name.toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("kept.txt"))) << key.name.toStdString();
        EXPECT_EQ(frame->GetTabbedDocuments().size(), documents) << key.name.toStdString();
    }
    EXPECT_EQ(Bytes(*document), QByteArray());
}

// What a command left in the view it acted on, and in the document.
struct Outcome {
    QByteArray text;
    sptr_t anchor = 0;
    sptr_t caret = 0;
    std::vector<sptr_t> bookmarks;
    QString clipboard;
    bool completionShown = false;
    int completionItem = -1;
    bool callTipShown = false;
    std::vector<bool> hiddenLines;
    std::vector<bool> highlighted;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << "text \"" << o.text.toStdString() << "\" selection " << o.anchor << "-" << o.caret << " bookmarks";
    for (const sptr_t line : o.bookmarks)
        out << ' ' << line;
    out << " clipboard \"" << o.clipboard.toStdString() << "\" list " << o.completionShown << '/' << o.completionItem
        << " tip " << o.callTipShown << " hidden";
    for (std::size_t line = 0; line < o.hiddenLines.size(); ++line) {
        if (o.hiddenLines[line])
            out << ' ' << line;
    }
    out << " highlighted " << std::count(o.highlighted.begin(), o.highlighted.end(), true);
    return out;
}

Outcome OutcomeIn(CTextEditView& view)
{
    Outcome o;
    const ScintillaCalls calls = view.Calls();
    o.text = QByteArray(calls.CharacterPointer(), static_cast<qsizetype>(calls.Length()));
    o.anchor = calls.Anchor();
    o.caret = calls.CurrentPos();
    const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
    for (sptr_t line = calls.MarkerNext(0, mask); line >= 0; line = calls.MarkerNext(line + 1, mask))
        o.bookmarks.push_back(line);
    o.clipboard = QGuiApplication::clipboard()->text();
    o.completionShown = calls.AutoCActive();
    o.completionItem = o.completionShown ? static_cast<int>(calls.AutoCCurrent()) : -1;
    o.callTipShown = calls.CallTipActive();
    for (sptr_t line = 0; line < calls.LineCount(); ++line)
        o.hiddenLines.push_back(!calls.LineVisible(line));
    sptr_t searchMask = 0;
    for (int indicator = TextViewIds::IndicatorFirstSearch; indicator <= TextViewIds::IndicatorLastSearch; ++indicator)
        searchMask |= sptr_t{1} << indicator;
    for (sptr_t pos = 0; pos < calls.Length(); ++pos)
        o.highlighted.push_back((calls.IndicatorAllOnFor(pos) & searchMask) != 0);
    return o;
}

// Every command registered on a view, pressed (or chosen, without a key of its own) in the second view of a split
// document, does there what it does in a document of one view with that view's caret and selection; the first
// view's caret and selection stay, and the status bar shows the second view's place.
TEST_F(DocumentKeysTest, EveryViewCommandActsOnTheFocusedHalfOfASplit)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    TestSupport::MessageCapture boxes(Platform::IdNo);
    InstallLanguage(QStringLiteral("CPP"));
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CTextEditView* single = OpenEmptyFile(QStringLiteral("single.cpp"));
    ASSERT_NE(single, nullptr);
    CTextEditView* first = OpenEmptyFile(QStringLiteral("split.cpp"));
    ASSERT_NE(first, nullptr);
    CDocument* splitDoc = first->GetDocument();
    Trigger(SplitHorizontally);
    CSplitView* secondHalf = CSplitView::Of(splitDoc, 1);
    ASSERT_NE(secondHalf, nullptr);
    CTextEditView* second = secondHalf->GetTextView();
    ASSERT_NE(second, nullptr);
    // Prompts of the commands that ask for a text get one.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (auto* field = dialog->findChild<QLineEdit*>())
            field->setText(QStringLiteral("="));
        dialog->accept();
    });
    answerer.start(20);

    const sptr_t selectionStart = kText.indexOf("printf");
    const sptr_t selectionEnd = selectionStart + 7;
    // The document's text, the view's selection and a completion list in the view, the bookmarks.
    const auto prepare = [&](CTextEditView& view) {
        EXPECT_TRUE(frame->ActivateDocument(view.GetDocument()));
        view.Calls().SetText(kText);
        view.Calls().EmptyUndoBuffer();
        view.DeleteAllMarkers(TextViewIds::MarkerBookmark);
        view.ToggleMarker(1, TextViewIds::MarkerBookmark);
        view.ToggleMarker(7, TextViewIds::MarkerBookmark);
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        EXPECT_TRUE(Focus(&view));
        view.SetSel(selectionStart, selectionEnd);
        view.Calls().AutoCShow(0, "alpha beta gamma");
        frame->UpdateCommandStates();
    };
    std::vector<int> ids = frame->Router().IdsActingOn(CommandRouter::Target::DocumentView);
    const std::vector<int> focused = frame->Router().IdsActingOn(CommandRouter::Target::FocusedText);
    ids.insert(ids.end(), focused.begin(), focused.end());
    std::sort(ids.begin(), ids.end());
    ASSERT_GE(ids.size(), 40u);
    // A key that one command alone has is pressed; a shared one is left to the state pass, so the command is chosen.
    const auto ownKey = [this](int id) -> std::optional<QKeySequence> {
        const QAction* action = frame->GetCommandAction(id);
        const QKeySequence keys = action != nullptr ? action->shortcut() : QKeySequence();
        if (keys.isEmpty())
            return std::nullopt;
        for (const QAction* other : frame->actions()) {
            if (other != action && other->shortcuts().contains(keys))
                return std::nullopt;
        }
        return keys;
    };
    const auto run = [&](int id, CTextEditView& view) {
        if (const std::optional<QKeySequence> keys = ownKey(id)) {
            const PressedKey key = ToPressed(*keys);
            QTest::keyClick(&view, static_cast<Qt::Key>(key.key), key.modifiers);
        } else if (QAction* action = frame->GetCommandAction(id)) {
            action->trigger();
        } else {
            frame->Router().Route(static_cast<unsigned>(id));  // a command of no menu (a panel's popup)
        }
        QApplication::processEvents();
    };
    for (const int id : ids) {
        const CommandInfo* info = FindCommandInfo(id);
        const std::string name = info != nullptr ? info->caption : std::to_string(id);
        prepare(*single);
        run(id, *single);
        const Outcome expected = OutcomeIn(*single);

        prepare(*first);
        first->SetSel(0, 0);
        prepare(*second);
        run(id, *second);
        EXPECT_EQ(OutcomeIn(*second), expected) << name;
        // The first view keeps its caret where it was, moved only by text the command put before it.
        EXPECT_EQ(first->Calls().Anchor(), 0) << name;
        EXPECT_EQ(first->Calls().CurrentPos(), 0) << name;
        EXPECT_EQ(frame->GetActiveTextView(), second) << name;
    }
    answerer.stop();
}

// The status bar and the commands that read the active view follow the half that has the focus; a focus given back
// to the document's page goes to that half.
TEST_F(DocumentKeysTest, TheActiveViewIsTheHalfWithTheFocus)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CTextEditView* first = OpenEmptyFile(QStringLiteral("halves.txt"));
    ASSERT_NE(first, nullptr);
    first->Calls().SetText(kText);
    Trigger(SplitVertically);
    CSplitView* page = CSplitView::Of(first->GetDocument(), 0);
    ASSERT_NE(page, nullptr);
    CTextEditView* second = page->GetSecond() != nullptr ? page->GetSecond()->GetTextView() : nullptr;
    ASSERT_NE(second, nullptr);
    first->Calls().GotoLine(1);
    second->Calls().GotoLine(6);

    ASSERT_TRUE(Focus(second));
    EXPECT_EQ(frame->GetActiveTextView(), second);
    frame->UpdateStatusBar();
    const auto statusShows = [this](const char* text) {
        for (const QLabel* label : frame->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(QLatin1String(text)))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(statusShows("Ln: 7")) << "the status bar shows the second view's line";
    // A panel takes the focus and gives it back: the second view keeps it.
    frame->Panels().ShowPanel(PanelOutput);
    auto* output = frame->findChild<COutputView*>();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(Focus(output));
    EXPECT_EQ(frame->GetActiveTextView(), second);
    frame->FocusActiveView();
    EXPECT_TRUE(UiWait::Until([second] { return second->hasFocus(); }));

    ASSERT_TRUE(Focus(first));
    EXPECT_EQ(frame->GetActiveTextView(), first);
    frame->UpdateStatusBar();
    EXPECT_TRUE(statusShows("Ln: 2"));
    // Without the split the page's one view is the active one again.
    ASSERT_TRUE(Focus(second));
    Trigger(SplitVertically);
    EXPECT_EQ(frame->GetActiveTextView(), first);
}

} // namespace DocumentKeysTest
