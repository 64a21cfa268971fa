// Status-bar texts and the window title.
#include "frame/statusbar/StatusTexts.h"

#include "core/document/Document.h"
#include "core/encoding/CharsetTable.h"
#include "core/encoding/LineEnding.h"
#include "core/language/LexerInfo.h"
#include "core/textview/TextEditView.h"

#include <Qsci/qsciscintillabase.h>

namespace {

// Turns the state of the active document and its text view into status-bar texts and the window
// title. TakeStatusSnapshot reads the live objects into a plain StatusSnapshot; ComputeStatusTexts
// and the per-part functions then work from that snapshot, with CharsetText also looking in the
// shared charset table. In their results nullopt leaves a part as it is while an empty QString
// clears it, so the two must not be swapped.
constexpr qsizetype kTitlePathLength = 228;

} // namespace

std::optional<QString> FileTypeText(const StatusSnapshot& s)
{
    if (!s.hasDocument)
        return std::nullopt;
    if (s.hexMode)
        return QStringLiteral("Hex Edit Mode");
    return s.languageDescription.isEmpty() ? QStringLiteral("Text File") : s.languageDescription;
}

std::optional<QString> LineEndingText(const StatusSnapshot& s)
{
    if (!s.hasDocument)
        return std::nullopt;
    // Empty, not nullopt: hex mode blanks the part, so it does not keep the line ending of the
    // text shown before.
    if (s.hexMode)
        return QString();
    switch (s.eolMode) {
    case EolCr:
        return QStringLiteral("MAC (CR)");
    case EolLf:
        return QStringLiteral("UNIX (LF)");
    default:
        return QStringLiteral("WIN (CRLF)");
    }
}

std::optional<QString> CharsetText(const StatusSnapshot& s)
{
    if (!s.hasDocument)
        return std::nullopt;
    if (s.hexMode)
        return QString();
    const CharsetTable& table = CharsetTable::Instance();
    const int row = table.IndexFromName(s.charsetName.toLocal8Bit().constData());
    // The row is tested while still signed; a negative one turned into unsigned would become a
    // huge index.
    if (row < 0)
        return std::nullopt;  // an unknown set leaves the previous text
    return table.GetDisplayName(static_cast<unsigned>(row));
}

QString OvertypeText(bool overtype)
{
    return overtype ? QStringLiteral("OVR") : QStringLiteral("INS");
}

StatusTexts ComputeStatusTexts(const StatusSnapshot& s)
{
    StatusTexts texts;
    // All six entries stay nullopt, so applying this result changes nothing. The test comes before
    // the preview one, so hex mode wins when both flags are set.
    if (s.hasDocument && s.hexMode)
        return texts;
    if (s.hasDocument && s.previewShown) {
        for (int part : {StatusFileType, StatusPosition, StatusOvertype, StatusLineEnding, StatusCharset})
            texts[static_cast<std::size_t>(part)] = QString();
        return texts;
    }
    if (s.hasDocument && s.hasTextView) {
        texts[StatusPosition] = QStringLiteral("Ln: %1    Col: %2    Pos: %3    Selected: %4 %5")
                                    .arg(s.line + 1)
                                    .arg(s.column + 1)
                                    .arg(s.position)
                                    .arg(s.selectedLines)
                                    .arg(s.selectedLines == 1 ? QStringLiteral("Line") : QStringLiteral("Lines"));
        texts[StatusOvertype] = OvertypeText(s.overtype);
    }
    texts[StatusFileType] = FileTypeText(s);
    texts[StatusLineEnding] = LineEndingText(s);
    texts[StatusCharset] = CharsetText(s);
    return texts;
}

QString FrameTitle(const CDocument* activeDocument)
{
    if (activeDocument == nullptr)
        return QStringLiteral("Quilldex");
    // Only the shown title is cut, so the suffix stays whole: a title of 300 characters keeps its
    // first 228.
    return activeDocument->ShownTitle().left(kTitlePathLength) + QStringLiteral(" - Quilldex");
}

StatusSnapshot TakeStatusSnapshot(CDocument* doc, CTextEditView* view, bool previewShown)
{
    StatusSnapshot s;
    if (doc == nullptr)
        return s;
    s.hasDocument = true;
    s.hexMode = doc->IsHexMode();
    s.previewShown = previewShown;
    // Without a lexer the description stays empty, which FileTypeText shows as a plain text file.
    if (const LexerInfo* lexer = doc->CachedLexer())
        s.languageDescription = lexer->description;
    s.eolMode = doc->GetEolMode();
    s.charsetName = doc->GetEncoding();
    if (view != nullptr && !s.hexMode) {
        s.hasTextView = true;
        // The file's line, column and offset: a document broken for reading shows line feeds it does not hold.
        const sptr_t caret = view->GetCaret();
        s.line = view->FileLineOf(view->LineFromPosition(caret));
        s.column = view->FileColumnOf(caret);
        s.position = view->FileOffsetOf(caret);
        s.selectedLines = view->GetSelectedLineCount();
        s.overtype = view->Calls().Overtype();
    }
    return s;
}
