#include "core/Levels.h"

#include <cmath>

namespace wtd {

LevelValues computeLevels(double power, double sensitivity, double distance)
{
    LevelValues v;
    v.ElecPower = power;
    v.SpeakerSensitivity = sensitivity;
    v.SpeakerDistance = distance;
    if (!(power > 0))
        return v;
    SoundLevels s;
    s.PowerGainDb = std::log10(power) * 10;
    s.DistanceLossDb = std::log10(distance) * 20;
    s.SplAt1m = sensitivity + s.PowerGainDb;
    s.SplAtDistance = sensitivity + s.PowerGainDb - s.DistanceLossDb;
    v.sound = s;
    return v;
}

double rmsVoltage(double watts, double ohms)
{
    return std::sqrt(watts * ohms);
}

} // namespace wtd
