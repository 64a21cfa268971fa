// Steps of the program's own in the undo history, kept by token.
#include "core/textview/UndoSteps.h"

#include "core/document/Document.h"
#include "core/textview/TextEditView.h"

#include <deque>

namespace UndoSteps {

namespace {

struct Step {
    int token = 0;
    sptr_t document = 0;  // the Scintilla document the step belongs to
    Action action;
};

// The newest steps; an Undo that reaches past the oldest leaves that state as it is.
constexpr std::size_t kKeptSteps = 4096;
// Tokens of this program's steps carry this bit, so a token another source added is not taken for one.
constexpr int kTokenBit = 0x40000000;

std::deque<Step>& Steps()
{
    static std::deque<Step> steps;
    return steps;
}

int NextToken()
{
    static int next = 0;
    next = (next + 1) & (kTokenBit - 1);
    return next | kTokenBit;
}

} // namespace

void Add(CTextEditView& view, Action action)
{
    const ScintillaCalls calls = view.Calls();
    const bool wasSaved = !calls.Modify();
    std::deque<Step>& steps = Steps();
    if (steps.size() >= kKeptSteps)
        steps.pop_front();
    Step step{NextToken(), calls.DocPointer(), std::move(action)};
    view.SendEditor(QsciScintillaBase::SCI_ADDUNDOACTION, static_cast<uptr_t>(step.token), 0);
    steps.push_back(std::move(step));
    // A step that leaves the save point before any change of the text does is told by nobody: the view does.
    if (wasSaved && calls.Modify())
        emit view.SCN_SAVEPOINTLEFT();
}

void OnStep(CTextEditView& view, const SCNotification& scn)
{
    const bool undone = (scn.modificationType & QsciScintillaBase::SC_PERFORMED_UNDO) != 0;
    const bool redone = (scn.modificationType & QsciScintillaBase::SC_PERFORMED_REDO) != 0;
    if ((scn.modificationType & QsciScintillaBase::SC_MOD_CONTAINER) == 0 || (!undone && !redone))
        return;
    // Scintilla hands a step's token over in the position field.
    const int token = scn.token != 0 ? scn.token : static_cast<int>(scn.position);
    if ((token & kTokenBit) == 0)
        return;
    // Each view of the document hears the step; the state is the document's, kept by its first view.
    const bool firstView = view.GetDocument() == nullptr || view.GetDocument()->GetTextView(0) == &view;
    if (!firstView)
        return;
    const sptr_t document = view.Calls().DocPointer();
    for (const Step& step : Steps()) {
        if (step.token == token && step.document == document) {
            // A copy: the action may add steps of its own.
            const Action action = step.action;
            action(view, undone);
            return;
        }
    }
}

} // namespace UndoSteps
