#pragma once
// What the channel panel's handlers share: the left-axis titles and the cutoff
// of each filter item.
#include <optional>

inline constexpr char AccelerationTitle[] = "Acceleration [m/s2]";
inline constexpr char AccelerationAndSpeedTitle[] = "Acceleration [m/s2] + The blue line is speed in knots";
inline constexpr char KnotsTitle[] = "Knots";

// Cutoff in Hz of a filter item (0 .. 4 -> 50 .. 250); none for any other index.
inline std::optional<double> CutoffOfItem(int itemIndex) {
    constexpr double Cutoffs[] = {50.0, 100.0, 150.0, 200.0, 250.0};
    if (itemIndex < 0 || itemIndex >= 5) return std::nullopt;
    return Cutoffs[itemIndex];
}
