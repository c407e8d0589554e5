#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace wtd::bench {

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

inline void report(const char *name, double micros, double goalMicros)
{
    std::printf("%-40s median %9.2f us   goal <= %.0f us   %s\n", name, micros, goalMicros,
                micros <= goalMicros ? "met" : "MISSED");
}

} // namespace wtd::bench
