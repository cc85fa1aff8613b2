// The Speed box and the left-axis title rule.
#include "ui/ChannelPanel.h"
#include "ui/Form1.h"

void TForm1::SetTitleLeftAxis() {
    Chart1->GetLeftAxis()->GetAxisTitle()->SetText(AnyChannelTicked() ? AccelerationAndSpeedTitle : KnotsTitle);
}

void TForm1::CBSpeedClick(TObject*) {
    // The title first, then the trace.
    if (CBSpeed->GetChecked()) {
        SetTitleLeftAxis();
        SpeedTrace()->SetActive(true);
    } else {
        Chart1->GetLeftAxis()->GetAxisTitle()->SetText(AccelerationTitle);
        SpeedTrace()->SetActive(false);
    }
}
