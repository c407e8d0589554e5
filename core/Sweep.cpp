#include "core/Sweep.h"

#include "core/Speakers.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace wtd {

Span Span::typed(double from, double to, double step, int decimals, double unit)
{
    Span s {from * unit, to * unit, step * unit};
    // A range refused anyway (FROM above TO) is not counted; 10^22 is the last power of 10 that a
    // double holds exactly.
    if (!s.isRange() || !(s.from <= s.to) || decimals < 0 || decimals > 22)
        return s;
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Whole numbers below 2^51: each FROM + k STEP in digits is exact, and its quotient by the
    // scale the double nearest to the decimal it writes.
    constexpr double kWhole = 2251799813685248.0;
    const double first = std::nearbyint(from * scale);
    const double increment = std::nearbyint(step * scale);
    if (!(first / scale == from && increment / scale == step && std::abs(first) < kWhole
          && increment < kWhole))
        return s;
    const double lastDigits = first + double(s.count() - 1) * increment;
    if (!(std::abs(lastDigits) < kWhole))
        return s;
    s.isDecimal = true;
    s.scale = scale;
    s.first = first;
    s.increment = increment;
    s.unit = unit;
    return s;
}

std::uint64_t Span::count() const
{
    if (!isRange())
        return 1;
    // A value within a millionth of a step beyond TO still counts.
    const double steps = std::floor((to - from) / step + 1e-6);
    if (!(steps < double(kMaxRows)))
        return kMaxRows + 1;
    return std::uint64_t(steps) + 1;
}

double Span::at(std::uint64_t k) const
{
    if (k == 0)
        return from;
    const double v =
        isDecimal ? (first + double(k) * increment) / scale * unit : from + double(k) * step;
    return std::min(v, to);
}

std::array<Span, kQuantityCount> Question::startSpans()
{
    std::array<Span, kQuantityCount> s {};
    const InputValues start = startPositions();
    for (std::size_t i = 0; i < kInputCount; ++i)
        s[i] = Span::single(start[i]);
    s[std::size_t(Quantity::TargetSpl)] = Span::single(0);
    s[std::size_t(Quantity::Headroom)] = Span::single(0);
    s[std::size_t(Quantity::Speakers)] = Span::single(1);
    s[std::size_t(Quantity::Sensitivity2v83)] = Span::single(0);
    s[std::size_t(Quantity::Impedance)] = Span::single(8);
    s[std::size_t(Quantity::BoundaryGain)] = Span::single(0);
    return s;
}

bool Question::hasExtras() const
{
    for (std::size_t i = kInputCount; i < kQuantityCount; ++i) {
        if (given[i])
            return true;
    }
    return false;
}

std::uint64_t Question::rowCount() const
{
    std::uint64_t rows = 1;
    for (Quantity q : ranges) {
        rows *= span(q).count(); // at most (kMaxRows + 1)^2: no overflow
        if (rows > kMaxRows)
            return kMaxRows + 1;
    }
    return rows;
}

namespace {

// Every combination of the values each range takes by `values(span)`.
template<typename Values>
std::vector<Quantities> combinations(const Question &q, Values values)
{
    std::vector<Quantities> out {q.firstValues()};
    for (Quantity r : q.ranges) {
        std::vector<Quantities> next;
        for (const Quantities &c : out) {
            for (double v : values(q.span(r))) {
                Quantities x = c;
                x[std::size_t(r)] = v;
                next.push_back(x);
            }
        }
        out = std::move(next);
    }
    return out;
}

} // namespace

std::vector<Quantities> Question::corners() const
{
    return combinations(*this, [](const Span &s) {
        return std::vector<double> {s.from, s.last()};
    });
}

std::vector<Quantities> Question::cornersAndSeconds() const
{
    return combinations(*this, [](const Span &s) {
        std::vector<double> v {s.from, s.last()};
        if (s.count() > 2)
            v.push_back(s.at(1));
        return v;
    });
}

Quantities Question::firstValues() const
{
    Quantities v {};
    for (std::size_t i = 0; i < kQuantityCount; ++i)
        v[i] = spans[i].from;
    return v;
}

QuantityMask Question::rangeMask() const
{
    QuantityMask m = 0;
    for (Quantity q : ranges)
        m |= maskOf(q);
    return m;
}

