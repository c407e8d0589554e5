#pragma once

#include "core/Inputs.h"
#include "core/Levels.h"
#include "core/PaintCache.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace wtd {

// The numbers a row of figures is made of: the window's three inputs first, in the order of
// Input, then what the command line adds. Count stays last.
enum class Quantity {
    Power,
    Sensitivity,
    Distance,
    TargetSpl,       // the level wanted at the distance, all speakers together
    Headroom,        // dB kept above the average for the peaks
    Speakers,        // identical speakers, each with the power
    Sensitivity2v83, // the sensitivity rated at 2.83 V and 1 m
    Impedance,       // the nominal impedance the 2.83 V rating is for
    BoundaryGain,    // dB the speakers' placement near walls adds (--placement)
    Count
};
inline constexpr std::size_t kQuantityCount = std::size_t(Quantity::Count);
static_assert(std::size_t(Quantity::Distance) + 1 == kInputCount
                  && std::size_t(Quantity::Power) == std::size_t(Input::Power)
                  && std::size_t(Quantity::Sensitivity) == std::size_t(Input::Sensitivity)
                  && std::size_t(Quantity::Distance) == std::size_t(Input::Distance),
              "the inputs' quantities are the inputs, in their order");

using Quantities = std::array<double, kQuantityCount>;

// A set of quantities, one bit per Quantity.
using QuantityMask = std::uint32_t;
static_assert(kQuantityCount <= 32);
constexpr QuantityMask maskOf(Quantity q)
{
    return QuantityMask(1) << std::size_t(q);
}
inline constexpr QuantityMask kAllQuantities = (QuantityMask(1) << kQuantityCount) - 1;

// The most rows one command line may ask for.
inline constexpr std::uint64_t kMaxRows = 10'000'000;

// One value, or a range FROM:TO:STEP: the values FROM + k STEP up to TO inclusive, where a value
// within a millionth of a step beyond TO counts as TO itself.
struct Span
{
    double from = 0;
    double to = 0;
    double step = 0; // 0: the one value `from`
    // A range whose FROM and STEP were typed with `decimals` decimals: the k-th value is the
    // decimal FROM + k STEP written with those decimals, as typed (0.3, not 0.30000000000000004),
    // times `unit`. Off where the decimals cannot be counted exactly in a double.
    bool isDecimal = false;
    double scale = 1;     // 10^decimals
    double first = 0;     // FROM / unit x scale, a whole number
    double increment = 0; // STEP / unit x scale, a whole number
    double unit = 1;      // what a typed number is multiplied by (0.3048 for feet)

    static Span single(double v) { return {v, v, 0}; }
    // The range FROM:TO:STEP typed in numbers of `unit` (0.3048 for feet), FROM and STEP with at
    // most `decimals` decimals (-1: not known): its values in the unit of the rows.
    static Span typed(double from, double to, double step, int decimals = -1, double unit = 1);
    bool isRange() const { return step > 0; }
    // The number of values; more than kMaxRows counts as kMaxRows + 1. Needs from <= to, step > 0
    // for a range.
    std::uint64_t count() const;
    // The k-th value, k < count().
    double at(std::uint64_t k) const;
    double last() const { return at(count() - 1); }
};

// What a command line asks about: one span per quantity (a single value where no range is given)
// and the order its ranges were given in.
struct Question
{
    std::array<Span, kQuantityCount> spans = startSpans();
    std::array<bool, kQuantityCount> given {};
    // The ranges in the order the options were given: the first changes slowest.
    std::vector<Quantity> ranges;

    static std::array<Span, kQuantityCount> startSpans();

    const Span &span(Quantity q) const { return spans[std::size_t(q)]; }
    bool isGiven(Quantity q) const { return given[std::size_t(q)]; }
    // The reverse question: the power a level needs.
    bool isReverse() const { return isGiven(Quantity::TargetSpl); }
    // The sensitivity is given at 2.83 V with an impedance.
    bool isRated() const { return isGiven(Quantity::Sensitivity2v83); }
    // Any quantity beyond the window's three inputs is given: the rows carry more figures.
    bool hasExtras() const;
    bool isTable() const { return !ranges.empty(); }
    // The product of the ranges' counts; beyond kMaxRows it counts as kMaxRows + 1.
    std::uint64_t rowCount() const;
    // Every combination of each range's first and last value: each figure of a row is monotonic
    // in each quantity, so its extremes over the table are among these.
    std::vector<Quantities> corners() const;
    // The same with each range's second value as well: where a range starts at 0, its smallest
    // value that is not 0.
    std::vector<Quantities> cornersAndSeconds() const;
    // The values of the first row.
    Quantities firstValues() const;
    // The quantities that change from row to row.
    QuantityMask rangeMask() const;

    // What each figure is computed from: the sensitivity at 1 W, and the power (given, or found
    // for the target).
    QuantityMask sensitivityInputs() const;
    QuantityMask powerInputs() const;
};

// One row: the quantities as given or found, and every figure they give.
struct Row
{
    // The quantities; in the reverse question the power is the one found, and the sensitivity is
    // always that at 1 W (converted from the 2.83 V rating where that is given).
    Quantities values {};
    // One speaker at the power: what the window shows for it.
    LevelValues levels;
    // The level of all the speakers together at the distance, in their placement; empty at 0 W.
    std::optional<double> splAllSpeakers;
    double averagePower = 0;
    // The window's power range that holds the power, if any.
    std::optional<PowerRange> powerRange;
    // Terms kept between rows for updateRow: 10 log10 of the speakers, 10^(headroom / 10).
    double speakersGain = 0;
    double headroomFactor = 1;

    double value(Quantity q) const { return values[std::size_t(q)]; }
};

// The row that these quantities give, by the same arithmetic as the window's.
Row computeRow(const Question &question, const Quantities &values);

// Makes `row`, which holds the row of the previous values, that of `values`, where only the
// quantities in `changed` differ: each figure is computed again only where something it is made
// of changed, by the same expressions as computeRow, so the row is computeRow's bit for bit.
void updateRow(Row &row, const Question &question, const Quantities &values, QuantityMask changed);

// The smallest of the window's power ranges that holds `watts`, if any.
std::optional<PowerRange> powerRangeHolding(double watts);

// Calls `f(const Row &)` for every row in order, computed as it goes; stops early when `f`
// returns false. Gives whether it ran to the end. Each row is updated from the one before
// (updateRow); from scratch (core/PaintCache.h) each is computed whole.
template<typename F>
bool forEachRow(const Question &question, F &&f)
{
    Quantities values = question.firstValues();
    const std::size_t n = question.ranges.size();
    std::vector<std::uint64_t> index(n, 0);
    std::vector<std::uint64_t> counts(n);
    for (std::size_t i = 0; i < n; ++i)
        counts[i] = question.span(question.ranges[i]).count();
    const bool fromScratch = paintFromScratch();
    Row row;
    QuantityMask changed = kAllQuantities;
    for (;;) {
        updateRow(row, question, values, fromScratch ? kAllQuantities : changed);
        if (!f(static_cast<const Row &>(row)))
            return false;
        // The last range given changes fastest; those after the one that steps start again.
        changed = 0;
        std::size_t i = n;
        for (;;) {
            if (i == 0)
                return true;
            --i;
            const Quantity q = question.ranges[i];
            const Span &s = question.span(q);
            double &v = values[std::size_t(q)];
            changed |= maskOf(q);
            if (++index[i] < counts[i]) {
                v = s.at(index[i]);
                break;
            }
            index[i] = 0;
            v = s.from;
        }
    }
}

} // namespace wtd
