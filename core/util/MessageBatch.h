// Gathers the error boxes of a run of work (loading every language file, say) into one box.
#pragma once

#include <QString>
#include <QStringList>

// While alive, each error box shown on this thread is written to the log and kept instead of shown;
// the outermost batch shows the kept errors as one box when it ends. Questions are never held.
class MessageBatch {
public:
    MessageBatch();
    ~MessageBatch();
    MessageBatch(const MessageBatch&) = delete;
    MessageBatch& operator=(const MessageBatch&) = delete;

    // True when an active batch took the error; ShowMessage and its kin call it first.
    static bool Hold(int kind, const QString& text);
    // True while a batch on this thread holds error boxes (and writes each to the log).
    static bool Holding();

private:
    MessageBatch* m_outer;
    QStringList m_errors;
};
