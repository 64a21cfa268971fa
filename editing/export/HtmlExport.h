// Export As HTML File, Copy As HTML Format, and the hex dumps of Copy As Text and Copy As Plain Hex Bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <functional>

class CTextEditView;
class QWidget;
namespace Platform {
class HexControl;
}

// One Scintilla style as the HTML needs it; colours are 0xBBGGRR.
struct HtmlExportStyle {
    QByteArray font;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 fore = 0;
    quint32 back = 0xFFFFFF;
    bool eolFilled = false;
};

// A range of a text view as Scintilla styled it: each byte followed by its style byte.
struct StyledTextRange {
    static constexpr int kDefaultStyle = 32;
    QByteArray styled;
    std::array<HtmlExportStyle, 256> styles{};
    std::array<bool, 256> used{};
    int tabWidth = 8;
    int codePage = 65001;
};

// The HTML of the styled text: one CSS class per style met, the text in spans. With the header, the
// clipboard's offset header comes first and the fragment is marked. Lines end with CR LF.
QByteArray BuildStyledHtml(const StyledTextRange& text, bool header);

// Hex dumps of the bytes from start for length bytes, rows of width bytes; offsets count from start.
enum class HexDumpForm { Text = 0, Html = 1, Bytes = 2 };
using HexByteReader = std::function<QByteArray(quint64 offset, quint64 length)>;
QString BuildHexDump(HexDumpForm form, const QString& path, quint64 start, quint64 length, int width,
                     const HexByteReader& read);

class CHtmlExport {
public:
    explicit CHtmlExport(QWidget* owner);

    // The selection, or the whole text when it is empty, when start and end are both 0; an end of -1 is
    // the text's end.
    void PrepareStyledText(CTextEditView& view, std::intptr_t start, std::intptr_t end);
    QByteArray BuildHtml(bool header) const { return BuildStyledHtml(m_text, header); }
    const StyledTextRange& Styled() const { return m_text; }

    // Asks for the file, then writes the text view's HTML, or the hex view's dump when hex is given.
    void ExportToFile(CTextEditView* view, const QString& documentPath, Platform::HexControl* hex);
    // Writes the prepared text's HTML; false after telling the user.
    bool WriteHtmlFile(const QString& fileName);
    // The selection or the whole text as HTML and as plain text.
    void CopyToClipboard(CTextEditView& view);
    void CopyHexToClipboard(Platform::HexControl& hex, HexDumpForm form);
    // The HTML dump of the hex selection, or of the whole file when nothing is selected, in UTF-16.
    bool ExportHexToFile(Platform::HexControl& hex, const QString& fileName, const QString& path);

    // Hex copies of more bytes than this ask first (each byte takes about 20 characters of text).
    static quint64 CopyConfirmBytes;

private:
    QWidget* m_owner;
    StyledTextRange m_text;
};
