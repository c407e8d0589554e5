#pragma once

namespace wtd {

// Off (the default), the widgets keep what they painted, laid out or shaped between paints, and
// the window groups its meter writes (each cache and its key: docs/ARCHITECTURE.md). On, every
// paint starts from nothing and every meter write repaints at once: the reference each cache's
// pixels are compared with. Process-wide, read at each paint and write; for tests and benchmarks.
inline bool &paintFromScratchSwitch()
{
    static bool on = false;
    return on;
}
inline bool paintFromScratch()
{
    return paintFromScratchSwitch();
}
inline void setPaintFromScratch(bool on)
{
    paintFromScratchSwitch() = on;
}

// Sets the switch for its lifetime, then puts back what was set before.
class PaintFromScratch
{
public:
    explicit PaintFromScratch(bool on = true)
        : m_was(paintFromScratch())
    {
        setPaintFromScratch(on);
    }
    ~PaintFromScratch() { setPaintFromScratch(m_was); }
    PaintFromScratch(const PaintFromScratch &) = delete;
    PaintFromScratch &operator=(const PaintFromScratch &) = delete;

private:
    bool m_was;
};

} // namespace wtd
