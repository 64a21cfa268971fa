// The code library's snippet store as the document road saves into it.
#pragma once

#include <QByteArray>
#include <QString>

// One row of the code library: its id, its title and the snippet's text (UTF-8).
struct SnippetRow {
    int id = 0;
    QString title;
    QByteArray text;
};

class ISnippetStore {
public:
    virtual ~ISnippetStore() = default;
    // Replaces the text of the snippet row (type 1) with the id; true only when exactly that one row
    // changed. On failure error says why.
    virtual bool UpdateSnippetText(int id, const QByteArray& text, QString& error) = 0;
};
