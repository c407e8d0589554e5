#pragma once

#include "core/Colors.h"
#include "core/Levels.h"

#include <QPoint>
#include <QRect>
#include <QStringView>

#include <array>

namespace wtd {

// The three inputs of the main window, in column order.
enum class Input { Power, Sensitivity, Distance };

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

    // The slider: range, the step its ticks and drags snap to, the start position.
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
};

// The distance spinner's steps: tenths below 1 m, whole metres from 1 m on, 0.1 m as the first step
// up.
double distanceStepUp(double p);
double distanceStepDown(double p);

const std::array<InputColumn, 3> &inputColumns();
const InputColumn &inputColumn(Input input);

} // namespace wtd
