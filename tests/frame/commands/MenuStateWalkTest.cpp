// Walks every menu of a real main window in six states: the main menu, the drop-downs of every toolbar
// and the popup menus of the documents and of every panel. Each item is enabled or disabled as the
// tables say, and each enabled item runs without a crash and without a box that waits for the user.
#include "frame/MainFrame.h"

#include "controls/docking/DockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "frame/commands/CommandActions.h"
#include "frame/documents/DocumentManager.h"
#include "frame/panels/PanelManager.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/tabs/TabGroupArea.h"
#include "frame/toolbars/MainToolBars.h"
#include "controls/MyToolBar.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "panels/Project/ProjectTags.h"
#include "platform/ProcessStarter.h"
#include "platform/Win32xx/ToolBar.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace MenuStateWalkTable {

using namespace CommandId;

enum Scene { NoDocument, CppDocument, TextSelected, HexDocument, PreviewShown, ProjectLoaded, kSceneCount };
const char* const kSceneNames[] = {"no document", "a C++ document", "a selection", "a hex document", "a preview",
                                   "a loaded project"};

// Enabled ('+') or disabled ('-') in each scene, in the order above. Items not listed are enabled in
// every scene.
struct Exception {
    std::vector<int> ids;
    const char* scenes;
};

const Exception kMainMenu[] = {
    {{Reload, Save, SaveAll, CopyAsText, CopyAsHexBytes, PreviousCandidate, NextCandidate, NextBookmark,
      PreviousBookmark, ClearAllBookmarks, CopyBookmarkedLines, CutBookmarkedLines, DeleteBookmarkedLines,
      RemoveReadOnly, LanguageHelp, MacroStopRecording, MacroPlayback, MacroSave, RotateTabGroup,
      PreviousEditPosition, NextEditPosition},
     "------"},
    // A document.
    {{Close, CloseAll, SaveAs, OpenAllRecentFiles, EmptyRecentFileList, Find, FindPrevious, FindNext, Replace,
      FindInFolder, GoToLine, OpenContainingFolder},
     "-++++-"},
    // A text document, also behind its preview.
    {{Print, SelectWord, SelectLine, SelectToLineEnd, SelectToLineStart, SelectToDocumentEnd, SelectToDocumentStart,
      DeleteWord, DeleteLine, DeleteToWordStart, DeleteToWordEnd, DeleteToLineStart, DeleteToLineEnd, CutLine,
      CopyLine, MoveLineUp, WordCompletion, TagCompletion, FindPreviousWordOnCursor, FindNextWordOnCursor,
      SearchAllInCurrentFile, GoToDefinition, GoWordStart, GoWordEnd, GoNextWord, GoPreviousWord, GoLineStart,
      GoLineEnd, GoNextParagraph, GoPreviousParagraph, GoDocumentStart, GoDocumentEnd, ToggleBookmark,
      ReverseBookmark, ShowLineEndings, ShowTabsAndSpaces, ChangeCharset, LineWrap, SpellCheck, ToggleCurrentFold,
      FoldNone, FoldLevel1, FoldLevel2, FoldLevel3, FoldLevel4, FoldLevel5, FoldLevel6, LineMarker,
      HighlightCurrentWord, ClearAllHighlights, InsertNumbers, AppendTextToLines, MacroStartRecording,
      MacroRunMultiple, MacroManage},
     "-++-+-"},
    // The text view's own commands: the preview has none.
    {{DuplicateLine, IncreaseLineIndent, DecreaseLineIndent, TrimTrailingSpaces, CompressSpaces, ConvertTabsToSpaces,
      ConvertSpacesToTabs, DeleteAllBlankLines, MergeBlankLines, DeleteFirstWord, DeleteLastWord, Uppercase,
      Lowercase},
     "-++---"},
    {{CopyAsHtml, JoinLines, ToggleBlockComment, StreamComment, AlignByEquals, AlignByString, SortLines}, "--+---"},
    // The preview's page takes the clipboard commands.
    {{Undo, Redo}, "----+-"},
    {{Cut, Copy}, "--+-+-"},
    {{Paste}, "-++-+-"},
    {{SearchAllInCurrentProject}, "-----+"},
    {{OpenHeaderSourceFile}, "-+++--"},
    {{HexMode}, "-+++--"},
    {{SplitHorizontally, SplitVertically}, "+++-++"},
    {{MoveToVerticalTabGroup, MoveToHorizontalTabGroup}, "+----+"},
    // Set by the text view as its caret moves, not by the states: left out.
    {{SelectBraceBlock, GoToMatchingBrace}, "??????"},
};

