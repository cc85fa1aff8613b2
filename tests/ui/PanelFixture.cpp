/*
 * Builds synthetic recordings, loads them into the window for the channel-panel tests, and
 * supplies reference values for the tests to compare against. FirstHalf makes one half of a
 * channel's accelerations. MakeRecording turns that half into raw words mirrored about ZeroLevel.
 * Load writes those words as a DAT file with its calibration side file, opens the file through the
 * File menu, and then fills the window's arrays with marker values. PanelTest::SetUp brings the
 * window back to the graph tab before each case. SameBits, Copy and BareFilter let tests compare
 * handler output with values computed directly.
 */
#include "PanelFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "seam/Testing.h"
#include "support/DatWriter.h"
#include "support/WindowDriving.h"

namespace panel_test {

std::vector<double> FirstHalf(int slot, int32_t half) {
    std::vector<double> a(static_cast<std::size_t>(half));
    // Noise lies in -2.0..2.0: the modulo gives 0..40, minus 20 gives -20..20, and the factor is
    // 0.1. For i = 0 and slot 1 the value is 0.1 * (11 - 20) = -0.9.
    for (int32_t i = 0; i < half; ++i) a[i] = 0.1 * ((i * 37 + slot * 11) % 41 - 20);
    // Each pulse writes 25 equal samples starting at at, cut short at half.
    auto pulse = [&](int32_t at, double peak) {
        for (int32_t i = at; i < at + 25 && i < half; ++i) a[i] = peak;
    };
    // Each pulse is written only when the half has room for it, and its peak rises with the slot.
    // For slot 1 the peaks are 36, 97 and 184; a 1200-sample recording (half 600) gets only the
    // first two.
    if (half > 120) pulse(100, 35.0 + slot);
    if (half > 520) pulse(500, 95.0 + 2 * slot);
    if (half > 920) pulse(900, 180.0 + 4 * slot);
    const double edges[] = {250.0, -250.0, 251.0, -251.0, 300.0, -300.0};
    // The edge values fit only when sampleCount is at least 2622, so 3000-sample recordings get
    // them. Under LoadValue, ±250 is kept while ±251 and ±300 become 0.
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
        // Slots 4 and 9 use sensitivity 66; every other slot uses 10.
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

// With offset ZeroLevel, raw ZeroLevel - 360 and sensitivity 10, this gives 36.0. Results beyond
// ±250 become 0.0, so 250 survives and 251 does not.
double LoadValue(uint32_t raw, double offset, float sensitivity) {
    const double a = -(static_cast<double>(raw) - offset) / static_cast<double>(sensitivity);
    return (a > 250.0 || a < -250.0) ? 0.0 : a;
}

void Load(const TestRecording& rec) {
    // One folder for the process; every load writes its files anew.
    static testsupport::TempDir dir;
    testsupport::DatRecipe recipe;
    recipe.TenChannels = rec.tenChannels;
    // Each record holds 600 frames, so 1200 samples give 3 records and 3000 give 6.
    recipe.Records = rec.sampleCount / 600 + 1;  // the last record is never decoded
    recipe.Word = [&rec](int64_t record, int frame, int slot) {
        // Frames past sampleCount are padded with ZeroLevel, which decodes to zero acceleration.
        const int64_t i = 600 * record + frame;
        return i < rec.sampleCount ? rec.raw[slot - 1][static_cast<std::size_t>(i)] : ZeroLevel;
    };
    const std::string path = dir.File(rec.tenChannels ? "TEN.DAT" : "SIX.DAT");
    testsupport::WriteDat(path, recipe);
    testsupport::SideFileRecipe calibration;
    for (int slot = 1; slot <= SlotCount; ++slot)
        calibration.Values[slot - 1] = static_cast<uint32_t>(rec.sensitivity[slot - 1] * 10);
    testsupport::WriteS2(dir.File("S2.txt"), calibration);

    // The asserts check that the load read the expected count and layout and showed no message.
    testsupport::OpenThroughDialog(path);
    TForm1& f = *Form1;
    ASSERT_EQ(f.SampleCount, rec.sampleCount);
    ASSERT_EQ(f.TenChannels, rec.tenChannels);
    ASSERT_TRUE(platform::testing::TakeMessages().empty());

    // Marks that show which elements a handler wrote.
    for (int slot = 1; slot <= f.LayoutSlotCount(); ++slot) {
        DynamicArray<double>& filtered = f.Filtered(slot);
        DynamicArray<double>& samples = f.Samples(slot);
        std::fill_n(filtered.data(), filtered.Length(), -7777.0);
        std::fill(samples.data() + f.SampleCount, samples.data() + samples.Length(), -9999.0);
    }
}

namespace {
bool freshWindow = false;
}

void PanelTest::SetUp() {
    // Form1 is dereferenced right after StartHeadless, so the window exists from then on. Testing
    // it before that call tells whether an earlier case in this process already built it.
    freshWindow = !Form1;
    platform::testing::StartHeadless();
    // An earlier case of this process may have left "ICI" shown, with File > Open locked.
    if (Form1->PageControl1->GetActivePage() != Form1->TabSheet1)
        platform::testing::UserSelectTab(Form1->PageControl1, Form1->TabSheet1);
    // Messages left by earlier cases or by the tab switch are discarded, so each test's
    // TakeMessages sees only its own.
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
    // The output holds n + 1 elements, but only the first n are returned.
    out.set_length(static_cast<std::size_t>(n) + 1);
    filter.Run(in, out, cutoff, n);
    return Copy(out, n);
}

}  // namespace panel_test
