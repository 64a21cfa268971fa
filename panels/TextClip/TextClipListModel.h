// The rows of the Text Clips list: a language's clips, by shortcut, filtered by a text. Rows hold the
// language's name and the shortcuts, looked up in the language map whenever they are used.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class LexerInfo;

class TextClipListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnShortcut, ColumnText, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Shows the language's clips; nothing happens when it is shown already.
    void SelectGroup(const QString& language);
    const QString& Group() const { return m_language; }
    // The language shown, or null when none is (or it is gone).
    LexerInfo* GroupLexer() const;
    void SetFilter(const QString& filter);
    // Rebuilds the rows: every clip whose shortcut or escaped text holds the filter, ignoring case.
    void Refresh();
    // The row's shortcut; empty for a row that is not there.
    QString ShortcutAt(int row) const;
    // The row's clip text, escaped; empty when the clip is gone.
    QString ClipTextAt(int row) const;

private:
    QString m_language;
    QString m_filter;
    QStringList m_shortcuts;
};
