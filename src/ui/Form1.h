/*
 * The main window and the data it works on. TForm1 is a platform form that also inherits
 * Recording, ImpactTables and LowPassFilter, so the recording's arrays, the impact counts and the
 * filter are reached as plain members by the handlers. The constructor builds the components in a
 * fixed order through CreateComponents, and the platform then runs FormCreate. The per-box and
 * per-channel wrappers only pass a slot number from 1 to 10 to one shared routine per family. That
 * routine finds the slot's controls and traces through the slot-table accessors.
 */
#pragma once
// The main window: its components, the recording, the filter state and the
// impact tables are all members; the handlers are its methods.
#include <string>

#include "dsp/ImpactCounting.h"
#include "dsp/LowPass.h"
#include "platform/Charts.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "recording/Recording.h"

class TForm1 : public TForm, public Recording, public ImpactTables, public LowPassFilter {
public:
    explicit TForm1(TComponent* owner);
    ~TForm1() override;

    // Components, in creation order.
    TStatusBar* StatusBar;
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TChart* Chart1;
    // Which of these holds a slot's raw trace, its filtered trace or the speed trace is set by the
    // slot table when the components are created, not by the number in the name.
    TFastLineSeries *Series1, *Series2, *Series3, *Series4, *Series5, *Series6, *Series7, *Series8, *Series9,
        *Series10, *Series11;
    TFastLineSeries *Series22, *Series23, *Series24, *Series25, *Series26, *Series27, *Series28, *Series29,
        *Series30, *Series31;
    TTabSheet* TabSheet2;
    TChart* Chart2;
    // One bar series per slot, assigned through the slot table like the traces.
    TBarSeries *Series12, *Series13, *Series14, *Series15, *Series16, *Series17, *Series18, *Series19, *Series20,
        *Series21;
    TPanel* Panel1;
    TLabel* Label5;
    TCheckBox* CBSpeed;
    // The channel boxes for slots 1 to 10, in the order their click handlers forward.
    TCheckBox *CBHullX, *CBHullY, *CBHullZ, *CBPilotX, *CBPilotY, *CBPilotZ, *CBNavigatorX, *CBNavigatorY,
        *CBNavigatorZ, *CBSpare;
    TButton* Button1;
    TRadioGroup* RadioGroup1;
    // The invert boxes: CheckBox1 to CheckBox10 stand for slots 1 to 10.
    TCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    TStaticText* StaticText1;
    TCheckBox *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10;
    TPanel* Panel2;
    TMainMenu* MainMenu;
    TMenuItem *File, *Open1, *SaveGPSdata1, *SavenoGPS1, *SaveBmp1, *Print, *N1, *Exit2, *Help, *About;
    TOpenDialog* OpenFileDialog;
    TSaveDialog* SaveFileDialog;

    // The number of points the filtered traces and the filter commands use. A load sets it to the
    // sample count, and releasing the arrays sets it back to 0.
    int32_t PlotCount = 0;

    // A slot's controls (slot 1 .. 10), found through the slot table.
    TCheckBox* ChannelBox(int slot) const;
    TCheckBox* InvertBox(int slot) const;
    TChartSeries* RawTrace(int slot) const;
    TChartSeries* FilteredTrace(int slot) const;
    TChartSeries* SpeedTrace() const;
    TChartSeries* ImpactBars(int slot) const;
    // Whether any channel box of the loaded layout is ticked.
    bool AnyChannelTicked() const;

