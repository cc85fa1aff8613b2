#pragma once
// Fourth-order Butterworth low-pass at 600 samples per second: two cascaded
// second-order sections, bilinear transform with prewarping.
#include <cstdint>

#include "platform/DynamicArray.h"

class LowPassFilter {
public:
    double FilterSampleRate = 0;
    double FilterK1 = 0, FilterC1 = 0, FilterD1 = 0;
    double FilterK2 = 0, FilterC2 = 0, FilterD2 = 0;
    double FilterX1 = 0, FilterX2 = 0;
    double FilterY0 = 0, FilterY1 = 0, FilterY2 = 0;
    double FilterZ0 = 0, FilterZ1 = 0, FilterZ2 = 0;

    // Coefficients for a cutoff in Hz.
    void koeff(double cutoff);
    // Filters elements 0 .. numSamples-1 of in into out, from rest.
    void Run(const DynamicArray<double>& in, DynamicArray<double>& out, double cutoff, int32_t numSamples);
};
