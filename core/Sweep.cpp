#include "core/Sweep.h"

#include "core/Speakers.h"

#include <algorithm>
#include <cmath>

namespace wtd {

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
    return std::min(from + double(k) * step, to);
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

std::vector<Quantities> Question::corners() const
{
    std::vector<Quantities> out {firstValues()};
    for (Quantity q : ranges) {
        const std::size_t n = out.size();
        for (std::size_t i = 0; i < n; ++i) {
            Quantities c = out[i];
            c[std::size_t(q)] = span(q).last();
            out.push_back(c);
        }
    }
    return out;
}

Quantities Question::firstValues() const
{
    Quantities v {};
    for (std::size_t i = 0; i < kQuantityCount; ++i)
        v[i] = spans[i].from;
    return v;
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
    row.values = values;
    const auto at = [&row](Quantity q) -> double & { return row.values[std::size_t(q)]; };
    if (question.isRated())
        at(Quantity::Sensitivity) =
            sensitivityAt1W(at(Quantity::Sensitivity2v83), at(Quantity::Impedance));
    if (question.isReverse()) {
        at(Quantity::Power) =
            powerForLevel(at(Quantity::TargetSpl), at(Quantity::Sensitivity),
                          at(Quantity::Distance), at(Quantity::Speakers), at(Quantity::Headroom));
    }
    row.levels =
        computeLevels(at(Quantity::Power), at(Quantity::Sensitivity), at(Quantity::Distance));
    if (row.levels.sound)
        row.splAllSpeakers =
            row.levels.sound->SplAtDistance + speakersGainDb(at(Quantity::Speakers));
    row.averagePower = averagePower(at(Quantity::Power), at(Quantity::Headroom));
    row.powerRange = powerRangeHolding(at(Quantity::Power));
    return row;
}

} // namespace wtd
