// A list or tree with the keyboard focus keeps the keys it moves by: Home, End and the other moving keys
// are also the window's shortcuts for the text (Line Start, Line End, Document End...), which would take
// them from it and move the document's caret instead.
#pragma once

#include <QObject>

class ListKeysFirst : public QObject {
public:
    // Watches the whole application; lives as long as the parent.
    explicit ListKeysFirst(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
