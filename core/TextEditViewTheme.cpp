// Text view styling: the default style, colour themes, fold markers, languages, tabs and folding.
#include "core/TextEditView.h"

#include "core/SettingsTextView.h"

#include "core/Document.h"

namespace {

// Controls a text view's fold markers, lexer, properties and folding by sending messages to
// Scintilla, which holds the resulting state. The fold methods read the levels the lexer assigned
// while styling, so the lexer and its properties have to be set, and the text styled, before
// folding gives a useful result. Recolourise restyles the whole text when such a setting has
// changed. The marker table pairs each fold marker with its symbol for the four values of the
// "foldStyle" setting.
struct FoldSymbols {
    int marker;
    int symbols[4];   // by "foldStyle" 0 to 3
};

// One row for each of Scintilla's seven fold markers. Styles 0 and 2 draw boxes, 1 and 3 circles;
// the corners are square in 0 and 3 and curved in 1 and 2.
constexpr FoldSymbols kFoldSymbols[] = {
    {QsciScintillaBase::SC_MARKNUM_FOLDER,
     {QsciScintillaBase::SC_MARK_BOXPLUS, QsciScintillaBase::SC_MARK_CIRCLEPLUS, QsciScintillaBase::SC_MARK_BOXPLUS,
      QsciScintillaBase::SC_MARK_CIRCLEPLUS}},
    {QsciScintillaBase::SC_MARKNUM_FOLDEROPEN,
     {QsciScintillaBase::SC_MARK_BOXMINUS, QsciScintillaBase::SC_MARK_CIRCLEMINUS, QsciScintillaBase::SC_MARK_BOXMINUS,
      QsciScintillaBase::SC_MARK_CIRCLEMINUS}},
    {QsciScintillaBase::SC_MARKNUM_FOLDEREND,
     {QsciScintillaBase::SC_MARK_BOXPLUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEPLUSCONNECTED,
      QsciScintillaBase::SC_MARK_BOXPLUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEPLUSCONNECTED}},
    {QsciScintillaBase::SC_MARKNUM_FOLDEROPENMID,
     {QsciScintillaBase::SC_MARK_BOXMINUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEMINUSCONNECTED,
      QsciScintillaBase::SC_MARK_BOXMINUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEMINUSCONNECTED}},
    {QsciScintillaBase::SC_MARKNUM_FOLDERSUB,
     {QsciScintillaBase::SC_MARK_VLINE, QsciScintillaBase::SC_MARK_VLINE, QsciScintillaBase::SC_MARK_VLINE,
      QsciScintillaBase::SC_MARK_VLINE}},
    {QsciScintillaBase::SC_MARKNUM_FOLDERMIDTAIL,
     {QsciScintillaBase::SC_MARK_TCORNER, QsciScintillaBase::SC_MARK_TCORNERCURVE,
      QsciScintillaBase::SC_MARK_TCORNERCURVE, QsciScintillaBase::SC_MARK_TCORNER}},
    {QsciScintillaBase::SC_MARKNUM_FOLDERTAIL,
     {QsciScintillaBase::SC_MARK_LCORNER, QsciScintillaBase::SC_MARK_LCORNERCURVE,
      QsciScintillaBase::SC_MARK_LCORNERCURVE, QsciScintillaBase::SC_MARK_LCORNER}},
};

} // namespace

void CTextEditView::ApplyFoldMarkerStyle(int fore, int back)
{
    // The setting indexes a row of four symbols, so it is forced into range: 7 is taken as 3, and
    // -1 as 0.
    const int style = std::clamp(ViewSettings().foldStyle, 0, 3);
    // The colours are handed on with back before fore, the reverse of this method's own parameter
    // order.
    for (const FoldSymbols& fold : kFoldSymbols)
        DefineMarker(fold.marker, fold.symbols[style], back, fore);
    SendEditor(SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
}

void CTextEditView::SetLexerId(int lexerId)
{
    SendEditor(SCI_SETLEXER, static_cast<uptr_t>(lexerId));
}

void CTextEditView::SetProperty(const QString& name, const QString& value)
{
    // The named arrays keep the UTF-8 bytes alive until the message returns; Scintilla gets bare
    // pointers to them.
    const QByteArray key = name.toUtf8();
    const QByteArray text = value.toUtf8();
    SendEditor(SCI_SETPROPERTY, reinterpret_cast<uptr_t>(key.constData()), text.constData());
}

QString CTextEditView::GetProperty(const QString& name)
{
    const QByteArray key = name.toUtf8();
    // Asked without a buffer, Scintilla returns the length without the closing zero. A value of
    // "1" gives 1, so the buffer takes 2 bytes and is cut back to 1 after the second call.
    const sptr_t length = SendEditor(SCI_GETPROPERTY, reinterpret_cast<uptr_t>(key.constData()), sptr_t{0});
    QByteArray value(length + 1, '\0');
    SendEditor(SCI_GETPROPERTY, reinterpret_cast<uptr_t>(key.constData()), value.data());
    value.truncate(length);
    return QString::fromUtf8(value);
}

void CTextEditView::FoldToLevel(int level)
{
    // Opening everything first means that each toggle below contracts its fold. Level 0 stops
    // here, with the whole text open.
    SendEditor(SCI_FOLDALL, SC_FOLDACTION_EXPAND);
    if (level == 0)
        return;
    const sptr_t lines = GetLineCount();
    for (sptr_t line = 0; line < lines; ++line) {
        const sptr_t foldLevel = SendEditor(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line));
        if ((foldLevel & SC_FOLDLEVELHEADERFLAG) == 0)
            continue;
        // Scintilla counts levels from SC_FOLDLEVELBASE, while the caller counts from 1. An
        // outermost header gives 0 + 1 = 1, and a header one level inside it gives 2.
        if (((foldLevel - SC_FOLDLEVELBASE) & SC_FOLDLEVELNUMBERMASK) + 1 != level)
            continue;
        SendEditor(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
        // Shows the fold's last line again, such as a closing brace, provided the toggle really
        // left the fold contracted.
        if (ShowLastFoldLine() && SendEditor(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) == 0) {
            const sptr_t last = SendEditor(SCI_GETLASTCHILD, static_cast<uptr_t>(line), -1);
            SendEditor(SCI_SHOWLINES, static_cast<uptr_t>(last), last);
        }
    }
}

void CTextEditView::ToggleCurrentFold()
{
    // On a line that starts no fold, the enclosing fold's header is toggled instead. Outside any
    // fold the parent is -1 and nothing happens.
    sptr_t line = GetCurrentLine();
    if ((SendEditor(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)) & SC_FOLDLEVELHEADERFLAG) == 0)
        line = SendEditor(SCI_GETFOLDPARENT, static_cast<uptr_t>(line));
    if (line >= 0)
        SendEditor(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
}

void CTextEditView::Recolourise()
{
    // Clearing drops the old styles and the fold state; the range 0 to -1 then styles the text
    // from start to end.
    SendEditor(SCI_CLEARDOCUMENTSTYLE);
    SendEditor(SCI_COLOURISE, 0, -1);
}
