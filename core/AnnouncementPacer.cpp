#include "core/AnnouncementPacer.h"

namespace wtd {

void AnnouncementPacer::said(Clock::time_point now)
{
    m_kept = false;
    m_lastSaid = now;
}

bool AnnouncementPacer::changed(Clock::time_point now)
{
    if (!m_held || !m_lastSaid || now - *m_lastSaid >= kInterval) {
        said(now);
        return true;
    }
    m_kept = true;
    return false;
}

std::optional<AnnouncementPacer::Clock::time_point> AnnouncementPacer::dueAt() const
{
    if (!m_kept || !m_lastSaid)
        return std::nullopt;
    return *m_lastSaid + kInterval;
}

bool AnnouncementPacer::due(Clock::time_point now)
{
    const std::optional<Clock::time_point> at = dueAt();
    if (!at || now < *at)
        return false;
    said(now);
    return true;
}

void AnnouncementPacer::hold()
{
    m_held = true;
}

bool AnnouncementPacer::release(Clock::time_point now)
{
    m_held = false;
    if (!m_kept)
        return false;
    said(now);
    return true;
}

} // namespace wtd
