#pragma once

#include <optional>

namespace wtd {

// What a positive power gives: the gain, the loss over the distance and the two levels.
struct SoundLevels
{
    double PowerGainDb = 0;    // dB, 10 log10(power)
    double DistanceLossDb = 0; // dB, 20 log10(distance)
    double SplAt1m = 0;        // dB SPL
    double SplAtDistance = 0;  // dB SPL

    friend bool operator==(const SoundLevels &, const SoundLevels &) = default;
};

// The three inputs and everything they give. At zero power there is no sound level, so `sound`
// is empty: nothing derived is ever left over from an earlier power.
struct LevelValues
{
    double ElecPower = 0;          // W
    double SpeakerSensitivity = 0; // dB SPL at 1 W and 1 m
    double SpeakerDistance = 0;    // m
    std::optional<SoundLevels> sound;

    friend bool operator==(const LevelValues &, const LevelValues &) = default;
};

// Every value the window, the log, the screen reader and the command line show for these inputs.
LevelValues computeLevels(double power, double sensitivity, double distance);

// computeLevels's terms: the gain of a positive power, 10 log10 P, and the loss over a
// distance, 20 log10 D, in dB.
double powerGainDb(double watts);
double distanceLossDb(double metres);

// The RMS voltage that `watts` gives across `ohms`.
double rmsVoltage(double watts, double ohms);
// The loads the log and the printed figures give the voltage for, in order.
inline constexpr int kLoadOhms[] = {2, 4, 8, 16};

} // namespace wtd
