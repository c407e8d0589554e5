// The floor for --print csv: the forward table of bench/print-csv.sh (40 W, 89 dB at 2.83 V into
// 4 ohms, 2 speakers, 6 dB of headroom, the distance 0.01 m + k 0.00009 m) written by a plain
// loop with std::to_chars, the columns that never change written once, every other figure
// computed by the program's own expressions, so that its bytes are the program's. Nothing here is
// the program's code: it is what a hand-written writer of the same table costs.
// Usage: bench_print_floor [rows, default 1000000] > table.csv
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string digits(double v)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

int main(int argc, char **argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const double power = 40;
    const double sensitivity = 89 - std::log10(2.83 * 2.83 / 4) * 10;
    const double gain = std::log10(power) * 10;
    const double speakers = std::log10(2.0) * 10;
    const double average = power / std::pow(10.0, 6.0 / 10);
    // The cells around the three that change: distance, level at the distance, attenuation.
    const std::string before = digits(power) + ',' + digits(sensitivity) + ',';
    const std::string middle = ',' + digits(sensitivity + gain) + ',';
    std::string after;
    for (const double ohms : {2.0, 4.0, 8.0, 16.0})
        after += ',' + digits(std::sqrt(power * ohms));
    after += ",2,6," + digits(average) + ",100,89,4\r\n";
    std::fputs("power_w,sensitivity_db,distance_m,spl_1m_db,spl_distance_db,attenuation_db,"
               "vrms_2_ohm,vrms_4_ohm,vrms_8_ohm,vrms_16_ohm,speakers,headroom_db,"
               "average_power_w,power_range_w,sensitivity_2v83_db,impedance_ohm\r\n",
               stdout);

    static char buffer[64 * 1024];
    std::size_t used = 0;
    const auto put = [&](const char *s, std::size_t n) {
        if (used + n > sizeof buffer) {
            std::fwrite(buffer, 1, used, stdout);
            used = 0;
        }
        std::memcpy(buffer + used, s, n);
        used += n;
    };
    const auto number = [&](double v) {
        if (sizeof buffer - used < 32) {
            std::fwrite(buffer, 1, used, stdout);
            used = 0;
        }
        used = std::size_t(std::to_chars(buffer + used, buffer + sizeof buffer, v).ptr - buffer);
    };
    for (long k = 0; k < rows; ++k) {
        // The k-th distance as the program takes a range typed 0.01:...:0.00009.
        const double distance = (1000 + double(k) * 9) / 100000 * 1.0;
        const double loss = std::log10(distance) * 20;
        put(before.data(), before.size());
        number(distance);
        put(middle.data(), middle.size());
        number(sensitivity + gain - loss + speakers + 0.0);
        put(",", 1);
        number(loss);
        put(after.data(), after.size());
    }
    std::fwrite(buffer, 1, used, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