// The items of the toolbars' drop-downs and of the popup menus, by their panel (0: the main window's
// own) and their caption.
struct PopupException {
    int panel;
    const char* item;
    const char* scenes;
};

const PopupException kPopups[] = {
    // A document tab's menu and a text view's menu follow the main window's commands.
    {0, "Save", "------"},
    {0, "Remove Read-Only Attribute", "------"},
    {0, "Move To Vertical Tab Group", "+----+"},
    {0, "Move To Horizontal Tab Group", "+----+"},
    {0, "Print...", "-++-+-"},
    {0, "Cut", "--+-+-"},
    {0, "Copy", "--+-+-"},
    {0, "Copy as HTML", "--+---"},
    {0, "Search All in Current Project", "-----+"},
    {0, "Language Help", "------"},
    {0, "Paste", "-++---"},
    {0, "Toggle Block Comment", "--+---"},
    {0, "Stream Comment", "--+---"},
    {0, "Align by =", "--+---"},
    {0, "Align by String...", "--+---"},
    {0, "No Fold", "-++-+-"},
    {0, "Level 1", "-++-+-"},
    {0, "Level 2", "-++-+-"},
    {0, "Level 3", "-++-+-"},
    {0, "Level 4", "-++-+-"},
    {0, "Level 5", "-++-+-"},
    {0, "Level 6", "-++-+-"},
    // The panels' own rules: nothing to copy from an empty pad or output, no tool running.
    {PanelComments, "Copy", "------"},
    {PanelComments, "Cut", "------"},
    {PanelOutput, "Copy", "------"},
    {PanelOutput, "Stop Running Tools", "------"},
    // The find results' menu follows the main window's commands.
    {PanelFindResult, "Copy", "--+-+-"},
    {PanelFindResult, "Wrap Line", "-++-+-"},
};

// Items that are not run: they leave the program or the test's folders.
const std::set<int> kNotRun = {Exit, CheckForUpdates};
const std::set<QString> kPopupItemsNotRun = {
    QStringLiteral("Delete"), QStringLiteral("Rename"), QStringLiteral("Cut"), QStringLiteral("Paste"),
    QStringLiteral("New File..."), QStringLiteral("New Folder..."),
};

// '?' where the item is not checked.
std::optional<bool> EnabledIn(const char* scenes, Scene scene)
{
    return scenes[scene] == '?' ? std::nullopt : std::optional<bool>(scenes[scene] == '+');
}

QString Clean(QString text)
{
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        text.truncate(tab);
    return text.remove(u'&');
}

// An item of a popup: "Sub-menu/Item", its id and whether it is enabled.
struct PopupItem {
    QString path;
    int id;
    bool enabled;
};

void CollectItems(const QMenu* menu, const QString& prefix, std::vector<PopupItem>& items)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString path = prefix + Clean(action->text());
        if (action->menu() != nullptr)
            CollectItems(action->menu(), path + u'/', items);
        else
            items.push_back({path, action->data().toInt(), action->isEnabled()});
    }
}

// Runs the opening step with a watcher on the popups it opens: the handler gets each new popup until it
// says it is done. Returns whether a popup opened.
bool WithPopups(const std::function<void()>& open, const std::function<bool(QMenu*)>& handler)
{
    bool seen = false;
    bool done = false;
    QPointer<QMenu> handled;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu == handled || done)
            return;
        seen = true;
        handled = menu;
        done = handler(menu);
    });
    poll.start(5);
    open();
    // A popup opens within the step or from the work it queues: with none open then, none opens.
    UiWait::RunDueWork();
    if (!seen && QApplication::activePopupWidget() != nullptr)
        UiWait::Until([&seen] { return seen; });
    return seen;
}

