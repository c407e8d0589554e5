#include "core/Speakers.h"

#include <cmath>

namespace wtd {

double speakersGainDb(double speakers)
{
    return std::log10(speakers) * 10;
}

double sensitivityAt1W(double sensitivity2v83, double ohms)
{
    return sensitivity2v83 - std::log10(kRatedVolts * kRatedVolts / ohms) * 10;
}

double powerForLevel(double target, double sensitivity, double distance, double speakers,
                     double headroom)
{
    // The distance's loss and the speakers' gain as computeLevels and the forward rows take them,
    // so that the power found gives back the target there.
    const double loss = std::log10(distance) * 20;
    return std::pow(10.0, (target - sensitivity + loss - speakersGainDb(speakers) + headroom) / 10);
}

double averagePower(double peakPower, double headroom)
{
    return peakPower / std::pow(10.0, headroom / 10);
}

} // namespace wtd
