#pragma once

#include "core/Colors.h"
#include "core/Levels.h"

#include <QPoint>
#include <QRect>
#include <QStringView>

#include <array>
#include <cstddef>

namespace wtd {

// The three inputs of the main window, in column order.
enum class Input { Power, Sensitivity, Distance };
// Every table indexed by Input has this size; Distance is the last input.
constexpr std::size_t kInputCount = std::size_t(Input::Distance) + 1;

// The power slider's two ranges, switched by the radio buttons under it; the first is the start.
enum class PowerRange { W100, W1000 };
constexpr std::size_t kPowerRangeCount = std::size_t(PowerRange::W1000) + 1;

struct PowerRangeRow
{
    PowerRange range;
    const char *buttonName;
    QPoint buttonAt;
    QStringView caption; // the radio button's
    // The slider's and the meter's top (--range names the range by it), the slider's snap margin
    // and step, the meter's steps.
    double maximum;
    double snapMargin;
    double step;
    double scaleStep;
    double scaleSmallStep;
};

const std::array<PowerRangeRow, kPowerRangeCount> &powerRanges();
const PowerRangeRow &powerRange(PowerRange range);

// Everything that tells one input column from another: its controls' names and places, the slider's
// range and snapping, the spinner's steps, the value dialog and what a screen reader is told. The
// window builds and drives each column from this alone.
struct InputColumn
{
    Input input;
    double LevelValues::*level; // the level value the slider's position feeds

    // Controls, by their layout names.
    const char *sliderName;
    const char *spinnerName;
    const char *valueLabelName;
    const char *descriptionName;

    QRect descriptionGeometry;
    QStringView descriptionCaption; // a carriage return breaks the line
    QRect sliderGeometry;
    QPoint spinnerAt;
    QRect valueLabelGeometry;
    QStringView valueLabelCaption; // replaced at start-up
    TColor valueColor;
    TColor valueBackground;

    // The slider: range, the step its ticks and drags snap to, the start position. The power's
    // maximum, snap margin and step are those of the first power range.
    double minimum;
    double maximum;
    double step;
    double position;
    double snapMargin;
    QStringView valueFormat; // the tick labels
    int tickMarkSize;
    TColor tickMarkColor;

    // The spinner buttons: the position one click up or down asks for.
    double (*stepUp)(double position);
    double (*stepDown)(double position);

    // The value dialog a double-click on the value label opens.
    QStringView dialogTitle;
    QStringView dialogPrompt;

    // What a screen reader is told. The slider's description is its value and the levels it
    // leads to, made as it changes.
    QStringView sliderAccessibleName;
    QStringView spinnerAccessibleName;
    QStringView spinnerAccessibleDescription;
    QStringView spinnerUpAccessibleName;
    QStringView spinnerDownAccessibleName;
    QStringView valueLabelAccessibleDescription;

    // On the command line: --<optionName> <optionValueName>, a number in <unit>; the help's words.
    QStringView optionName;
    QStringView optionValueName;
    QStringView unit;
    QStringView optionHelp;
    // What --print takes: the limits of the question, wider than the slider's.
    double questionMinimum;
    double questionMaximum;
};

// An input's accepted values: the slider's range, the power's on the given power range.
struct ValueRange
{
    double minimum;
    double maximum;
    bool contains(double v) const { return v >= minimum && v <= maximum; }
};
ValueRange inputRange(Input input, PowerRange range = PowerRange::W100);
// What the command line takes for an input when it prints the figures instead of opening the
// window.
ValueRange questionRange(Input input);

// The distance spinner's steps: tenths below 1 m, whole metres from 1 m on, 0.1 m as the first step
// up.
double distanceStepUp(double p);
double distanceStepDown(double p);

const std::array<InputColumn, kInputCount> &inputColumns();
// One value per input, by Input, each in its unit.
using InputValues = std::array<double, kInputCount>;
// The sliders' start positions.
InputValues startPositions();
// The levels these inputs give.
LevelValues levelsFor(const InputValues &inputs);
const InputColumn &inputColumn(Input input);

} // namespace wtd
