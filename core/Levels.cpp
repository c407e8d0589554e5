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
    s.PowerGainDb = powerGainDb(power);
    s.DistanceLossDb = distanceLossDb(distance);
    s.SplAt1m = sensitivity + s.PowerGainDb;
    s.SplAtDistance = sensitivity + s.PowerGainDb - s.DistanceLossDb;
    v.sound = s;
    return v;
}

double powerGainDb(double watts)
{
    return std::log10(watts) * 10;
}

double distanceLossDb(double metres)
{
    return std::log10(metres) * 20;
}

double rmsVoltage(double watts, double ohms)
{
    return std::sqrt(watts * ohms);
}

} // namespace wtd
