// The history enumerator behind a combo's auto-completion.
#include "controls/CustomAutoComplete.h"

#include "controls/CompleterClickThrough.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QStringListModel>

// Keeps a list of texts, newest first, and offers it both to a line edit's completer and to
// callers stepping through it by m_position. Bind creates the completer and its model, AddItem
// refreshes that model while bound, and Unbind removes both, after which Bind works again.
bool CCustomAutoComplete::Bind(QLineEdit* edit)
{
    if (m_completer != nullptr || edit == nullptr)
        return false;
    m_model = new QStringListModel(m_items);
    m_completer = new QCompleter(m_model, edit);
    // The completer now owns the model, so deleting the completer frees both.
    m_model->setParent(m_completer);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(m_completer);
    PassClicksThroughCompleterList(*m_completer);
    return true;
}

void CCustomAutoComplete::Unbind()
{
    if (m_completer == nullptr)
        return;
    // Taking the completer off its edit may delete it already.
    QPointer<QCompleter> completer(m_completer);
    if (auto* edit = qobject_cast<QLineEdit*>(m_completer->parent()); edit != nullptr && edit->completer() == m_completer)
        edit->setCompleter(nullptr);
    // Null if the edit already deleted it, which makes this a no-op.
    delete completer.data();
    m_completer = nullptr;
    m_model = nullptr;
}

bool CCustomAutoComplete::AddItem(const QString& text)
{
    if (text.isEmpty())
        return true;
    m_items.removeAll(text);
    m_items.prepend(text);
    UpdateModel();
    return true;
}

void CCustomAutoComplete::UpdateModel()
{
    if (m_model != nullptr)
        m_model->setStringList(m_items);
}

QStringList CCustomAutoComplete::Next(int count)
{
    QStringList out;
    // A negative count also yields one entry; at the end the result is empty.
    for (int n = qMax(count, 1); n > 0 && m_position < m_items.size(); --n)
        out.append(m_items.at(m_position++));
    return out;
}

void CCustomAutoComplete::Skip(int count)
{
    m_position += count;
    // With 5 entries at position 3, Skip(2) stops at the end, while Skip(3) returns to 0.
    if (m_position > m_items.size() || m_position < 0)
        m_position = 0;
}

std::unique_ptr<CCustomAutoComplete> CCustomAutoComplete::Clone() const
{
    auto copy = std::make_unique<CCustomAutoComplete>(m_items);
    copy->m_position = m_position;
    return copy;
}
