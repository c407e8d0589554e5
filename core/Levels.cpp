#include "core/Levels.h"

#include <cmath>

namespace wtd {

bool computeLevels(LevelValues &v, double power, double sensitivity, double distance)
{
    v.ElecPower = power;
    v.SpeakerSensitivity = sensitivity;
    v.SpeakerDistance = distance;
    if (!(v.ElecPower > 0))
        return false;
    v.PowerGainDb = std::log10(v.ElecPower) * 10;
    v.DistanceLossDb = std::log10(v.SpeakerDistance) * 20;
    v.SplAt1m = v.SpeakerSensitivity + v.PowerGainDb;
    v.SplAtDistance = v.SpeakerSensitivity + v.PowerGainDb - v.DistanceLossDb;
    return true;
}

} // namespace wtd
