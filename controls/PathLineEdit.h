// A one-line field that holds a path: shown as it truly reads (stray bytes as "\xHH") and read back to
// the same bytes, as the folder combos do.
#pragma once

#include <QLineEdit>

class CPathLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CPathLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    void SetPath(const QString& path);
    // The path the text names (PathFromFieldText), the very bytes set while the text still shows them.
    QString Path() const;

private:
    QString m_pathSet;
};