// Picks the item at the path in the popup and its sub-menus; a popup without it is closed.
std::function<bool(QMenu*)> Choose(const QStringList& path)
{
    auto level = std::make_shared<qsizetype>(0);
    return [path, level](QMenu* menu) {
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && Clean(action->text()) == path.value(*level))
                found = action;
        }
        if (found == nullptr) {
            menu->close();
            return true;
        }
        menu->setActiveAction(found);
        if (found->menu() != nullptr) {
            ++*level;
            UiWait::SendKey(menu, Qt::Key_Right);
            return false;
        }
        UiWait::SendKey(menu, Qt::Key_Return);
        return true;
    };
}

// A place where a popup opens: a toolbar's drop-down arrow, a right click on a view, a tab or a toolbar.
struct PopupSource {
    int panel;
    QString name;
    std::function<void()> open;
};

void PressDropDownArrow(QToolButton* button)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QPoint at = button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), button->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
}

void RightClick(QWidget* target, const QPoint& at)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &click);
}

// Rejects every dialog that waits for the user while alive, and closes a popup that nobody answers.
class DialogCloser {
public:
    DialogCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
                return;
            }
            QWidget* popup = QApplication::activePopupWidget();
            if (popup != m_popup) {
                m_popup = popup;
                m_since.start();
            } else if (popup != nullptr && m_since.elapsed() > 1000) {
                popup->close();
            }
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
    QPointer<QWidget> m_popup;
    QElapsedTimer m_since;
};

