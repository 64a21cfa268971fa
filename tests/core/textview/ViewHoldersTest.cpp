// Whatever keeps a view, a document or a panel beyond one call sees its end: a member of such a pointer type
// is a guarded pointer, a watcher the document detaches, or has a reason written here why it cannot outlive
// what it points at.
#include "tests/support/ClassTree.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace HolderScan {

// A class of these learns from the document that it is closing.
const QStringList kWatcherRoots = {QStringLiteral("IDocumentWatcher")};

// The text of a class body at its own level: nested bodies (functions, inner classes) become a ';'.
QString OwnLevel(const QString& code, qsizetype open)
{
    // The index given must be that of the body's opening brace, which takes the depth to 1. For "{
    // int a; void f() { g(); } int b; }" the result is " int a; void f() ; int b; ". If the
    // closing brace is absent, the text up to the end of the code is used.
    QString level;
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth == 0)
                break;
            // The ';' ends the statement whose body was left out; without it a function's head
            // would run into the member after it. A brace initializer is cut the same way, so
            // "view{}" becomes "view;" and is still seen as a member.
            if (depth == 1)
                level += u';';
        } else if (depth == 1) {
            level += c;
        }
    }
    return level;
}

struct Holder {
    QString owner;  // the class or struct with the member
    QString member;
    QString type;   // the type the member points at
};

// The data members of the code's classes that point at (or refer to) one of the types without a guard.
std::vector<Holder> HoldersIn(const QString& code, const QSet<QString>& types)
{
    // Longer names go first in the pattern, so that a type whose name begins with another's is
    // tried whole before the shorter one.
    QStringList names = types.values();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Matches one whole statement: the first group is the type, the second the member's name. A
    // '*' or '&' must follow the type, so QPointer<CTextEditView> does not match, while
    // "std::vector<CDocument*> m_docs" gives CDocument and m_docs. The name has to end the
    // statement, apart from an initializer.
    const QRegularExpression member(
        QStringLiteral(R"(^(?:mutable\s+)?(?:const\s+)?(?:[\w:]+<\s*)?(?:const\s+)?(?:\w+::)?(%1)\s*(?:const\s*)?[*&]\s*>?\s*)"
                       R"((?:const\s+)?(\w+)\s*(?:=[^;]*|\{[^;]*\})?$)")
            .arg(names.join(u'|')));
    // Access labels and Q_OBJECT do not end in a ';', so they stick to the statement after them.
    // "private: CTextEditView* m_view" has to lose its label before the pattern, which is anchored
    // at the start, can match.
    static const QRegularExpression labels(QStringLiteral(R"(\b(?:public|protected|private|signals|Q_SIGNALS|Q_OBJECT)\b\s*:?)"));
    std::vector<Holder> holders;
    QRegularExpressionMatchIterator heads = ClassHead().globalMatch(code);
    while (heads.hasNext()) {
        const QRegularExpressionMatch head = heads.next();
        // The match of a class head has to end with the opening brace, hence the minus one. The
        // search goes on right after that brace, so an inner class is met as a head of its own.
        // That is why OwnLevel can leave its body out, and why "Scene::view" is reported under
        // Scene and not under D.
        for (QString statement : OwnLevel(code, head.capturedEnd() - 1).split(u';')) {
            statement = statement.replace(labels, QString()).simplified();
            // Functions are not members that keep anything.
            if (statement.section(u'=', 0, 0).contains(u'('))
                continue;
            const QRegularExpressionMatch found = member.match(statement);
            // The parenthesis check above looks only at what stands before the first '='. In
            // "CDocument& operator=(const CDocument&) = delete" that is "CDocument& operator",
            // which passes and then reads like a member named operator.
            if (found.hasMatch() && found.captured(2) != QLatin1String("operator"))
                holders.push_back({head.captured(1), found.captured(2), found.captured(1)});
        }
    }
    return holders;
}

