#pragma once

#include "core/Fonts.h"
#include "core/LogContent.h"
#include "widgets/RichLog.h"

#include <QApplication>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace wtd::bench {

// Shows `log` at the main window's log size and font, without a scroll bar, and lets it lay out.
inline void showAsTheWindowsLog(RichLog &log)
{
    log.resize(785, 89);
    log.setFont(layoutFont(kLogFontFamily.toString(), kLogFontPixels));
    log.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log.show();
    QApplication::processEvents();
}

// Runs `fn` `warmup` times, then `runs` timed times, and returns the median in microseconds.
// WTD_BENCH_RUNS, when set, replaces `runs` (and caps `warmup`): a few runs are enough under
// callgrind, which counts instructions rather than time.
template<typename Fn>
double medianMicros(Fn &&fn, int runs = 2000, int warmup = 200)
{
    if (const char *env = std::getenv("WTD_BENCH_RUNS"); env && std::atoi(env) > 0) {
        runs = std::atoi(env);
        warmup = std::min(warmup, runs);
    }
    for (int i = 0; i < warmup; ++i)
        fn(i);
    std::vector<double> t;
    t.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        fn(i);
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    return t[t.size() / 2];
}

// Fixed notation with a point whatever the C library's locale (printf's %f follows LC_NUMERIC).
inline std::string fixed(double v, int decimals)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

inline void report(const char *name, double micros, double goalMicros)
{
    std::printf("%-40s median %9s us   goal <= %s us   %s\n", name, fixed(micros, 2).c_str(),
                fixed(goalMicros, 0).c_str(), micros <= goalMicros ? "met" : "MISSED");
}

} // namespace wtd::bench
