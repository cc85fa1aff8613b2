#include "PanelFixture.h"

#include <cmath>
#include <cstring>

#include "platform/Testing.h"

namespace panel_test {

std::vector<double> FirstHalf(int slot, int32_t half) {
    std::vector<double> a(static_cast<std::size_t>(half));
    for (int32_t i = 0; i < half; ++i) a[i] = 0.1 * ((i * 37 + slot * 11) % 41 - 20);
    auto pulse = [&](int32_t at, double peak) {
        for (int32_t i = at; i < at + 25 && i < half; ++i) a[i] = peak;
    };
    if (half > 120) pulse(100, 35.0 + slot);
    if (half > 520) pulse(500, 95.0 + 2 * slot);
    if (half > 920) pulse(900, 180.0 + 4 * slot);
    const double edges[] = {250.0, -250.0, 251.0, -251.0, 300.0, -300.0};
    if (half > 1310)
        for (int j = 0; j < 6; ++j) a[1300 + j] = edges[j];
    return a;
}

TestRecording MakeRecording(bool tenChannels, int32_t sampleCount) {
    TestRecording rec;
    rec.tenChannels = tenChannels;
    rec.sampleCount = sampleCount;
    const int32_t half = sampleCount / 2;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const float sensitivity = (slot == 4 || slot == 9) ? 66.0f : 10.0f;
        rec.sensitivity[slot - 1] = sensitivity;
        std::vector<uint32_t>& words = rec.raw[slot - 1];
        words.resize(static_cast<std::size_t>(sampleCount));
        const std::vector<double> a = FirstHalf(slot, half);
        for (int32_t i = 0; i < half; ++i) {
            // A positive acceleration is a word below the zero level.
            const auto distance = static_cast<int32_t>(std::lround(a[i] * sensitivity));
            words[i] = ZeroLevel - distance;
            words[half + i] = ZeroLevel + distance;
        }
    }
    return rec;
}

double LoadValue(uint32_t raw, double offset, float sensitivity) {
    const double a = -(static_cast<double>(raw) - offset) / static_cast<double>(sensitivity);
    return (a > 250.0 || a < -250.0) ? 0.0 : a;
}

namespace {

// The window reset for a new recording, then the arrays as a load sizes and
// fills them, and the raw traces handed their arrays.
void Reset(TForm1& f) {
    for (int i = 0; i <= 10; ++i) {
        f.Chart1->GetSeries(i)->SetActive(false);
        f.Chart1->GetSeries(i)->SetTitle("");
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        f.ImpactBars(slot)->SetActive(false);
        f.ImpactBars(slot)->SetTitle(SlotName(slot, slot <= 6 ? f.TenChannels : true));
        f.FilteredTrace(slot)->SetActive(false);
        f.FilteredTrace(slot)->SetTitle(SlotName(slot, slot <= 6 ? f.TenChannels : true));
    }
    for (auto& row : f.ICICounts)
        for (double& c : row) c = 0.0;
    f.PageControl1->SetActivePage(f.TabSheet1);
    for (int slot = 1; slot <= 3; ++slot) f.RawTrace(slot)->SetTitle(SlotName(slot, true));
    f.RadioGroup1->SetItemIndex(-1);
    f.SpeedTrace()->SetTitle("Speed");
    f.CBSpeed->SetEnabled(true);
    f.CBSpeed->SetChecked(false);
    const int layoutSlots = f.LayoutSlotCount();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        TCheckBox* box = f.ChannelBox(slot);
        box->SetEnabled(slot <= layoutSlots);
        box->SetVisible(slot <= layoutSlots);
        box->SetChecked(false);
        if (slot <= layoutSlots) box->SetText(SlotName(slot, f.TenChannels));
        TCheckBox* invert = f.InvertBox(slot);
        invert->SetEnabled(false);
        invert->SetVisible(slot <= layoutSlots);
        invert->SetChecked(false);
    }
}

}  // namespace

