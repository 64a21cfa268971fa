// Auto- and manual-reset events across threads.
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Platform::Event;

// Three threads that each wait once on the event and count themselves released.
std::vector<std::thread> StartWaiters(Event& event, std::atomic<int>& released)
{
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            event.Wait();
            ++released;
        });
    return waiters;
}

TEST(Event, AutoResetReleasesOneWaitPerSet)
{
    Event event(Event::Reset::Auto, true);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));

    std::atomic<int> released{0};
    std::vector<std::thread> waiters = StartWaiters(event, released);
    // Each Set releases exactly one waiter and is used up by it.
    for (int i = 1; i <= 3; ++i) {
        event.Set();
        while (released < i)
            std::this_thread::yield();
        EXPECT_EQ(released, i);
    }
    for (std::thread& t : waiters)
        t.join();
    EXPECT_FALSE(event.IsSet());
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    Event event(Event::Reset::Manual, false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters = StartWaiters(event, released);
    event.Set();
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(released, 3);
    EXPECT_TRUE(event.Wait(0));
    event.ResetEvent();
    EXPECT_FALSE(event.Wait(0));
}

} // namespace
