/*
 * Reads the Windows performance counter and reduces tick samples to a median in seconds.
 */
#include "timing.h"

#include <windows.h>

#include <algorithm>

int64_t Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double TickRate() {
    LARGE_INTEGER rate;
    QueryPerformanceFrequency(&rate);
    return static_cast<double>(rate.QuadPart);
}

double MedianSeconds(std::vector<int64_t> &ticks) {
    if (ticks.empty()) return 0.0;
    const size_t middle = ticks.size() / 2;
    std::nth_element(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(middle), ticks.end());
    double median = static_cast<double>(ticks[middle]);
    if (ticks.size() % 2 == 0) {
        // After nth_element nothing before `middle` is larger, so the maximum there is the lower
        // middle: 40, 10, 30, 20 gives (30 + 20) / 2 = 25 ticks.
        const int64_t below = *std::max_element(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(middle));
        median = (median + static_cast<double>(below)) / 2.0;
    }
    return median / TickRate();
}
