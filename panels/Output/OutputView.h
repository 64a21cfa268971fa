// The Output panel's read-only view: appended text coloured by log level, never edited by typing.
#pragma once

#include "core/textview/SimpleEditView.h"

#include <QByteArray>
#include <functional>
#include <vector>

class ScintillaLoader;

class COutputView : public CSimpleEditView {
    Q_OBJECT
public:
    // The style of a log level's text: 40 plus the level (4 is bare text, such as a tool's output).
    static constexpr int kLevelStyleBase = 40;

    // A run of text in one style.
    struct Piece {
        QByteArray utf8;
        int style;
    };

    explicit COutputView(QWidget* parent = nullptr);

    void ApplyEditorOptions() override;
    void ShowContextMenu(const QPoint& globalPos) override;

    // Appends the pieces at the end in one insertion and styles only them; the caret and the scroll stay.
    // Past 125,000 lines the oldest are dropped, down to 100,000.
    void AppendPieces(const std::vector<Piece>& pieces);
    // False while a flood's text waits for its roomier document: appends would grow the buffer here.
    bool AcceptsMore();
    // Drops the oldest lines until at most keep lines are left; the kept text keeps its styles.
    void DropOldestLines(sptr_t keep);
    void AppendStyled(const QString& text, int style);
    // Empties the view (its own text only).
    void ClearAll();
    // The theme's default style, the theme, then the view's own settings again; old text keeps its colours.
    void Restyle();
    // An extra context-menu entry (stopping the running tools): its text, whether it is enabled, its action.
    struct ExtraAction {
        QString text;
        std::function<bool()> enabled;
        std::function<void()> run;
    };
    void SetExtraAction(ExtraAction action) { m_extra = std::move(action); }

private:
    // Asks a worker for a document with room for the kept lines; the text moves into it when it is ready.
    void PrepareRoom();
    void MoveIntoRoom(ScintillaLoader& loader);

    ExtraAction m_extra;
    bool m_roomPending = false;
};
