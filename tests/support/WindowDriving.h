#pragma once
// Driving the main window as a user would, and reading back what a load set.
#include <cstdint>
#include <string>

namespace testsupport {

// File > Open... with the dialog answered by path.
void OpenThroughDialog(const std::string& path);

// The loaded recording's names, chart titles and counts.
struct RecordingSummary {
    std::string dataFileName, titles;
    int32_t sampleCount = 0, plotCount = 0;
    bool tenChannels = false;

    static RecordingSummary Take();
    void ExpectSame(const RecordingSummary& now) const;
};

}  // namespace testsupport
