// The edit view object over the typed Scintilla layer.
#include "scripting/objectmodel/EditViewObject.h"

#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/textview/TextEditView.h"
#include "platform/EscapedBytes.h"
#include "scripting/objectmodel/ScriptFacade.h"

#include <QJSEngine>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {

const char* const kEditViewMaker =
    "(function(h) { return {"
    "  get lexer() { return h.lexer(); }, set lexer(v) {},"
    "  get text() { return h.text(); }, set text(v) { h.setText(String(v)); },"
    "  get selection() { return h.selection(); }, set selection(v) { h.setSelection(String(v)); },"
    "  get pos() { return h.pos(); }, set pos(v) { h.setPos(v); },"
    "  get anchor() { return h.anchor(); }, set anchor(v) { h.setAnchor(v); }"
    "}; })";

} // namespace

EditViewObject::EditViewObject(QJSEngine& engine, QObject* parent) : QObject(parent), m_engine(engine)
{
    m_facade = ScriptFacade::Make(engine, kEditViewMaker, this, QStringLiteral("EditView"));
}

void EditViewObject::Attach(CTextEditView* view)
{
    if (view != nullptr)
        m_view = view;
}

CTextEditView* EditViewObject::View()
{
    if (m_view == nullptr)
        m_engine.throwError(QJSValue::ReferenceError, QStringLiteral("The text view of this object has been closed"));
    return m_view;
}

// Scripts count the file's UTF-16 units: the line feeds added to a text shown broken for reading are not
// counted, and each is one unit.
CTextEditView* EditViewObject::Writable()
{
    CTextEditView* view = View();
    if (view == nullptr || !view->Calls().ReadOnly())
        return view;
    m_engine.throwError(QJSValue::TypeError, QStringLiteral("The document is read-only: its text cannot be changed"));
    return nullptr;
}

int EditViewObject::BytePosToCharPos(CTextEditView& view, long long byte)
{
    const auto position = static_cast<sptr_t>(byte);
    const sptr_t units = view.Calls().CountCodeUnits(0, position) - (position - view.FileOffsetOf(position));
    return static_cast<int>(std::min<sptr_t>(units, std::numeric_limits<int>::max()));
}

long long EditViewObject::CharPosToBytePos(CTextEditView& view, int units)
{
    const ScintillaCalls calls = view.Calls();
    if (units <= 0)
        return 0;
    const sptr_t length = calls.Length();
    // The added line feeds before the place, counted again until the place passes no more of them.
    sptr_t added = 0;
    for (;;) {
        if (units + added >= calls.CountCodeUnits(0, length))
            return length;
        const sptr_t position = calls.PositionRelativeCodeUnits(0, units + added);
        const sptr_t before = position - view.FileOffsetOf(position);
        if (before == added)
            return position;
        added = before;
    }
}

QString EditViewObject::lexer()
{
    CTextEditView* view = View();
    CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
    const LexerInfo* info = doc != nullptr ? doc->GetLexer(false) : nullptr;
    return info != nullptr ? info->GetName() : QString();
}

QString EditViewObject::text()
{
    CTextEditView* view = View();
    if (view == nullptr)
        return {};
    return BytesToEscapedText(view->FileText());
}

void EditViewObject::setText(const QString& text)
{
    if (CTextEditView* view = Writable())
        view->Calls().SetText(EscapedTextToBytes(text));
}

namespace {

// Several selections as a script reads them: the texts one after another in the order the selections were
// made; the lines of a rectangle from the top, each ending with a line end.
struct SelectionsRead {
    std::vector<QByteArray> texts; // by selection
    std::vector<std::size_t> order;
    QByteArray lineEnd;            // empty unless a rectangle

    explicit SelectionsRead(CTextEditView& view) : texts(view.SelectionFileTexts()), order(texts.size())
    {
        const ScintillaCalls calls = view.Calls();
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (!calls.SelectionIsRectangle())
            return;
        lineEnd = view.GetEolString().isEmpty() ? QByteArrayLiteral("\n") : view.GetEolString().toUtf8();
        std::vector<sptr_t> starts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            starts.push_back(calls.SelectionNStart(static_cast<sptr_t>(i)));
        std::stable_sort(order.begin(), order.end(), [&starts](std::size_t a, std::size_t b) { return starts[a] < starts[b]; });
    }

    QByteArray Joined() const
    {
        QByteArray joined;
        for (const std::size_t i : order)
            joined += texts[i] + lineEnd;
        return joined;
    }

    // What each selection takes when a script sets the text: the text it read gives each its own piece back;
    // over a rectangle, a text of as many lines as it has rows gives each row its line; any other text goes
    // into every selection whole, as typed text does.
    std::vector<QByteArray> Pieces(const QByteArray& text) const
    {
        if (text == Joined())
            return texts;
        if (!lineEnd.isEmpty()) {
            const std::vector<QByteArray> rows = Lines(text);
            if (rows.size() == order.size()) {
                std::vector<QByteArray> pieces(texts.size());
                for (std::size_t row = 0; row < rows.size(); ++row)
                    pieces[order[row]] = rows[row];
                return pieces;
            }
        }
        return std::vector<QByteArray>(texts.size(), text);
    }

    // The lines of a text split at CR LF, CR or LF; a line end at the very end starts no line of its own.
    static std::vector<QByteArray> Lines(const QByteArray& text)
    {
        std::vector<QByteArray> lines(1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '\r' && c != '\n') {
                lines.back().append(c);
                continue;
            }
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (i + 1 < text.size())
                lines.emplace_back();
        }
        return lines;
    }
};

} // namespace

QString EditViewObject::selection()
{
    CTextEditView* view = View();
    if (view == nullptr)
        return {};
    if (view->Calls().Selections() != 1)
        return BytesToEscapedText(SelectionsRead(*view).Joined());
    return BytesToEscapedText(view->FileTextRange(view->Calls().SelectionStart(), view->Calls().SelectionEnd()));
}

void EditViewObject::setSelection(const QString& text)
{
    CTextEditView* view = Writable();
    if (view == nullptr)
        return;
    const QByteArray bytes = EscapedTextToBytes(text);
    if (view->Calls().Selections() == 1)
        view->Calls().ReplaceSel(bytes);
    else
        view->ReplaceEachSelection(SelectionsRead(*view).Pieces(bytes), true);
}

int EditViewObject::pos()
{
    CTextEditView* view = View();
    return view != nullptr ? BytePosToCharPos(*view, view->Calls().CurrentPos()) : 0;
}

void EditViewObject::setPos(int pos)
{
    if (CTextEditView* view = View())
        view->Calls().SetCurrentPos(static_cast<sptr_t>(CharPosToBytePos(*view, pos)));
}

int EditViewObject::anchor()
{
    CTextEditView* view = View();
    return view != nullptr ? BytePosToCharPos(*view, view->Calls().Anchor()) : 0;
}

void EditViewObject::setAnchor(int anchor)
{
    if (CTextEditView* view = View())
        view->Calls().SetAnchor(static_cast<sptr_t>(CharPosToBytePos(*view, anchor)));
}