    // Events.
    void FormCreate(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    void Open1Click(TObject* Sender);
    void SaveGPSdata1Click(TObject* Sender);
    void SavenoGPS1Click(TObject* Sender);
    void SaveBmp1Click(TObject* Sender);
    void PrintClick(TObject* Sender);
    void Exit2Click(TObject* Sender);
    void AboutClick(TObject* Sender);
    void CBSpeedClick(TObject* Sender);
    void CBHullXClick(TObject*) { ChannelBoxClick(1); }
    void CBHullYClick(TObject*) { ChannelBoxClick(2); }
    void CBHullZClick(TObject*) { ChannelBoxClick(3); }
    void CBPilotXClick(TObject*) { ChannelBoxClick(4); }
    void CBPilotYClick(TObject*) { ChannelBoxClick(5); }
    void CBPilotZClick(TObject*) { ChannelBoxClick(6); }
    void CBNavigatorXClick(TObject*) { ChannelBoxClick(7); }
    void CBNavigatorYClick(TObject*) { ChannelBoxClick(8); }
    void CBNavigatorZClick(TObject*) { ChannelBoxClick(9); }
    void CBSpareClick(TObject*) { ChannelBoxClick(10); }
    void CheckBox1Click(TObject*) { InvertBoxClick(1); }
    void CheckBox2Click(TObject*) { InvertBoxClick(2); }
    void CheckBox3Click(TObject*) { InvertBoxClick(3); }
    void CheckBox4Click(TObject*) { InvertBoxClick(4); }
    void CheckBox5Click(TObject*) { InvertBoxClick(5); }
    void CheckBox6Click(TObject*) { InvertBoxClick(6); }
    void CheckBox7Click(TObject*) { InvertBoxClick(7); }
    void CheckBox8Click(TObject*) { InvertBoxClick(8); }
    void CheckBox9Click(TObject*) { InvertBoxClick(9); }
    void CheckBox10Click(TObject*) { InvertBoxClick(10); }
    void RadioGroup1Click(TObject* Sender);
    void Button1Click(TObject* Sender);

    // Methods the handlers call.
    void SetTitleLeftAxis();
    void ShowSeries(int32_t seriesNumber, int32_t channel);
    // The calibration parser: Open passes it the text of the side file, or the defaults.
    void func(unsigned char* buffer);

    void FilterHullX(double cutoff, int32_t n) { FilterSlot(1, cutoff, n); }
    void FilterHullY(double cutoff, int32_t n) { FilterSlot(2, cutoff, n); }
    void FilterHullZ(double cutoff, int32_t n) { FilterSlot(3, cutoff, n); }
    void FilterPilotX(double cutoff, int32_t n) { FilterSlot(4, cutoff, n); }
    void FilterPilotY(double cutoff, int32_t n) { FilterSlot(5, cutoff, n); }
    void FilterPilotZ(double cutoff, int32_t n) { FilterSlot(6, cutoff, n); }
    void FilterNavX(double cutoff, int32_t n) { FilterSlot(7, cutoff, n); }
    void FilterNavY(double cutoff, int32_t n) { FilterSlot(8, cutoff, n); }
    void FilterNavZ(double cutoff, int32_t n) { FilterSlot(9, cutoff, n); }
    void FilterSpare(double cutoff, int32_t n) { FilterSlot(10, cutoff, n); }

    void SortHullX(int32_t n) { SortSlot(1, n); }
    void SortHullY(int32_t n) { SortSlot(2, n); }
    void SortHullZ(int32_t n) { SortSlot(3, n); }
    void SortPilotX(int32_t n) { SortSlot(4, n); }
    void SortPilotY(int32_t n) { SortSlot(5, n); }
    void SortPilotZ(int32_t n) { SortSlot(6, n); }
    void SortNavigatorX(int32_t n) { SortSlot(7, n); }
    void SortNavigatorY(int32_t n) { SortSlot(8, n); }
    void SortNavigatorZ(int32_t n) { SortSlot(9, n); }
    void SortSpare(int32_t n) { SortSlot(10, n); }
    void SortHullXFiltered(int32_t n) { SortSlotFiltered(1, n); }
    void SortHullYFiltered(int32_t n) { SortSlotFiltered(2, n); }
    void SortHullZFiltered(int32_t n) { SortSlotFiltered(3, n); }
    void SortPilotXFiltered(int32_t n) { SortSlotFiltered(4, n); }
    void SortPilotYFiltered(int32_t n) { SortSlotFiltered(5, n); }
    void SortPilotZFiltered(int32_t n) { SortSlotFiltered(6, n); }
    void SortNavigatorXFiltered(int32_t n) { SortSlotFiltered(7, n); }
    void SortNavigatorYFiltered(int32_t n) { SortSlotFiltered(8, n); }
    void SortNavigatorZFiltered(int32_t n) { SortSlotFiltered(9, n); }
    void SortSpareFiltered(int32_t n) { SortSlotFiltered(10, n); }

    // One routine per family, driven by the slot table.
    void ChannelBoxClick(int slot);
    void InvertBoxClick(int slot);
    // Run gets the slot's samples, its filtered array, the cutoff in Hz and the number of samples.
    // The filtered array is what ShowSeries then draws for that slot.
    void FilterSlot(int slot, double cutoff, int32_t numSamples) {
        Run(Samples(slot), Filtered(slot), cutoff, numSamples);
    }
    void SortSlot(int slot, int32_t numSamples) {
        // The count table is indexed by the slot number itself, not by slot minus 1. The filtered
        // variant below fills the separate filtered table from the filtered array.
        CountImpacts(Samples(slot), numSamples, FileSampleCount, ICILevels, ICICounts[slot]);
    }
    void SortSlotFiltered(int slot, int32_t numSamples) {
        CountImpacts(Filtered(slot), numSamples, FileSampleCount, ICILevels, ICICountsFiltered[slot]);
    }

private:
    // Called once from the constructor; the order of creation fixes each component's index.
    void CreateComponents();  // the form description
    // The stretch of Open1Click that sets the window up for the recording just read.
    void ResetForNewRecording(bool calibrationFromDefaults, const std::string& timeText);
};

// The destructor resets this to null only when it points at the window being destroyed.
extern TForm1* Form1;