class MenuStateWalk : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        DebugMode = true;  // Help > Debug is on the menu
        QStringList toolbar;
        for (const int id : DefaultToolbarIds())
            toolbar << QString::number(id);
        settings.toolbarText = toolbar.join(u';');
        m_asFrame.reset();
        EmptyFrameTest::SetUp();
        m_asFrame = std::make_unique<ServiceScope<IMainFrame>>(*frame);
        InstallLanguage(QStringLiteral("CPP"));
        InstallLanguage(QStringLiteral("HTML"));
        QDir(folder.Path()).mkpath(QStringLiteral("project"));
        TestSupport::WriteFile(folder.FilePath(QStringLiteral("project/unit.cpp")), "int main() { return 0; }\n");
        ProjectInfo project;
        project.name = QStringLiteral("walk");
        project.path = folder.FilePath(QStringLiteral("project"));
        settings.projects = {project};
        settings.templates = {TemplateItem{QStringLiteral("Unit"), folder.FilePath(QStringLiteral("project/unit.cpp"))}};
        settings.fileExplorer.favorites = {{1, QStringLiteral("Project folder"), project.path}};
        frame->show();
    }
    void TearDown() override
    {
        SetCurrentProject(nullptr);
        m_asFrame.reset();
        EmptyFrameTest::TearDown();
        DebugMode = false;
    }

    void Enter(Scene scene)
    {
        QGuiApplication::clipboard()->clear();
        const bool page = scene == PreviewShown;
        const QString path = folder.FilePath(page ? QStringLiteral("page.html") : QStringLiteral("unit.cpp"));
        TestSupport::WriteFile(path, page ? "<p>page</p>\n" : "int main()\n{\n    return 0;\n}\n");
        if (scene == ProjectLoaded) {
            LoadProjectFromItsMenu();
        } else if (scene != NoDocument) {
            OpenFileRequest request;
            request.path = path;
            request.mode = scene == HexDocument ? OpenAsHex : OpenAsText;
            ASSERT_EQ(frame->Documents().OpenFile(request), 1);
        }
        if (scene == TextSelected)
            frame->GetActiveTextView()->Calls().SetSel(0, 14);
        // Painted, as on a screen: the view then tells whether the caret stands at a brace.
        if (CTextEditView* view = frame->GetActiveTextView())
            view->viewport()->repaint();
        if (page)
            ShowHtmlPreview(*frame->GetActiveDocument());
        frame->UpdateCommandStates();
    }

    // As a user does: the Project panel's "Load or Create" menu, then the project's entry.
    void LoadProjectFromItsMenu()
    {
        Trigger(ShowProject);
        CMyDocker* docker = frame->Panels().GetMadeDocker(PanelProject);
        ASSERT_NE(docker, nullptr);
        ASSERT_NE(docker->GetContainer(), nullptr);
        QAction* button = docker->GetContainer()->GetToolBar().GetAction(ProjectLoadOrCreate);
        ASSERT_NE(button, nullptr);
        WithPopups([button] { button->trigger(); }, Choose({QStringLiteral("walk")}));
        ASSERT_TRUE(UiWait::Until([] { return CurrentProject() != nullptr; }));
    }

    // Everything that can tell one scene from another after a command ran.
    QString Signature()
    {
        CDocument* doc = frame->GetActiveDocument();
        CTextEditView* view = frame->GetActiveTextView();
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
            .arg(doc != nullptr ? doc->GetPathName() : QString())
            .arg(frame->GetTabbedDocuments().size())
            .arg(doc != nullptr && doc->IsModified())
            .arg(doc != nullptr && doc->IsHexMode())
            .arg(view != nullptr ? view->Calls().SelectionEnd() : -1)
            .arg(frame->TakeCommandSnapshot().previewShown)
            .arg(CurrentProject() != nullptr);
    }

    // Back to the scene after a command changed it: documents closed unsaved, the scene entered again.
    void Restore(Scene scene, const QString& signature)
    {
        if (Signature() == signature)
            return;
        for (CDocument* doc : frame->GetTabbedDocuments())
            doc->SetModified(false);
        frame->Documents().CloseAllDocuments();
        SetCurrentProject(nullptr);
        Enter(scene);
    }

    // The main menu's command items, with the debug item, in menu order.
    std::vector<QAction*> MainMenuItems()
    {
        std::vector<QAction*> items;
        const std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
            for (QAction* action : menu->actions()) {
                const int id = action->data().toInt();
                if (action->menu() != nullptr)
                    walk(action->menu());
                else if (!action->isSeparator() && !CommandRanges::RecentFiles.Contains(id))
                    items.push_back(action);
            }
        };
        for (QAction* top : frame->menuBar()->actions()) {
            if (top->menu() != nullptr)
                walk(top->menu());
        }
        return items;
    }

    // Every place a popup opens: on the main window's toolbars, tabs and documents, and on each panel's
    // page (the panel is shown first, since panels share a group's tabs).
    std::vector<PopupSource> PopupSources()
    {
        std::vector<PopupSource> sources;
        const auto within = [this, &sources](QWidget* root, int panel) {
            const auto show = [this, panel] {
                if (panel != 0)
                    frame->Panels().ShowPanel(panel);
            };
            for (QToolButton* button : root->findChildren<QToolButton*>()) {
                if (!button->isVisible() || button->menu() == nullptr)
                    continue;
                const QAction* action = button->defaultAction();
                sources.push_back({panel, QStringLiteral("drop-down %1").arg(action != nullptr ? action->data().toInt() : 0),
                                   [show, button = QPointer<QToolButton>(button)] {
                                       show();
                                       // A drop-down that notifies its owner, or one that lists its own menu.
                                       if (button != nullptr && !button->property("qdDropDownId").isNull())
                                           PressDropDownArrow(button);
                                       else if (button != nullptr)
                                           button->showMenu();
                                   }});
            }
            for (QTabBar* tabs : root->findChildren<QTabBar*>()) {
                if (tabs->isVisible() && tabs->count() > 0)
                    sources.push_back({panel, QStringLiteral("tabs"), [show, tabs = QPointer<QTabBar>(tabs)] {
                                           show();
                                           if (tabs != nullptr && tabs->count() > 0)
                                               RightClick(tabs, tabs->tabRect(0).center());
                                       }});
            }
            for (auto* area : root->findChildren<QAbstractScrollArea*>()) {
                if (!area->isVisible())
                    continue;
                sources.push_back({panel, QString::fromLatin1(area->metaObject()->className()),
                                   [show, area = QPointer<QAbstractScrollArea>(area)] {
                                       show();
                                       if (area == nullptr)
                                           return;
                                       QPoint at = area->viewport()->rect().center();
                                       auto* view = qobject_cast<QAbstractItemView*>(area.data());
                                       if (view != nullptr && view->model() != nullptr) {
                                           const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
                                           if (first.isValid()) {
                                               view->setCurrentIndex(first);
                                               at = view->visualRect(first).center();
                                           }
                                       }
                                       RightClick(area->viewport(), at);
                                   }});
            }
        };
        for (int id = kFirstPanelId; id < kLastPanelId; ++id) {
            if (!IsPanelId(id))
                continue;
            frame->Panels().ShowPanel(id);
            CMyDocker* docker = frame->Panels().GetMadeDocker(id);
            if (docker != nullptr && docker->GetContainer() != nullptr)
                within(&docker->GetContainer()->GetViewPage(), id);
        }
        within(&frame->TabGroups(), 0);
        for (int bar = 0; bar < MainToolBars::BarCount; ++bar) {
            CMyToolBar* toolbar = frame->ToolBars().GetToolBar(bar);
            if (toolbar == nullptr || !toolbar->isVisible())
                continue;
            within(toolbar, 0);
            sources.push_back({0, QStringLiteral("toolbar"), [toolbar = QPointer<CMyToolBar>(toolbar)] {
                                   if (toolbar != nullptr)
                                       RightClick(toolbar, QPoint(2, 2));
                               }});
        }
        return sources;
    }

    // The popup's items, or nothing when it did not open.
    static std::vector<PopupItem> Capture(const PopupSource& source)
    {
        std::vector<PopupItem> items;
        WithPopups(source.open, [&items](QMenu* menu) {
            CollectItems(menu, QString(), items);
            menu->close();
            return true;
        });
        return items;
    }

    TestSupport::MessageCapture messages{Platform::IdNo};

