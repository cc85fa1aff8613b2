/*
 * Maps channel slots 1 to 10 onto the recording's per-slot array members through tables of member
 * pointers, so callers can loop over slots instead of naming each field. SlotIndex is the single
 * range check that every accessor and SlotName goes through. The array tables and the ten-channel
 * names share one order: hull, pilot, navigator, spare.
 */
#include "recording/Recording.h"

#include <string>

#include "platform/Exception.h"

namespace {

using RawMember = DynamicArray<uint32_t> Recording::*;
using SampleMember = DynamicArray<double> Recording::*;

// Index i of each table is slot i + 1. Reordering one table without the others would pair a slot's
// raw words with another slot's samples.
constexpr RawMember RawArrays[SlotCount] = {
    &Recording::HullXRaw,      &Recording::HullYRaw,      &Recording::HullZRaw,      &Recording::PilotXRaw,
    &Recording::PilotYRaw,     &Recording::PilotZRaw,     &Recording::NavigatorXRaw, &Recording::NavigatorYRaw,
    &Recording::NavigatorZRaw, &Recording::SpareRaw};
constexpr SampleMember SampleArrays[SlotCount] = {
    &Recording::HullXSamples,      &Recording::HullYSamples,      &Recording::HullZSamples,
    &Recording::PilotXSamples,     &Recording::PilotYSamples,     &Recording::PilotZSamples,
    &Recording::NavigatorXSamples, &Recording::NavigatorYSamples, &Recording::NavigatorZSamples,
    &Recording::SpareSamples};
constexpr SampleMember FilteredArrays[SlotCount] = {
    &Recording::HullXFiltered,      &Recording::HullYFiltered,      &Recording::HullZFiltered,
    &Recording::PilotXFiltered,     &Recording::PilotYFiltered,     &Recording::PilotZFiltered,
    &Recording::NavigatorXFiltered, &Recording::NavigatorYFiltered, &Recording::NavigatorZFiltered,
    &Recording::SpareFiltered};

const char* const TenChannelNames[SlotCount] = {"Hull X",  "Hull Y", "Hull Z", "Pilot X", "Pilot Y",
                                                "Pilot Z", "Nav. x", "Nav. y", "Nav. z",  "Spare"};
// Here slot 4 is named Spare, slots 5 and 6 are Pilot Z and Nav. z, and slots 7 to 10 have empty
// names.
const char* const SixChannelNames[SlotCount] = {"Hull X", "Hull Y", "Hull Z", "Spare", "Pilot Z",
                                                "Nav. z", "",       "",       "",      ""};

}  // namespace

int SlotIndex(int slot) {
    // Slot 10 gives index 9. Slots 0 and 11 both throw before any table is indexed.
    if (slot < 1 || slot > SlotCount) throw ERangeError("No channel slot " + std::to_string(slot));
    return slot - 1;
}

DynamicArray<uint32_t>& Recording::Raw(int slot) { return this->*RawArrays[SlotIndex(slot)]; }
DynamicArray<double>& Recording::Samples(int slot) { return this->*SampleArrays[SlotIndex(slot)]; }
DynamicArray<double>& Recording::Filtered(int slot) { return this->*FilteredArrays[SlotIndex(slot)]; }
const DynamicArray<uint32_t>& Recording::Raw(int slot) const { return this->*RawArrays[SlotIndex(slot)]; }
const DynamicArray<double>& Recording::Samples(int slot) const { return this->*SampleArrays[SlotIndex(slot)]; }
const DynamicArray<double>& Recording::Filtered(int slot) const { return this->*FilteredArrays[SlotIndex(slot)]; }

// All ten slots are cleared, not just the layout's, because SizeRecordingArrays leaves the arrays
// of slots outside the layout in place.
void Recording::ReleaseArrays() {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        Raw(slot).clear();
        Samples(slot).clear();
        Filtered(slot).clear();
    }
    SpeedKnots.clear();
    SpeedPositions.clear();
    SampleIndex.clear();
}

const char* SlotName(int slot, bool tenChannels) {
    int i = SlotIndex(slot);
    return tenChannels ? TenChannelNames[i] : SixChannelNames[i];
}