QuantityMask Question::sensitivityInputs() const
{
    return isRated() ? maskOf(Quantity::Sensitivity2v83) | maskOf(Quantity::Impedance)
                     : maskOf(Quantity::Sensitivity);
}

QuantityMask Question::powerInputs() const
{
    if (!isReverse())
        return maskOf(Quantity::Power);
    return sensitivityInputs() | maskOf(Quantity::TargetSpl) | maskOf(Quantity::Distance)
        | maskOf(Quantity::Speakers) | maskOf(Quantity::Headroom) | maskOf(Quantity::BoundaryGain);
}

std::optional<PowerRange> powerRangeHolding(double watts)
{
    for (const PowerRangeRow &r : powerRanges()) {
        if (watts <= r.maximum)
            return r.range;
    }
    return std::nullopt;
}

Row computeRow(const Question &question, const Quantities &values)
{
    Row row;
    updateRow(row, question, values, kAllQuantities);
    return row;
}

void updateRow(Row &row, const Question &question, const Quantities &values, QuantityMask changed)
{
    const auto at = [&row](Quantity q) -> double & { return row.values[std::size_t(q)]; };
    const auto has = [changed](QuantityMask m) { return (changed & m) != 0; };
    const QuantityMask sensitivityInputs = question.sensitivityInputs();
    const QuantityMask powerInputs = question.powerInputs();

    // The quantities as given, but for the sensitivity and the power where they are found.
    QuantityMask given = changed;
    if (question.isRated())
        given &= ~maskOf(Quantity::Sensitivity);
    if (question.isReverse())
        given &= ~maskOf(Quantity::Power);
    for (QuantityMask m = given; m != 0; m &= m - 1)
        row.values[std::size_t(std::countr_zero(m))] = values[std::size_t(std::countr_zero(m))];
    if (question.isRated() && has(sensitivityInputs))
        at(Quantity::Sensitivity) =
            sensitivityAt1W(at(Quantity::Sensitivity2v83), at(Quantity::Impedance));
    if (question.isReverse() && has(powerInputs)) {
        at(Quantity::Power) = powerForLevel(at(Quantity::TargetSpl), at(Quantity::Sensitivity),
                                            at(Quantity::Distance), at(Quantity::Speakers),
                                            at(Quantity::Headroom), at(Quantity::BoundaryGain));
    }

    // What computeLevels gives, term by term.
    const double power = at(Quantity::Power);
    const double sensitivity = at(Quantity::Sensitivity);
    const double distance = at(Quantity::Distance);
    LevelValues &levels = row.levels;
    levels.ElecPower = power;
    levels.SpeakerSensitivity = sensitivity;
    levels.SpeakerDistance = distance;
    if (!(power > 0)) {
        levels.sound.reset();
    } else {
        const bool fresh = !levels.sound;
        SoundLevels &s = fresh ? levels.sound.emplace() : *levels.sound;
        const bool powerChanged = fresh || has(powerInputs);
        const bool distanceChanged = fresh || has(maskOf(Quantity::Distance));
        const bool sensitivityChanged = fresh || has(sensitivityInputs);
        if (powerChanged)
            s.PowerGainDb = powerGainDb(power);
        if (distanceChanged)
            s.DistanceLossDb = distanceLossDb(distance);
        if (powerChanged || sensitivityChanged)
            s.SplAt1m = sensitivity + s.PowerGainDb;
        if (powerChanged || sensitivityChanged || distanceChanged)
            s.SplAtDistance = sensitivity + s.PowerGainDb - s.DistanceLossDb;
    }

    if (has(maskOf(Quantity::Speakers)))
        row.speakersGain = speakersGainDb(at(Quantity::Speakers));
    if (levels.sound)
        row.splAllSpeakers =
            levels.sound->SplAtDistance + row.speakersGain + at(Quantity::BoundaryGain);
    else
        row.splAllSpeakers.reset();
    if (has(maskOf(Quantity::Headroom)))
        row.headroomFactor = headroomFactor(at(Quantity::Headroom));
    if (has(powerInputs | maskOf(Quantity::Headroom)))
        row.averagePower = power / row.headroomFactor;
    if (has(powerInputs))
        row.powerRange = powerRangeHolding(power);
}

} // namespace wtd