TEST(ViewHolders, TheScanFindsTheMembersThatPointAtAClosingObject)
{
    // Two types are enough here. The cases cover each form the scan must report, and below them
    // the forms it must pass over: guarded pointers, functions, locals, longer type names and
    // assignment operators.
    const QSet<QString> types = {QStringLiteral("CTextEditView"), QStringLiteral("CDocument")};
    const struct {
        const char* code;
        const char* found; // "Owner::member", or empty
    } cases[] = {
        {"class A : public QDialog {\n  Q_OBJECT\npublic:\n  void f();\nprivate:\n  CTextEditView* m_view;\n};", "A::m_view"},
        {"struct Row { CDocument* doc = nullptr; int line = 0; };", "Row::doc"},
        {"class B { std::vector<CDocument*> m_docs; };", "B::m_docs"},
        {"class C { const CTextEditView& m_view; };", "C::m_view"},
        {"class D { struct Scene { CTextEditView* view{}; }; Scene m_drawn; };", "Scene::view"},
        {"class E { QPointer<CTextEditView> m_view; };", ""},
        {"class F { CTextEditView* View() const; void Go(CDocument* doc); };", ""},
        {"class G { void f() { CTextEditView* view = Active(); view->Go(); } };", ""},
        {"class H { CTextEditViewState* m_state; };", ""},
        {"class I { CDocument& operator=(const CDocument&) = delete; };", ""},
    };
    for (const auto& c : cases) {
        const std::vector<Holder> holders = HoldersIn(QString::fromLatin1(c.code), types);
        const QString found = holders.empty() ? QString() : holders.front().owner + QStringLiteral("::") + holders.front().member;
        EXPECT_EQ(found, QString::fromLatin1(c.found)) << c.code;
        // Only the first holder is compared by name, so this catches a second one reported for the
        // same code.
        EXPECT_LE(holders.size(), 1U) << c.code;
    }
}