void Load(const TestRecording& rec) {
    TForm1& f = *Form1;
    f.TenChannels = rec.tenChannels;
    for (int slot = 1; slot <= SlotCount; ++slot) f.Sensitivity[slot - 1] = rec.sensitivity[slot - 1];
    Reset(f);

    const int32_t n = rec.sampleCount;
    const std::size_t length = 4 * static_cast<std::size_t>(n) + 4;
    f.FileSampleCount = n;
    f.SampleCount = n;
    f.SampleIndex.set_length(static_cast<std::size_t>(n) + 8);
    for (int32_t i = 0; i < n; ++i) f.SampleIndex[i] = i;
    f.SpeedKnots.set_length(static_cast<std::size_t>(n / 600) + 2);
    f.SpeedPositions.set_length(static_cast<std::size_t>(n / 600) + 2);
    for (int k = 0; k < n / 600; ++k) {
        f.SpeedKnots[k] = 10.0 + k;
        f.SpeedPositions[k] = 600.0 * k;
    }
    const int layoutSlots = f.LayoutSlotCount();
    for (int slot = 1; slot <= layoutSlots; ++slot) {
        DynamicArray<uint32_t>& raw = f.Raw(slot);
        DynamicArray<double>& samples = f.Samples(slot);
        DynamicArray<double>& filtered = f.Filtered(slot);
        raw.set_length(length);
        samples.set_length(length);
        filtered.set_length(length);
        uint64_t sum = 0;
        for (int32_t i = 0; i < n; ++i) {
            raw[i] = rec.raw[slot - 1][i];
            sum += raw[i];
        }
        f.ChannelOffsets[slot - 1] = n ? static_cast<double>(sum / static_cast<uint64_t>(n)) : 0.0;
        for (std::size_t i = 0; i < length; ++i) filtered[static_cast<std::ptrdiff_t>(i)] = -7777.0;
        for (std::size_t i = n; i < length; ++i) samples[static_cast<std::ptrdiff_t>(i)] = -9999.0;
        for (int32_t i = 0; i < n; ++i)
            samples[i] = LoadValue(raw[i], f.ChannelOffsets[slot - 1], f.Sensitivity[slot - 1]);
    }
    for (int slot = layoutSlots + 1; slot <= SlotCount; ++slot) f.ChannelOffsets[slot - 1] = 0.0;

    for (int slot = 1; slot <= layoutSlots; ++slot) {
        TChartSeries* trace = f.RawTrace(slot);
        trace->XValues->SetCount(n);
        trace->XValues->SetValueArray(f.SampleIndex);
        trace->YValues->SetCount(n);
        trace->YValues->SetValueArray(f.Samples(slot));
        trace->XValues->SetModified(true);
        trace->YValues->SetModified(true);
    }
    f.SpeedTrace()->XValues->SetCount(n / 600);
    f.SpeedTrace()->XValues->SetValueArray(f.SpeedPositions);
    f.SpeedTrace()->YValues->SetCount(n / 600);
    f.SpeedTrace()->YValues->SetValueArray(f.SpeedKnots);
    for (int slot = 1; slot <= layoutSlots; ++slot) f.SortSlot(slot, n);
    f.PlotCount = n;
    f.CBSpeed->SetEnabled(true);
    for (int slot = 1; slot <= SlotCount; ++slot) f.ChannelBox(slot)->SetEnabled(true);
    f.SpeedKnots.clear();
    f.SpeedPositions.clear();
}

namespace {
bool freshWindow = false;
}

void PanelTest::SetUp() {
    freshWindow = !Form1;
    platform::testing::StartHeadless();
    platform::testing::TakeMessages();
}

bool PanelTest::FreshWindow() { return freshWindow; }

void PanelTest::Click(TControl* control) { platform::testing::UserClick(control); }
void PanelTest::Select(int item) { platform::testing::UserSelect(F().RadioGroup1, item); }
void PanelTest::ShowTab(TTabSheet* sheet) { platform::testing::UserSelectTab(F().PageControl1, sheet); }
void PanelTest::ForceTick(int slot) { F().ChannelBox(slot)->SetChecked(true); }

::testing::AssertionResult SameBits(const DynamicArray<double>& a, const std::vector<double>& b, int32_t n) {
    if (static_cast<int32_t>(a.Length()) < n || static_cast<int32_t>(b.size()) < n)
        return ::testing::AssertionFailure() << "shorter than " << n;
    for (int32_t i = 0; i < n; ++i)
        if (std::memcmp(&a.data()[i], &b[i], sizeof(double)) != 0)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.data()[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

std::vector<double> Copy(const DynamicArray<double>& a, int32_t n) { return {a.data(), a.data() + n}; }

std::vector<double> BareFilter(const DynamicArray<double>& in, double cutoff, int32_t n) {
    LowPassFilter filter;
    DynamicArray<double> out;
    out.set_length(static_cast<std::size_t>(n) + 1);
    filter.Run(in, out, cutoff, n);
    return Copy(out, n);
}

}  // namespace panel_test
