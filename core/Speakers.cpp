#include "core/Speakers.h"

#include "core/Levels.h"
#include "core/Tables.h"

#include <cmath>

namespace wtd {

static_assert(rowsInOrder(kPlacements, &PlacementRow::placement),
              "one row per Placement, in its order");

double speakersGainDb(double speakers)
{
    return std::log10(speakers) * 10;
}

double sensitivityAt1W(double sensitivity2v83, double ohms)
{
    return sensitivity2v83 - std::log10(kRatedVolts * kRatedVolts / ohms) * 10;
}

double powerForLevel(double target, double sensitivity, double distance, double speakers,
                     double headroom, double boundaryGain)
{
    // The distance's loss and the speakers' gain as computeLevels and the forward rows take them,
    // so that the power found gives back the target there.
    const double loss = distanceLossDb(distance);
    return std::pow(
        10.0,
        (target - sensitivity - boundaryGain + loss - speakersGainDb(speakers) + headroom) / 10);
}

double headroomFactor(double headroom)
{
    return std::pow(10.0, headroom / 10);
}

double averagePower(double peakPower, double headroom)
{
    return peakPower / headroomFactor(headroom);
}

} // namespace wtd
