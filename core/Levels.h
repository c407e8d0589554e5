#pragma once

namespace wtd {

// The seven level values of the main window. All start at zero; UpdateValues defines them.
struct LevelValues
{
    double ElecPower = 0;          // W
    double SpeakerSensitivity = 0; // dB SPL at 1 W and 1 m
    double SpeakerDistance = 0;    // m
    double PowerGainDb = 0;        // dB, 10 log10(power)
    double DistanceLossDb = 0;     // dB, 20 log10(distance)
    double SplAt1m = 0;            // dB SPL
    double SplAtDistance = 0;      // dB SPL
};

// Takes the three inputs into `v` and, when the power is positive, recomputes the four derived
// values; at zero power they keep what the last positive power gave them. Returns whether the power
// is positive.
bool computeLevels(LevelValues &v, double power, double sensitivity, double distance);

} // namespace wtd
