#pragma once

#include <chrono>
#include <optional>

namespace wtd {

// Paces what a held control announces. A reader speaks each announcement whole or cuts it off
// with the next one, so a button repeating ten times a second would have it say ten beginnings a
// second, none of them to the end. While held, a change is said at once when nothing was said for
// kInterval, and otherwise kept; the latest kept change is said when the interval has passed, or
// when the hold ends. Not held, every change is said at once.
class AnnouncementPacer
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval {1500};

    // A change at `now`: whether to say it now.
    bool changed(Clock::time_point now);
    // When a kept change is to be said: the time to call due() at; none when nothing is kept.
    std::optional<Clock::time_point> dueAt() const;
    // At or after dueAt(): whether to say the kept change now.
    bool due(Clock::time_point now);

    bool isHeld() const { return m_held; }
    void hold();
    // Ends the hold: whether a kept change is to be said now (the value the control settled on).
    bool release(Clock::time_point now);

private:
    void said(Clock::time_point now);

    bool m_held = false;
    bool m_kept = false;
    std::optional<Clock::time_point> m_lastSaid;
};

} // namespace wtd
