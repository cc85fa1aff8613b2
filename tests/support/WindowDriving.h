#pragma once
// Driving the main window as a user would, and reading back what a load set.
#include <cstdint>
#include <string>

namespace testsupport {

// File > Open... with the dialog answered by path.
void OpenThroughDialog(const std::string& path);

// The messages shown since the last take are the notice of a side file that
// cannot be opened and nothing else, and the defaults were taken.
void ExpectOnlyTheSideFileNotice();

// The loaded recording's names, chart titles and counts.
struct RecordingSummary {
    std::string dataFileName, titles;
    int32_t sampleCount = 0, plotCount = 0;
    bool tenChannels = false;

    static RecordingSummary Take();
    void ExpectSame(const RecordingSummary& now) const;
};

}  // namespace testsupport
