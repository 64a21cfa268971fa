// The modal-wait listener.
#include "platform/ModalScope.h"

#include "platform/UiThread.h"

#include <utility>

namespace Platform {
namespace {

ModalWaitListener g_listener;  // used on the UI thread only

} // namespace

ModalWaitListener SetModalWaitListener(ModalWaitListener listener)
{
    std::swap(g_listener, listener);
    return listener;
}

ModalScope::ModalScope() : m_told(IsUiThread() && g_listener)
{
    if (m_told)
        g_listener(true);
}

ModalScope::~ModalScope()
{
    // A listener removed during the wait has nothing to end.
    if (m_told && g_listener)
        g_listener(false);
}

} // namespace Platform
