/*
 * Drives the main form through the testing seam and snapshots what a load leaves behind.
 * OpenThroughDialog queues the dialog's answer and then clicks File > Open. RecordingSummary::Take
 * copies the data file name, both charts' titles and the counts, so two snapshots can be compared
 * field by field with ExpectSame.
 */
#include "support/WindowDriving.h"

#include <gtest/gtest.h>

#include "seam/Testing.h"
#include "ui/Form1.h"

namespace testsupport {

void OpenThroughDialog(const std::string& path) {
    // The answer is queued before the click so that the dialog opened by the click finds it.
    platform::testing::QueueOpenDialogAnswer(path);
    platform::testing::UserClickMenu(Form1->Open1);
}

void ExpectOnlyTheSideFileNotice() {
    const auto messages = platform::testing::TakeMessages();
    // ASSERT stops here, before messages[0] is indexed, when the count is wrong.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "S2.txt file is missing. Default valus are used.");
    EXPECT_EQ(messages[0].caption, "Get data");
    // Checks every entry of Sensitivity, not only the current layout's slots.
    for (float s : Form1->Sensitivity) EXPECT_EQ(s, 660.0f);
}

RecordingSummary RecordingSummary::Take() {
    const TForm1& f = *Form1;
    RecordingSummary s;
    s.dataFileName = f.DataFileName;
    for (TChart* chart : {f.Chart1, f.Chart2})
        for (const std::string& line : chart->GetTitle()->Lines().Lines) s.titles += line + "\n";
    s.sampleCount = f.SampleCount;
    s.plotCount = f.PlotCount;
    s.tenChannels = f.TenChannels;
    return s;
}

void RecordingSummary::ExpectSame(const RecordingSummary& now) const {
    EXPECT_EQ(dataFileName, now.dataFileName);
    EXPECT_EQ(titles, now.titles);
    EXPECT_EQ(sampleCount, now.sampleCount);
    EXPECT_EQ(plotCount, now.plotCount);
    EXPECT_EQ(tenChannels, now.tenChannels);
}

}  // namespace testsupport
