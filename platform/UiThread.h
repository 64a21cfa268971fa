// The one way to reach the UI thread: ask whether this is it, post a call to it, or call on it and wait.
//
// Rules for worker code: a worker gets data (a byte snapshot of the range it searches, a private
// document, the file itself), never a view. It posts its results in batches, one post per slice, and
// never holds a view; a blocking call into a view costs about a thousand direct calls. Nothing a worker
// does waits for the UI thread only to log or report progress: post those.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform {

// True on the thread of the application object; false when there is none.
bool IsUiThread();

// Queues the call to run on the UI thread, later even when called there. Dropped when there is no
// application object (nothing would ever run it).
void PostToUi(std::function<void()> call);

// Runs the call at once on the UI thread, or posts it from any other thread without waiting for it.
void RunOnUiOrPost(std::function<void()> call);

namespace Detail {
// Runs the call as a blocking queued call on the UI thread; the caller is not the UI thread.
void RunQueuedOnUiAndWait(const std::function<void()>& call);
} // namespace Detail

// Runs the call on the UI thread and returns its result: directly when already there (or when there is
// no application object), otherwise as a blocking queued call. The UI thread must not be blocked
// waiting for the caller.
template <typename Call>
auto CallOnUi(Call&& call) -> std::invoke_result_t<Call&>
{
    using Result = std::invoke_result_t<Call&>;
    if (IsUiThread())
        return call();
    if constexpr (std::is_void_v<Result>) {
        Detail::RunQueuedOnUiAndWait([&call] { call(); });
    } else {
        std::optional<Result> result;
        Detail::RunQueuedOnUiAndWait([&call, &result] { result.emplace(call()); });
        return std::move(*result);
    }
}

// Calls call(target) on the UI thread as CallOnUi does, checking there that the target still exists:
// a target deleted meanwhile is skipped, and the result is a default one. The pointer must have been
// taken while the target lived.
template <typename Target, typename Call>
auto CallOnUi(const QPointer<Target>& target, Call&& call) -> std::invoke_result_t<Call&, Target&>
{
    using Result = std::invoke_result_t<Call&, Target&>;
    return CallOnUi([&target, &call]() -> Result {
        Target* live = target.data();
        if constexpr (std::is_void_v<Result>) {
            if (live != nullptr)
                call(*live);
        } else {
            return live != nullptr ? call(*live) : Result{};
        }
    });
}

} // namespace Platform
