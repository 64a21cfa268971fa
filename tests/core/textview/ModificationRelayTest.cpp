// A quiet view tells its listeners of each insertion and deletion as Scintilla tells a view that is not quiet.
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/ModificationRelay.h"
#include "tests/support/ViewOnDocument.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// What the change bar is told, with the document's length at that moment (a late report shows in it).
struct ChangeLog : NullChangeBar {
    std::vector<std::string> changes;
    // A notice with none of these bits is dropped. One that passes is logged with its other bits
    // masked off, so two runs may differ in those bits and still compare equal.
    void OnModified(CTextEditView* view, const SCNotification& scn) override
    {
        constexpr int kKinds = Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT | Sci::SC_MOD_BEFOREINSERT |
                               Sci::SC_MOD_BEFOREDELETE | Sci::SC_PERFORMED_USER | Sci::SC_PERFORMED_UNDO |
                               Sci::SC_PERFORMED_REDO | Sci::SC_LASTSTEPINUNDOREDO;
        if ((scn.modificationType & kKinds) == 0)
            return;
        // The length is read from the view during the call, which ties a notice to its moment:
        // typing one character into a two-byte text must give "doc 2" for the notice before the
        // insertion and "doc 3" for the one after it.
        changes.push_back(std::to_string(scn.modificationType & kKinds) + " at " + std::to_string(scn.position) +
                          " length " + std::to_string(scn.length) + " lines " + std::to_string(scn.linesAdded) +
                          " doc " + std::to_string(view->GetLength()));
    }
};

struct RelayCase {
    // Also becomes the suffix of the generated test's name, so it has to be unique and made of
    // characters GoogleTest accepts there.
    const char* name;
    std::function<void(CTextEditView&)> edit;
};

class ModificationRelayTest : public ViewOnDocument, public ::testing::WithParamInterface<RelayCase> {
protected:
    // Runs the case's edit on a freshly reset document and returns the log. Both runs share one
    // view, so whatever a run attaches has to be gone before the next starts.
    std::vector<std::string> Changes(bool quiet)
    {
        // Twenty bytes, with line ends at 7, at 13 and 14 (the CR LF pair) and at 19. The cases'
        // positions count on this layout.
        view.SendEditor(Sci::SCI_SETTEXT, 0, "one two\nthree\r\nfour\n");
        // Without this, an undo in a case could reach back into the setup.
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.SetSel(4, 4);
        ChangeLog log;
        // Another listener asks the view a question at every notice, the one before a change among them.
        const QMetaObject::Connection asking =
            QObject::connect(&view, &QsciScintillaBase::SCN_MODIFIED, &view,
                             [this](int position, int, const char*, int, int, int, int, int, int, int) {
                                 view.Calls().LineFromPosition(position);
                             });
        {
            ServiceScope<IChangeBar> scope(log);
            // Declared after the scope and so destroyed before it: the log is still the installed
            // change bar when the relay ends.
            std::optional<QuietModifications> relay;
            if (quiet)
                relay.emplace(view);
            GetParam().edit(view);
        }
        // The view outlives this call, so a connection left behind would ask twice in the second
        // run.
        QObject::disconnect(asking);
        // Checked once the relay is gone: a quiet run has to leave the view with the full event
        // mask, as a plain one does.
        EXPECT_EQ(view.SendEditor(Sci::SCI_GETMODEVENTMASK), Sci::SC_MODEVENTMASKALL);
        return log.changes;
    }
};

// The meaning of wParam depends on the message: a position for SCI_INSERTTEXT, a byte count for
// SCI_REPLACETARGET, unused for SCI_REPLACESEL.
void Send(CTextEditView& view, unsigned int message, uptr_t wParam, const char* text)
{
    view.SendEditor(message, wParam, text);
}

