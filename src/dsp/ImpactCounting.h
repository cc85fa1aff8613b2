#pragma once
// Impact counting: impacts of at least 20 m/s^2, peak within the next 360
// samples, counted by 10 m/s^2 class of their peak.
#include <cstdint>

#include "platform/DynamicArray.h"

constexpr int ImpactClassCount = 24;
constexpr double ImpactThreshold = 20.0;
constexpr int ImpactWindow = 360;

class ImpactTables {
public:
    double ICILevels[ImpactClassCount] = {};
    double ICICounts[11][ImpactClassCount] = {};
    double ICICountsFiltered[11][ImpactClassCount] = {};

    // 20, 30, ..., 250.
    void FillLevels();
};

// Adds the impacts of samples[0 .. numSamples-1] to row.
void CountImpacts(const DynamicArray<double>& samples, int32_t numSamples, int64_t fileSampleCount,
                  const double (&levels)[ImpactClassCount], double (&row)[ImpactClassCount]);
