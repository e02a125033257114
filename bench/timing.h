// Wall-clock time from the performance counter, and medians of samples.
#pragma once

#include <cstdint>
#include <vector>

// Now, in counter ticks.
int64_t Ticks();
// Ticks per second.
double TickRate();

// Median of the samples in seconds; the vector is reordered.
double MedianSeconds(std::vector<int64_t> &ticks);