TEST_P(ModificationRelayTest, ReportsWhatScintillaReports)
{
    const std::vector<std::string> loud = Changes(false);
    // Two empty logs would be equal, so the plain run must have reported something for the
    // comparison to count.
    EXPECT_FALSE(loud.empty());
    EXPECT_EQ(Changes(true), loud);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ModificationRelayTest,
    ::testing::Values(
        RelayCase{"TypedCharacter", [](CTextEditView& v) { Send(v, Sci::SCI_REPLACESEL, 0, "x"); }},
        RelayCase{"TypedOverASelectionAcrossLines",
                  [](CTextEditView& v) {
                      // Selects "wo\nth", so the replacement deletes a line end as well as text.
                      v.SetSel(5, 10);
                      Send(v, Sci::SCI_REPLACESEL, 0, "y");
                  }},
        RelayCase{"NewLineAndIndentation",
                  [](CTextEditView& v) {
                      v.SendEditor(Sci::SCI_NEWLINE);
                      v.SendEditor(Sci::SCI_SETLINEINDENTATION, 1, 4);
                  }},
        RelayCase{"BackspaceJoiningLines",
                  [](CTextEditView& v) {
                      v.GotoPos(8);
                      v.SendEditor(Sci::SCI_DELETEBACK);
                  }},
        RelayCase{"LineEndInsideACrLfPair", [](CTextEditView& v) { Send(v, Sci::SCI_INSERTTEXT, 14, "\n"); }},
        RelayCase{"TargetReplacedByLines",
                  [](CTextEditView& v) {
                      // The target holds two line ends, and so does its replacement, in fewer
                      // bytes (5 for 14).
                      v.SendEditor(Sci::SCI_SETTARGETRANGE, 2, 16);
                      Send(v, Sci::SCI_REPLACETARGET, 5, "a\nb\nc");
                  }},
        RelayCase{"SeveralChangesInOneUndoAction",
                  [](CTextEditView& v) {
                      v.BeginUndoAction();
                      Send(v, Sci::SCI_INSERTTEXT, 0, "{\n");
                      v.SendEditor(Sci::SCI_DELETERANGE, 3, 4);
                      // The length is taken after the two earlier changes: 20 + 2 - 4 = 18, the
                      // end of the text at that point.
                      Send(v, Sci::SCI_INSERTTEXT, static_cast<uptr_t>(v.GetLength()), "}");
                      v.EndUndoAction();
                  }},
        RelayCase{"UndoAndRedoMarkTheirLastStep",
                  [](CTextEditView& v) {
                      v.BeginUndoAction();
                      Send(v, Sci::SCI_INSERTTEXT, 0, "a\n");
                      Send(v, Sci::SCI_INSERTTEXT, 5, "b");
                      v.EndUndoAction();
                      // Past the view's door, which would make even the plain run quiet.
                      static_cast<QsciScintillaBase&>(v).SendScintilla(Sci::SCI_UNDO);
                      static_cast<QsciScintillaBase&>(v).SendScintilla(Sci::SCI_REDO);
                      Send(v, Sci::SCI_REPLACESEL, 0, "c");
                  }}),
    [](const ::testing::TestParamInfo<RelayCase>& testCase) { return std::string(testCase.param.name); });

class ModificationRelayKeys : public ViewOnDocument {};

TEST_F(ModificationRelayKeys, TypedKeysReachTheListenersOnce)
{
    view.SendEditor(Sci::SCI_SETTEXT, 0, "ab");
    view.GotoPos(1);
    ChangeLog log;
    ServiceScope<IChangeBar> scope(log);
    // The first press carries only text, the second a real key code as well. sendEvent delivers at
    // once, so the log is complete when the loop ends.
    for (const auto& [key, text] : {std::pair{0, QStringLiteral("x")}, std::pair{static_cast<int>(Qt::Key_Return), QStringLiteral("\r")}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&view, &press);
    }
    const int insert = Sci::SC_MOD_INSERTTEXT | Sci::SC_PERFORMED_USER;
    const int before = Sci::SC_MOD_BEFOREINSERT | Sci::SC_PERFORMED_USER;
    // Each key gives one notice before and one after its change, and a doubled report would add
    // entries. Return counts its new line only in the second notice, where the text has grown from
    // 3 to 4 bytes.
    EXPECT_EQ(log.changes, (std::vector<std::string>{
                               std::to_string(before) + " at 1 length 1 lines 0 doc 2",
                               std::to_string(insert) + " at 1 length 1 lines 0 doc 3",
                               std::to_string(before) + " at 2 length 1 lines 0 doc 3",
                               std::to_string(insert) + " at 2 length 1 lines 1 doc 4",
                           }));
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMODEVENTMASK), Sci::SC_MODEVENTMASKALL);
}

TEST_F(ModificationRelayKeys, UndoAndRedoThroughTheViewAreReportedAsScintillaReportsThem)
{
    // The grouped edit is made before the log is installed, so only the undo and redo steps are
    // recorded. SCI_SETTEXT and the emptied undo buffer give both runs the same start.
    const auto run = [this](bool throughView) {
        view.SendEditor(Sci::SCI_SETTEXT, 0, "a\nb\n");
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.BeginUndoAction();
        view.SendEditor(Sci::SCI_INSERTTEXT, 0, "x\ny\n");
        // Removes "\nb" from "x\ny\na\nb\n", so the action holds an insertion and a deletion, both
        // touching line ends.
        view.SendEditor(Sci::SCI_DELETERANGE, 5, 2);
        view.EndUndoAction();
        ChangeLog log;
        ServiceScope<IChangeBar> scope(log);
        for (const unsigned int message : {Sci::SCI_UNDO, Sci::SCI_REDO, Sci::SCI_UNDO}) {
            // The two branches differ only in the route: through the view's own SendEditor, or
            // straight to the base class for the reference log.
            if (throughView)
                view.SendEditor(message);
            else
                static_cast<QsciScintillaBase&>(view).SendScintilla(message);
        }
        return log.changes;
    };
    const std::vector<std::string> plain = run(false);
    // Three messages, each replaying two steps, with a notice before and after each step: 3 * 2 *
    // 2 = 12.
    EXPECT_EQ(plain.size(), 12u);
    EXPECT_EQ(run(true), plain);
}

} // namespace