TEST(ViewHolders, NoMemberKeepsAViewDocumentOrPanelWithoutSeeingItsEnd)
{
    // Raw members that cannot outlive what they point at, each with the reason.
    const struct {
        const char* file;
        const char* member;
        // Written for the reader: the test compares the file and the member but cannot check that
        // the reason is true. Whoever adds a row has to make sure of it.
        const char* reason;
    } allowed[] = {
        {"controls/SymbolPopup.h", "CSymbolPopup::m_view", "the popup is a child widget of the view and goes with it"},
        {"controls/TablePopup.h", "CTablePopup::m_view", "the popup is a child widget of the view and goes with it"},
        {"controls/WebColorPopup.h", "CWebColorPopup::m_view", "the popup is a child widget of the view and goes with it"},
        {"controls/docking/Docker.h", "CDockClient::m_docker", "a member of the docker"},
        {"FtpExplorer/ui/FtpFavorites.h", "CFtpFavorites::m_docker", "a child object of the docker"},
        {"core/document/DocumentList.h", "DocumentList::m_documents", "the registry's own index, kept by the registry that owns the documents"},
        {"core/textview/BookmarkUndo.h", "Rewrite::m_view", "a scope object of one call"},
        {"core/textview/ModificationRelay.h", "ModificationRelay::m_view", "a member of the view it relays for"},
        {"core/textview/ModificationRelay.h", "QuietModifications::m_view", "a scope object of one call"},
        {"core/textview/ScintillaCalls.h", "ScintillaCalls::m_view", "a member of the view it calls"},
        {"core/textview/ScintillaCalls.h", "ScintillaCalls::m_plain", "a member of the editor it calls"},
        {"core/types/LineShift.h", "LineShift::view", "a report handed on in one call"},
        {"editing/bookmarks/BookmarkListModel.h", "Place::doc", "a value returned for one call"},
        {"editing/bookmarks/BookmarkListModel.h", "Place::view", "a value returned for one call"},
        {"editing/find/OpenFilesSearch.h", "Entry::doc", "compared, and reached only while the entry's guarded view of it lives"},
        {"editing/find/ReplacementText.h", "ReplacementText::m_view", "a scope object of one call"},
        {"editing/find/TextFinder.h", "CTextFinder::m_view", "owned by its view (SetFinder) or a local of one call"},
        {"editing/find/TextFindReplaceDlg.h", "CTextFindReplaceDlg::m_findEditor", "the dialog's own child"},
        {"editing/find/TextFindReplaceDlg.h", "CTextFindReplaceDlg::m_replaceEditor", "the dialog's own child"},
        {"editing/locator/Locator.h", "Scene::view", "only compared with the next scene, never reached"},
        {"editing/tools/BlockCommands.cpp", "UndoStep::m_view", "a scope object of one call"},
        {"editing/tools/BlockCommands.cpp", "KeptSelection::m_view", "a scope object of one call"},
        {"editing/tools/TextBlockEdit.cpp", "Turns::m_view", "a scope object of one call"},
        {"editing/typing/AutoCompHelper.h", "CAutoCompHelper::m_view", "per-view state, dropped when the view is destroyed"},
        {"editing/typing/SmartIndent.h", "CSmartIndent::m_view", "per-view state, dropped when the view is destroyed"},
        {"frame/documents/DocumentManager.h", "DocumentManager::m_snippetDoc", "the registry that owns the documents"},
        {"frame/documents/DocumentManager.h", "DocumentManager::m_keptMissing", "the registry that owns the documents"},
        {"frame/navigation/NavigationHistory.h", "NavigationRecord::doc", "dropped by the history when the document closes"},
        {"frame/preview/MyWebView.h", "CMyWebView::m_doc", "the pane is owned by the document's split page, which closes with it"},
        {"panels/FileList/FileListModel.h", "Entry::doc", "the rows are made again at the document-closed notice"},
        {"panels/SearchEverything/SearchEverythingRows.h", "SearchRow::document",
         "only looked up among the open documents (ActivateDocument), never reached"},
        {"panels/SearchEverything/SearchEverythingRows.h", "SearchOpenDocument::document", "a source of the rows, one call"},
        {"panels/TextClip/TextClipEditDlg.h", "CTextClipEditDlg::m_editor", "the dialog's own child"},
    };
    const std::vector<ScannedSource> sources = ProgramCode();
    // A scan that found few or no sources would report nothing unguarded and pass, so the number
    // of files is checked first.
    ASSERT_GT(sources.size(), 500U);
    const auto bases = BasesOf(sources);
    // The roots are widened to the classes that derive from them, so a new kind of view or panel
    // falls under the rule without being listed here.
    const QSet<QString> closing = DerivedFrom(ClosingRoots(), bases);
    const QSet<QString> watchers = DerivedFrom(kWatcherRoots, bases);
    // The enumeration reaches the kinds the rule speaks of.
    for (const char* kind : {"CTextEditView", "CHexEditView", "CFindResultView", "CFunctionListDocker", "CSplitView"})
        EXPECT_TRUE(closing.contains(QString::fromLatin1(kind))) << kind;

    QStringList unguarded;
    // The rows of the table that matched a member, kept so that the loop at the end can tell which
    // ones no longer match.
    QSet<QString> seen;
    for (const ScannedSource& source : sources) {
        for (const Holder& holder : HoldersIn(source.code, closing)) {
            const QString name = holder.owner + QStringLiteral("::") + holder.member;
            // A document's watcher is detached, and clears its pointer, before the document goes.
            if (holder.type == QLatin1String("CDocument") && watchers.contains(holder.owner))
                continue;
            // Being a watcher excuses pointers to a document and no others, so a watcher that
            // holds a view still has to be listed. File and member must both match: Entry::doc
            // occurs in two headers for different reasons, and a third Entry elsewhere would not
            // be covered by either row.
            const bool isAllowed = std::any_of(std::begin(allowed), std::end(allowed), [&](const auto& a) {
                return source.path == QLatin1String(a.file) && name == QLatin1String(a.member);
            });
            if (isAllowed)
                seen.insert(source.path + u' ' + name);
            else
                unguarded << source.path + QStringLiteral(": ") + name;
        }
    }
    EXPECT_TRUE(unguarded.isEmpty()) << "kept without seeing its end (use QPointer, HeldTextView or HeldDocument):\n"
                                     << unguarded.join(u'\n').toStdString();
    // A reason for a member that is gone or renamed would let the next one in unseen.
    for (const auto& a : allowed)
        EXPECT_TRUE(seen.contains(QLatin1String(a.file) + u' ' + QLatin1String(a.member))) << a.file << " " << a.member;
}

} // namespace HolderScan
