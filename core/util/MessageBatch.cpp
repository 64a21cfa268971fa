// Gathers the error boxes of a run of work (loading every language file, say) into one box.
#include "core/util/MessageBatch.h"

#include "core/ids/MessageKinds.h"
#include "core/util/Log.h"

namespace {

thread_local MessageBatch* activeBatch = nullptr;
// A box with more lines than this names the rest only by their number.
constexpr qsizetype kMaxListedErrors = 20;

} // namespace

MessageBatch::MessageBatch() : m_outer(activeBatch)
{
    activeBatch = this;
}

MessageBatch::~MessageBatch()
{
    activeBatch = m_outer;
    if (m_outer != nullptr) {
        for (const QString& error : m_errors) {
            if (!m_outer->m_errors.contains(error))
                m_outer->m_errors.append(error);
        }
        return;
    }
    if (m_errors.size() == 1) {
        ShowMessageText(MessageError, m_errors.front());
    } else if (m_errors.size() > 1) {
        QString text = QStringLiteral("%1 problems (also written to log.txt):\n\n").arg(m_errors.size());
        text += m_errors.mid(0, kMaxListedErrors).join(u'\n');
        if (m_errors.size() > kMaxListedErrors)
            text += QStringLiteral("\n... and %1 more").arg(m_errors.size() - kMaxListedErrors);
        ShowMessageText(MessageError, text);
    }
}

bool MessageBatch::Holding()
{
    return activeBatch != nullptr;
}

bool MessageBatch::Hold(int kind, const QString& text)
{
    if (activeBatch == nullptr || kind != MessageError)
        return false;
    LogW(2, "%ls", qUtf16Printable(text));
    if (!activeBatch->m_errors.contains(text))
        activeBatch->m_errors.append(text);
    return true;
}
