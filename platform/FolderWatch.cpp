// A folder watch over inotify, named by the folder's bytes.
#include "platform/FolderWatch.h"

#include "platform/FileNameBytes.h"

#include <QSocketNotifier>

#include <array>
#include <sys/inotify.h>
#include <unistd.h>

namespace Platform {

namespace {
// Turns inotify events for a single folder into a Changed signal. The constructor opens the
// inotify descriptor and a socket notifier calls ReadEvents from the event loop, so the signal
// needs a running one. Watch replaces the current watch through Forget, and the watch number and
// folder name are set and cleared together. IN_ONLYDIR makes adding the watch fail for a path that
// is not a folder.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB |
                                   IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;
} // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent)
{
    // Non-blocking is required: ReadEvents reads until nothing is left, and its last read would
    // otherwise hang the thread.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0) {
        m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::ReadEvents);
    }
}

FolderWatch::~FolderWatch()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void FolderWatch::Forget()
{
    if (m_watch >= 0 && m_inotify >= 0)
        ::inotify_rm_watch(m_inotify, m_watch);
    m_watch = -1;
    m_folder.clear();
}

bool FolderWatch::Watch(const QString& folder)
{
    // The watch number is tested too, because a folder that was removed and made again needs a new
    // watch.
    if (folder == m_folder && m_watch >= 0)
        return true;
    Forget();
    if (folder.isEmpty() || m_inotify < 0)
        return false;
    m_watch = ::inotify_add_watch(m_inotify, FileNameToBytes(folder).constData(), kFolderEvents);
    if (m_watch < 0)
        return false;
    m_folder = folder;
    return true;
}

void FolderWatch::ReadEvents()
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    // A burst of events is gathered into one signal, emitted after the queue is drained, so a slot
    // that calls Watch cannot change the watch number in the middle of the loop.
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Events of a watch given up before they were read are not this folder's.
            if (event->wd == m_watch) {
                changed = true;
                // A folder removed or moved away is watched no more: the system ends the watch.
                if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) != 0)
                    Forget();
            }
            // Records vary in size: the header is followed by a padded name of len bytes.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (changed)
        emit Changed();
}

} // namespace Platform
