#pragma once
// A small recording of either layout loaded into the window, and the user's
// actions on the channel panel, for the tests of the panel and the tab switch.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/Form1.h"

namespace panel_test {

constexpr uint32_t ZeroLevel = 0x800000;

// Raw words of every slot, built so that each channel's mean is ZeroLevel
// exactly: the second half repeats the first with the distance negated.
struct TestRecording {
    bool tenChannels = true;
    int32_t sampleCount = 0;
    std::array<float, SlotCount> sensitivity{};
    std::array<std::vector<uint32_t>, SlotCount> raw;
};

// Half of a channel in m/s^2: quiet noise, impacts of several classes, and
// values at and beyond +-250 (the rest of the first half is noise).
std::vector<double> FirstHalf(int slot, int32_t half);

// A recording whose slots hold FirstHalf, with sensitivities 10 and 66.
TestRecording MakeRecording(bool tenChannels, int32_t sampleCount = 3000);

// The accelerations a load gives the words (reference for the tests).
double LoadValue(uint32_t raw, double offset, float sensitivity);

// Writes rec as a DAT file with its "S2.txt" and opens it through File >
// Open; then marks the filtered arrays (-7777) and the accelerations past
// SampleCount (-9999).
void Load(const TestRecording& rec);

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Cases about the window before any recording: each needs the window as
    // start-up leaves it, which CTest gives by running every case in its own
    // process. False when an earlier case of this process used the window.
    static bool FreshWindow();
    TForm1& F() { return *Form1; }

    void Click(TControl* control);
    void Select(int item);
    void ShowTab(TTabSheet* sheet);
    // Ticks slot's box through code even where it is hidden (as an earlier
    // recording could leave it).
    void ForceTick(int slot);
};

// Bit-for-bit equality of the first n elements.
::testing::AssertionResult SameBits(const DynamicArray<double>& a, const std::vector<double>& b, int32_t n);
std::vector<double> Copy(const DynamicArray<double>& a, int32_t n);
// What the bare filter gives for the first n elements of in.
std::vector<double> BareFilter(const DynamicArray<double>& in, double cutoff, int32_t n);

}  // namespace panel_test
