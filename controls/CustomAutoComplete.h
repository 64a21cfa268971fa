// The history enumerator behind a combo's auto-completion: most recent first, fed to a completer.
#pragma once

#include <QStringList>
#include <memory>

class QCompleter;
class QLineEdit;
class QStringListModel;

class CCustomAutoComplete {
public:
    CCustomAutoComplete() = default;
    explicit CCustomAutoComplete(const QStringList& items) : m_items(items) {}
    CCustomAutoComplete(const CCustomAutoComplete&) = delete;
    CCustomAutoComplete& operator=(const CCustomAutoComplete&) = delete;

    // Gives the edit a case-sensitive popup completer over the list. False when already bound.
    bool Bind(QLineEdit* edit);
    void Unbind();
    bool IsBound() const { return m_completer != nullptr; }
    QCompleter* GetCompleter() const { return m_completer; }

    // Moves an equal entry, or puts a new one, at the front; an empty text changes nothing.
    bool AddItem(const QString& text);
    int GetCount() const { return int(m_items.size()); }
    const QStringList& GetItems() const { return m_items; }

    // Enumeration: up to count entries from the position on (a count of 0 counts as 1).
    QStringList Next(int count);
    // Advances the position; past the end it starts again at the beginning.
    void Skip(int count);
    void Reset() { m_position = 0; }
    // A new enumerator with a copy of the list at the same position.
    std::unique_ptr<CCustomAutoComplete> Clone() const;
    int GetPosition() const { return m_position; }

private:
    void UpdateModel();

    QStringList m_items;
    int m_position = 0;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_model = nullptr;
};
