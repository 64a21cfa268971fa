// The hex control: rows of offset, byte cells and characters over a HexDocument, with a cursor,
// a selection, insert or overwrite typing in either pane, and 64-bit scrolling.
#pragma once

#include "platform/hexview/HexDocument.h"
#include "platform/hexview/HexRowFormat.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>

#include <array>
#include <functional>

namespace Platform {

// What every notification carries: the cursor, the selection [start, end) and the data length.
struct HexNotification {
    quint64 flag = 0;
    quint64 cursor = 0;
    quint64 selStart = 0;
    quint64 selEnd = 0;
    quint64 selLength = 0;
    quint64 dataLength = 0;
};

// Colour indexes, as the "HexEditor" style set numbers them.
enum HexColour {
    HexBackground = 0,
    HexSelectionBackground = 1,
    HexText = 2,
    HexOffsetText = 3,
    HexCharText = 4,
    HexSelectionText = 5,
    HexCursorColour = 6,
    HexColourCount = 7,
};

class HexControl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Style bits.
    static constexpr quint32 StyleDecimalOffsets = 0x1;
    static constexpr quint32 StyleByteFormatMask = 0xE0;
    static constexpr quint32 StyleLowerCase = 0x10000;
    // Notification codes that PostNotify accepts.
    static constexpr int NotifyCursorMoved = -1024;

    explicit HexControl(QWidget* parent = nullptr);

    bool OpenFile(const QString& path, bool readOnly);
    void Reset();
    // Unnamed data, as for a new document.
    void SetBytes(const QByteArray& bytes);
    // mayReplace as for HexDocument::Save: false stops the save with no error.
    bool SaveFile(const HexDocument::MayReplace& mayReplace = {});
    bool SaveFileAs(const QString& path, const HexDocument::MayReplace& mayReplace = {});
    // Saves through another writer: the content goes to write, then commit puts it in place; the content
    // counts as saved only when both succeed. A piece that cannot be read is the control's error, as
    // for SaveFile; readFailed tells it from a refused write or commit.
    bool SaveThrough(const std::function<bool(const char* data, qint64 size)>& write,
                     const std::function<bool()>& commit, bool& readFailed);
    QString GetCurrentFile() const { return m_doc.Path(); }
    bool IsReadOnly() const { return m_doc.IsReadOnly(); }
    bool GetModifiedStatus() const { return m_doc.IsModified(); }
    const HexDocument& Document() const { return m_doc; }

    quint64 GetFileLength() const { return m_doc.Length(); }
    QByteArray GetData(quint64 offset, quint64 length) const { return m_doc.Read(offset, length); }
    // Inserts in insert mode, else overwrites; the cursor ends after the written bytes.
    bool SetData(quint64 offset, const QByteArray& bytes);
    bool Erase(quint64 offset, quint64 length);
    // A value the caller keeps with the control.
    void SetUserData(quintptr value) { m_userData = value; }
    quintptr GetUserData() const { return m_userData; }

    quint64 GetCursorPos() const { return m_cursor; }
    void SetCursorPos(quint64 offset);
    void ScrollToOffset(quint64 offset);
    // The first row in view.
    quint64 TopRow() const { return m_topRow; }
    // Scrolls so that the cursor is in view.
    void ShowHexCursor();
    quint64 GetSelStart() const { return std::min(m_anchor, m_cursor); }
    quint64 GetSelEnd() const { return std::max(m_anchor, m_cursor); }
    quint64 GetSelLength() const { return GetSelEnd() - GetSelStart(); }
    void SetSelStart(quint64 offset);
    void SetSelEnd(quint64 offset);
    bool SetSel(quint64 start, quint64 length); // false when the start is outside the data
    void ClearSel();
    int GetCurrentEditPane() const { return m_pane; } // 0 hex cells, 1 characters
    void SetCurrentEditPane(int pane);
    bool GetInsertMode() const { return m_insert; }
    void SetInsertMode(bool insert);

    bool CanUndo() const { return m_doc.CanUndo(); }
    bool CanRedo() const { return m_doc.CanRedo(); }
    bool Undo();
    bool Redo();
    bool CBCut();
    bool CBCopy();
    bool CBPaste();
    HexError GetLastError() const { return m_error; }
    QString GetLastErrorText() const { return m_errorText; }

    void InitFind(const QByteArray& pattern, bool backward, bool matchCase);
    // Searches from `from` to the limit held in position; the match's first offset goes into position.
    // A failed search leaves position as it was. It runs on the find thread, so it sets no error of the
    // control: Document().LastError() tells a file cut short by another program (Truncated) from no match.
    bool FindFromPos(quint64& position, quint64 from, bool backward);
    // Called during a search with the offset reached; returning true cancels the search.
    void SetSearchProgress(HexDocument::Progress progress) { m_progress = std::move(progress); }

    void SetStyle(quint32 mask, quint32 value);
    quint32 GetStyle() const { return m_style; }
    void SetLogicalWidth(int bytesPerRow);
    int GetLogicalWidth() const { return m_width; }
    void SetColour(int index, const QColor& colour);
    QColor GetColour(int index) const;
    void SetFont(const QFont& font);
    void PostNotify(int code);

    HexNotification Notification(quint64 flag = 0) const;
    HexRowStyle RowStyle() const;

signals:
    void cursorMoved(const Platform::HexNotification& state);     // -1024
    void selectionChanged(const Platform::HexNotification& state); // -1025
    void dataChanged(const Platform::HexNotification& state);      // -1029
    void insertModeChanged(bool insert);                           // -1030
    void selecting(quint64 length);                                // -1031
    void valueHidden();                                            // -1032

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Hit {
        quint64 offset;
        int pane;
    };
    quint64 RowCount() const;
    quint64 MaxTopRow() const;
    int VisibleRows() const;
    int CharWidth() const;
    int CellsX() const;
    int CharsX() const;
    int ContentWidth() const;
    void UpdateScrollBars();
    void SetTopRow(quint64 row);
    void MoveCursor(quint64 offset, bool extend);
    void AfterEdit(quint64 cursor);
    bool TypeHexDigit(int digit);
    bool TypeChar(char c);
    bool EraseSelectionOr(quint64 offset, quint64 length);
    Hit HitTest(const QPoint& point) const;
    bool Failed();

    HexDocument m_doc;
    quint64 m_cursor = 0;
    quint64 m_anchor = 0;
    bool m_lowNibble = false;
    int m_pane = 0;
    bool m_insert = false;
    quint64 m_topRow = 0;
    int m_barValue = 0; // the vertical bar's value for m_topRow
    quint32 m_style = 0;
    int m_width = 16;
    std::array<QColor, HexColourCount> m_colours;
    quintptr m_userData = 0;
    QByteArray m_findPattern;
    bool m_findBackward = false;
    bool m_findMatchCase = true;
    HexDocument::Progress m_progress;
    HexError m_error = HexError::None;
    QString m_errorText;
};

} // namespace Platform
