// The key-capture edit of the Keyboard page: a key pressed with modifiers shows as its shortcut text;
// nothing can be typed.
#pragma once

#include <QLineEdit>

class CMyHotKey : public QLineEdit {
    Q_OBJECT
public:
    explicit CMyHotKey(QWidget* parent = nullptr);

    // The hot-key word of the text; a key name the table lacks is reported and reads as key 0.
    quint16 GetHotKey() const;

    // The unshifted key of a symbol typed with Shift on a US layout ('!' gives '1'); others unchanged.
    static int UnshiftedKey(int qtKey);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
