#pragma once

#include <QStringView>

#include <array>
#include <cstddef>

namespace wtd {

// The arithmetic the command line adds to the window's (core/Levels): several speakers, their
// placement, the sensitivity rated at 2.83 V, and the reverse question, the power a level needs.
// Every level is in dB SPL, every power in watts, distances in metres.

// What N identical speakers at the same distance add to one, summed as incoherent sources:
// 10 log10 N.
double speakersGainDb(double speakers);

// Where the speakers stand: each boundary near them (floor, wall, corner) reflects what would
// have gone behind it, +3 dB each. Free space is what a sensitivity is measured in.
enum class Placement { Free, Half, Quarter, Eighth, NPlacements };
inline constexpr std::size_t kPlacementCount = std::size_t(Placement::NPlacements);

struct PlacementRow
{
    Placement placement;
    QStringView name;  // the value of --placement
    double gainDb;     // the boundary gain
    QStringView words; // what it means, in --help and the printed lines
};

// clang-format off
inline constexpr std::array<PlacementRow, kPlacementCount> kPlacements {{
    {Placement::Free, u"free", 0, u"free space"},
    {Placement::Half, u"half", 3, u"on a floor or against a wall"},
    {Placement::Quarter, u"quarter", 6, u"where a wall meets the floor"},
    {Placement::Eighth, u"eighth", 9, u"in a corner"},
}};
// clang-format on

// The voltage that some datasheets rate the sensitivity at: 2.83 V is 1 W into 8 ohms.
inline constexpr double kRatedVolts = 2.83;

// The sensitivity at 1 W and 1 m of a speaker rated `sensitivity2v83` dB SPL at 2.83 V and 1 m
// with the nominal impedance `ohms`: 2.83 V across it is 2.83^2 / ohms watts, so
// S(1 W) = S(2.83 V) - 10 log10(2.83^2 / ohms).
double sensitivityAt1W(double sensitivity2v83, double ohms);

// The power each of `speakers` speakers needs so that all of them together, with the boundary
// gain `boundaryGain`, give `target` at `distance`, with `headroom` dB above it kept for the
// peaks: P = 10^((target - sensitivity - B + 20 log10 distance - 10 log10 speakers + headroom)
// / 10).
double powerForLevel(double target, double sensitivity, double distance, double speakers,
                     double headroom, double boundaryGain = 0);

// The ratio of peak to average power for `headroom` dB: 10^(headroom / 10).
double headroomFactor(double headroom);

// The average power under peaks of `peakPower` with `headroom` dB between them:
// P / 10^(headroom / 10).
double averagePower(double peakPower, double headroom);

} // namespace wtd
