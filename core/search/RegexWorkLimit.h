// A bound on the work of the regular-expression searches made while it lives, on this thread. A road that
// answers one message in one go (a played macro step, the debug replay) can neither show progress nor be
// cancelled, so its search gives up (RegexMatcher::Match::gaveUp) rather than hold the window; the Find
// commands search in slices with a Cancel and set none.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

class RegexWorkLimit {
public:
    explicit RegexWorkLimit(std::int64_t steps) : m_outer(t_left), m_given(std::min(steps, t_left)) { t_left = m_given; }
    ~RegexWorkLimit() { t_left = m_outer == kUnlimited ? kUnlimited : m_outer - (m_given - std::max<std::int64_t>(t_left, 0)); }
    RegexWorkLimit(const RegexWorkLimit&) = delete;
    RegexWorkLimit& operator=(const RegexWorkLimit&) = delete;

    // Takes steps from the innermost limit; false once it is spent.
    static bool Take(std::int64_t steps) { return t_left == kUnlimited || (t_left -= steps) >= 0; }
    // The steps left (the largest number without a limit), 0 once spent.
    static std::int64_t Left() { return std::max<std::int64_t>(t_left, 0); }
    static bool Spent() { return t_left < 0; }

private:
    static constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();
    static inline thread_local std::int64_t t_left = kUnlimited;
    std::int64_t m_outer;
    std::int64_t m_given;
};
