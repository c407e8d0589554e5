#include "core/Inputs.h"

#include "core/Tables.h"

namespace wtd {

double distanceStepUp(double p)
{
    if (p < 0.1)
        return 0.1;
    if (p < 1)
        return p + 0.1;
    return p + 1;
}

double distanceStepDown(double p)
{
    if (p == 1)
        return 0.9;
    if (p < 1)
        return p - 0.1;
    return p - 1;
}

namespace {

double powerStepUp(double p)
{
    return p + 1;
}
double powerStepDown(double p)
{
    return p - 1;
}
double sensitivityStepUp(double p)
{
    return p + 0.1;
}
double sensitivityStepDown(double p)
{
    return p - 0.1;
}

// clang-format off
constexpr std::array<PowerRangeRow, kPowerRangeCount> kPowerRanges {{
    {PowerRange::W100, "rbElecPower100W", {46, 479}, u"100 W", 100, 1, 5, 10, 2},
    {PowerRange::W1000, "rbElecPower1000W", {46, 496}, u"1 kW", 1000, 10, 50, 50, 25},
}};
constexpr const PowerRangeRow &kStartRange = kPowerRanges[0];

constexpr std::array<InputColumn, kInputCount> kColumns {{
    {Input::Power, &LevelValues::ElecPower,
     "tbElecPower", "VrSpinner1", "lblElecPower", "Label4",
     {16, 16, 225, 26}, u"Power amplifier (PA)\r(Watts)",
     {16, 56, 87, 419}, {16, 475}, {103, 480, 138, 42}, u"100,0 W", clLime, kDarkGrey,
     0, kStartRange.maximum, kStartRange.step, 10, kStartRange.snapMargin, u"%g W", 15, clLime,
     powerStepUp, powerStepDown,
     u"Puissance", u"Watts (xx.x) :",
     u"Amplifier power",
     u"Amplifier power up and down", u"Raises or lowers the power by 1 W",
     u"Raise the power by 1 W", u"Lower the power by 1 W",
     u"Amplifier power; double-click to type a value",
     u"power", u"W", u"W", u"electrical power in watts", 0, 1'000'000},
    {Input::Sensitivity, &LevelValues::SpeakerSensitivity,
     "tbSpeakerSensitvity", "VrSpinner2", "lblSpeakerSensitvity", "Label5",
     {247, 16, 130, 26}, u"Speaker Sensitivity\r(dB SPL / 1 W / 1m)",
     {247, 56, 130, 419}, {247, 475}, {264, 475, 113, 47}, u"90,0 dB", clYellow, clBlack,
     80, 110, 1, 90, 10, u"%g dB", 24, clYellow,
     sensitivityStepUp, sensitivityStepDown,
     u"Sensibilit\u00e9", u"dB SPL (xx.x):",
     u"Speaker sensitivity",
     u"Speaker sensitivity up and down", u"Raises or lowers the sensitivity by 0.1 dB",
     u"Raise the sensitivity by 0.1 dB", u"Lower the sensitivity by 0.1 dB",
     u"Speaker sensitivity; double-click to type a value",
     u"sensitivity", u"DB", u"dB", u"speaker sensitivity in dB SPL at 1 W and 1 m", 40, 150},
    {Input::Distance, &LevelValues::SpeakerDistance,
     "tbDistance", "VrSpinner3", "lblDistance", "lblDistance_desc",
     {528, 16, 130, 26}, u"Speaker Distance (SD)\r(meters)",
     {528, 56, 130, 419}, {528, 475}, {544, 475, 114, 47}, u"2 m", clYellow, clBlack,
     0.01, 100, 5, 2, 1, u"%.0f m", 24, clYellow,
     distanceStepUp, distanceStepDown,
     u"Distance", u"M\u00e8tres (xx.x) :",
     u"Speaker distance",
     u"Speaker distance up and down",
     u"Steps the listening distance by 0.1 m below 1 m and by 1 m from 1 m on",
     u"Raise the distance by one step", u"Lower the distance by one step",
     u"Speaker distance; double-click to type a value",
     u"distance", u"M", u"m", u"listening distance in metres", 0.01, 10'000},
}};
// clang-format on

static_assert(rowsInOrder(kColumns, &InputColumn::input));
static_assert(rowsInOrder(kPowerRanges, &PowerRangeRow::range));

} // namespace

const std::array<InputColumn, kInputCount> &inputColumns()
{
    return kColumns;
}

InputValues startPositions()
{
    InputValues positions {};
    for (const InputColumn &c : kColumns)
        positions[std::size_t(c.input)] = c.position;
    return positions;
}

LevelValues levelsFor(const InputValues &inputs)
{
    return computeLevels(inputs[std::size_t(Input::Power)], inputs[std::size_t(Input::Sensitivity)],
                         inputs[std::size_t(Input::Distance)]);
}

const InputColumn &inputColumn(Input input)
{
    return kColumns[static_cast<std::size_t>(input)];
}

const std::array<PowerRangeRow, kPowerRangeCount> &powerRanges()
{
    return kPowerRanges;
}

const PowerRangeRow &powerRange(PowerRange range)
{
    return kPowerRanges[static_cast<std::size_t>(range)];
}

ValueRange inputRange(Input input, PowerRange range)
{
    const InputColumn &c = inputColumn(input);
    return {c.minimum, input == Input::Power ? powerRange(range).maximum : c.maximum};
}

ValueRange questionRange(Input input)
{
    const InputColumn &c = inputColumn(input);
    return {c.questionMinimum, c.questionMaximum};
}

} // namespace wtd
