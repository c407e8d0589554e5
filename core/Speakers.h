#pragma once

namespace wtd {

// The arithmetic the command line adds to the window's (core/Levels): several speakers, the
// sensitivity rated at 2.83 V, and the reverse question, the power a level needs. Every level is
// in dB SPL, every power in watts, distances in metres.

// What N identical speakers at the same distance add to one, summed as incoherent sources:
// 10 log10 N.
double speakersGainDb(double speakers);

// The voltage that some datasheets rate the sensitivity at: 2.83 V is 1 W into 8 ohms.
inline constexpr double kRatedVolts = 2.83;

// The sensitivity at 1 W and 1 m of a speaker rated `sensitivity2v83` dB SPL at 2.83 V and 1 m
// with the nominal impedance `ohms`: 2.83 V across it is 2.83^2 / ohms watts, so
// S(1 W) = S(2.83 V) - 10 log10(2.83^2 / ohms).
double sensitivityAt1W(double sensitivity2v83, double ohms);

// The power each of `speakers` speakers needs so that all of them together give `target` at
// `distance`, with `headroom` dB above it kept for the peaks:
// P = 10^((target - sensitivity + 20 log10 distance - 10 log10 speakers + headroom) / 10).
double powerForLevel(double target, double sensitivity, double distance, double speakers,
                     double headroom);

// The average power under peaks of `peakPower` with `headroom` dB between them:
// P / 10^(headroom / 10).
double averagePower(double peakPower, double headroom);

} // namespace wtd