private:
    std::unique_ptr<ServiceScope<IMainFrame>> m_asFrame;
};

TEST_F(MenuStateWalk, EveryItemIsEnabledAsItsStateSaysAndRunsWithoutACrash)
{
    std::map<int, const char*> mainExpected;
    for (const Exception& row : kMainMenu) {
        for (int id : row.ids)
            mainExpected[id] = row.scenes;
    }
    std::vector<std::pair<QString, QStringList>> started;
    const ProcessStarter previousStarter = SetProcessStarter([&started](const QString& program, const QStringList& arguments, const QString&) {
        started.emplace_back(program, arguments);
        return true;
    });
    const CShellContextMenu::Prompt previousPrompt = CShellContextMenu::SetPrompt([](const QString&, const QString&, QString&) { return false; });
    for (int scene = 0; scene < kSceneCount; ++scene) {
        const Scene s = static_cast<Scene>(scene);
        const char* const name = kSceneNames[scene];
        SetUp();
        Enter(s);
        if (HasFatalFailure())
            break;
        const std::vector<QAction*> items = MainMenuItems();
        for (QAction* item : items) {
            const int id = item->data().toInt();
            const auto found = mainExpected.find(id);
            const std::optional<bool> expected = found == mainExpected.end() ? true : EnabledIn(found->second, s);
            EXPECT_EQ(item->isEnabled(), expected.value_or(item->isEnabled()))
                << "with " << name << ": " << id << " " << Clean(item->text()).toStdString();
        }
        const std::vector<PopupSource> sources = PopupSources();
        std::vector<std::pair<const PopupSource*, QString>> popupItems;
        const DialogCloser closer;
        for (const PopupSource& source : sources) {
            for (const auto& [path, id, enabled] : Capture(source)) {
                bool expected = true;
                for (const PopupException& row : kPopups) {
                    if (row.panel == source.panel && path == QString::fromUtf8(row.item))
                        expected = EnabledIn(row.scenes, s).value_or(enabled);
                }
                EXPECT_EQ(enabled, expected) << "with " << name << ": panel " << source.panel << " "
                                             << source.name.toStdString() << ": " << path.toStdString();
                // A main-menu command has run from the main menu already.
                const bool onMainMenu = std::any_of(items.begin(), items.end(), [id = id](const QAction* item) {
                    return item->data().toInt() == id;
                });
                if (enabled && !onMainMenu && !kPopupItemsNotRun.contains(path.section(u'/', -1)))
                    popupItems.emplace_back(&source, path);
            }
        }

        // Each enabled item runs in the scene; a command that changed the scene is followed by a fresh one.
        const QString signature = Signature();
        for (QAction* item : items) {
            const int id = item->data().toInt();
            Restore(s, signature);
            frame->UpdateCommandStates();
            if (item->isEnabled() && !kNotRun.contains(id))
                item->trigger();
        }
        for (const auto& [source, path] : popupItems) {
            Restore(s, signature);
            WithPopups(source->open, Choose(path.split(u'/')));
        }
        Restore(s, signature);
    }
    CShellContextMenu::SetPrompt(previousPrompt);
    SetProcessStarter(previousStarter);
}

} // namespace MenuStateWalkTable
