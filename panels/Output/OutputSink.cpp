// The Output panel's queue between writers and the view.
#include "panels/Output/OutputSink.h"

#include "panels/Output/OutputView.h"
#include "platform/UiThread.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Queued text is appended in pieces of about this size...
constexpr qsizetype kSliceBytes = 64 << 10;
// ...until a flush has spent this long; the rest waits for the next turn of the event loop.
constexpr auto kFlushBudget = std::chrono::milliseconds(20);
// A worker waits while this much is queued; text held for a view yet to come keeps this much, the newest.
constexpr qsizetype kMaxQueuedBytes = 8 << 20;
// How often a flush looks again while the view waits for room.
constexpr int kRoomPollMs = 10;

} // namespace

struct OutputSink::State {
    std::mutex mutex;
    std::condition_variable drained;
    std::vector<COutputView::Piece> queued;
    qsizetype queuedBytes = 0;
    bool attached = false;
    bool holding = false;
    bool flushPosted = false;
    QPointer<COutputView> view; // UI thread only
};

namespace {

void FlushState(const std::shared_ptr<OutputSink::State>& state);

void PostFlush(const std::shared_ptr<OutputSink::State>& state)
{
    const std::weak_ptr<OutputSink::State> weak = state;
    Platform::PostToUi([weak] {
        if (const auto alive = weak.lock())
            FlushState(alive);
    });
}

} // namespace

OutputSink::OutputSink() : m_state(std::make_shared<State>()) {}

OutputSink::~OutputSink()
{
    Attach(nullptr);
}

OutputSink& OutputSink::Instance()
{
    static OutputSink sink;
    return sink;
}

void OutputSink::WriteLine(const QString& text, int style)
{
    if (text.isEmpty())
        return;
    QByteArray utf8 = text.toUtf8();
    std::unique_lock lock(m_state->mutex);
    if (!Platform::IsUiThread()) {
        while (m_state->attached && m_state->queuedBytes > kMaxQueuedBytes)
            m_state->drained.wait_for(lock, std::chrono::milliseconds(100));
    }
    if (!m_state->attached && !m_state->holding)
        return;
    m_state->queuedBytes += utf8.size();
    if (!m_state->queued.empty() && m_state->queued.back().style == style && m_state->queued.back().utf8.size() < kSliceBytes)
        m_state->queued.back().utf8 += utf8;
    else
        m_state->queued.push_back({std::move(utf8), style});
    if (!m_state->attached) {
        while (m_state->queuedBytes > kMaxQueuedBytes && m_state->queued.size() > 1) {
            m_state->queuedBytes -= m_state->queued.front().utf8.size();
            m_state->queued.erase(m_state->queued.begin());
        }
        return;
    }
    if (!m_state->flushPosted) {
        m_state->flushPosted = true;
        lock.unlock();
        PostFlush(m_state);
    }
}

void OutputSink::Attach(COutputView* view)
{
    bool takesHeld = false;
    {
        const std::lock_guard lock(m_state->mutex);
        takesHeld = view != nullptr && m_state->holding && !m_state->queued.empty();
        m_state->attached = view != nullptr;
        m_state->holding = false;
        if (!takesHeld) {
            m_state->queued.clear();
            m_state->queuedBytes = 0;
        }
        m_state->flushPosted = takesHeld;
    }
    m_state->view = view;
    m_state->drained.notify_all();
    if (takesHeld)
        PostFlush(m_state);
}

void OutputSink::Detach(const COutputView* view)
{
    if (m_state->view == view)
        Attach(nullptr);
}

void OutputSink::HoldUntilAttached()
{
    const std::lock_guard lock(m_state->mutex);
    if (!m_state->attached)
        m_state->holding = true;
}

namespace {

// Moves about one slice out of the queue; true while more waits.
bool TakeSlice(OutputSink::State& state, std::vector<COutputView::Piece>& slice)
{
    const std::lock_guard lock(state.mutex);
    qsizetype bytes = 0;
    std::size_t taken = 0;
    while (taken < state.queued.size() && bytes < kSliceBytes)
        bytes += state.queued[taken++].utf8.size();
    slice.assign(std::make_move_iterator(state.queued.begin()),
                 std::make_move_iterator(state.queued.begin() + static_cast<std::ptrdiff_t>(taken)));
    state.queued.erase(state.queued.begin(), state.queued.begin() + static_cast<std::ptrdiff_t>(taken));
    state.queuedBytes -= bytes;
    state.flushPosted = !state.queued.empty();
    return state.flushPosted;
}

void FlushState(const std::shared_ptr<OutputSink::State>& state)
{
    if (state->view && !state->view->AcceptsMore()) {
        const std::weak_ptr<OutputSink::State> weak = state;
        QTimer::singleShot(kRoomPollMs, [weak] {
            if (const auto alive = weak.lock())
                FlushState(alive);
        });
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<COutputView::Piece> slice;
    bool more = true;
    while (more) {
        more = TakeSlice(*state, slice);
        state->drained.notify_all();
        if (!slice.empty() && state->view)
            state->view->AppendPieces(slice);
        if (std::chrono::steady_clock::now() - started >= kFlushBudget || (state->view && !state->view->AcceptsMore()))
            break;
    }
    // What is left goes after the events that came in meanwhile (painting, input).
    if (more)
        PostFlush(state);
}

} // namespace

void OutputSink::Flush()
{
    FlushState(m_state);
}

qsizetype OutputSink::QueuedBytes() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->queuedBytes;
}
