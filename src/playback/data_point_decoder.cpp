/*
 * Turns the record at the playback position into values for the simulator, in two steps that share
 * CurrentValues. LoadCurrentDataPoint clamps the position, decodes the record and scales its
 * throttles; ApplyCurrentDataPoint derives the commands, refreshes the data windows, converts the
 * engine values and hands over to the writer. The conversion changes CurrentValues in place, so
 * each apply needs a fresh load before it.
 */
#include "playback/data_point_decoder.h"

#include <XPLMDataAccess.h>

#include "base/conversions.h"
#include "data/data_file_store.h"
#include "host/dataref_catalogue.h"
#include "host/host_facts.h"
#include "playback/playback_controller.h"
#include "playback/playback_panel.h"
#include "playback/simulator_writer.h"

namespace tarnwick {

DataPointValues CurrentValues;
double TargetAltitude = 0.0;
float RollCommand = 0.0f;
float PitchCommand = 0.0f;
float YawCommand = 0.0f;
float FlapDetentRatio = 0.0f;

namespace {

// 1 once the last LoadCurrentDataPoint decoded a loaded record; a file with
// no whole record leaves nothing to apply.
int CurrentValuesDecoded = 0;

constexpr double kFeetPerMetre = 3.280839895013123;

// Chooses the record to decode, with the clamps at both ends of the file.
int ChooseRecordIndex() {
    // Leaving the file at either end stops playback. With LastRecord 100, point 101 becomes 100
    // and stops, while arriving exactly on 100 does not stop here.
    if (CurrentPoint < 1) {
        CurrentPoint = 1;
        CurrentRecord = 0;
        Running = 0;
        return 0;
    }
    if (CurrentPoint > LastRecord) {
        CurrentPoint = CurrentRecord = LastRecord;
        Running = 0;
        return LastRecord;
    }
    // CurrentRecord is CurrentPoint or one less; kept inside the file regardless.
    return CurrentRecord < 0 ? 0 : (CurrentRecord > LastRecord ? LastRecord : CurrentRecord);
}

// Multiplies forward settings by the forward limit and negative ones by four times the negated
// reverse limit. With a reverse limit of -1, a setting of -0.2 becomes -0.8. The limits are read
// afresh at each load.
void ScaleThrottles() {
    const float forward = XPLMGetDataf(FlightRefHandles[FlightThrottleMaxForward]);
    const float reverse = XPLMGetDataf(FlightRefHandles[FlightThrottleMaxReverse]);
    for (EngineGauges &engine : CurrentValues.Engine) {
        const float v = engine.Throttle;
        engine.Throttle = v < 0.0f ? static_cast<float>(static_cast<double>(v) * 4.0 * -static_cast<double>(reverse))
                                   : v * forward;
    }
}

// The percentage is truncated, so point 199 of 200 shows 99 and 100 appears only at the last
// record.
void ShowPosition() {
    Panel().ShowCurrentPoint(CurrentPoint);
    // A file of one record is at its end.
    const int progress = LastRecord > 0 ? TruncateToInt(static_cast<float>(CurrentPoint) /
                                                        static_cast<float>(LastRecord) * 100.0f)
                                        : (LastRecord == 0 ? 100 : 0);
    Panel().ShowProgress(progress);
}

// Flips the sign, then divides by the limit of the side the result falls on. With both limits 20,
// a deflection of -10 gives 0.5 and one of 10 gives -0.5.
float CommandFromDeflection(float deflection, float upLimit, float downLimit) {
    const float d = -deflection;
    return d >= 0.0f ? d / upLimit : d / downLimit;
}

void DeriveCommands() {
    const DataPointValues &v = CurrentValues;
    RollCommand = CommandFromDeflection(v.Aileron, InitialAircraftValues[AircraftAileronUp],
                                        InitialAircraftValues[AircraftAileronDown]);
    PitchCommand = CommandFromDeflection(v.Elevator, InitialAircraftValues[AircraftElevatorUp],
                                         InitialAircraftValues[AircraftElevatorDown]);
    YawCommand = -v.Rudder / InitialAircraftValues[AircraftRudder];
}

// Must run once per decoded record, because each value is overwritten with its scaled one: an Itt
// of 375 becomes 0.5, and a second pass would divide it again.
void ConvertEngineValues() {
    for (EngineGauges &engine : CurrentValues.Engine) {
        engine.Itt /= 750.0f;
        engine.Thrust *= 4.0f;
        engine.FuelFlow = static_cast<float>(static_cast<double>(engine.FuelFlow) / 12000.0);
        engine.Egt /= 600.0f;
        engine.OilTemp /= 150.0f;
        engine.OilPress /= 300.0f;
    }
}

}  // namespace

void LoadCurrentDataPoint() {
    if (LastRecord < 0 || DataPointBuffer == nullptr) {
        // Nothing was loaded: nothing to decode, and playback cannot run.
        CurrentPoint = CurrentRecord = 0;
        Running = 0;
        CurrentValuesDecoded = 0;
        ShowPosition();
        return;
    }
    const int index = ChooseRecordIndex();
    DecodeDataPoint(RecordAt(index), CurrentValues);
    CurrentValuesDecoded = 1;
    // Also covers a file of one record, where the clamp has just set the point to 1 and this puts
    // it back to 0.
    if (index >= LastRecord) CurrentPoint = CurrentRecord = LastRecord;
    ScaleThrottles();
    ShowPosition();
}

void ApplyCurrentDataPoint() {
    if (DataFile == nullptr) {
        Panel().ReportProblem(PlaybackProblem::NoDataFile);
        return;
    }
    if (CurrentValuesDecoded == 0) {
        Panel().ReportProblem(PlaybackProblem::NoDataPoints);
        return;
    }
    TargetAltitude = CurrentValues.Altitude;
    // Below version 800 the recorded altitude counts as height above the ground, so the ground's
    // elevation in feet is added.
    if (XPlaneVersion < 800) TargetAltitude += GetGroundElevation();
    DeriveCommands();
    FlapDetentRatio = GetFlapDetentRatio(CurrentValues.Flaps);
    // Comes before ConvertEngineValues, while the engine values are still in the record's units.
    Panel().RefreshDataWindows();
    ConvertEngineValues();
    SetEngineAndPositionData();
    SetControlAndInstrumentData();
}

// The listed settings give their value divided by 40, and the others give 1. Fractions are cut
// first, so 5.9 counts as 5 and gives 0.125, while 3 gives 1.
float GetFlapDetentRatio(float flaps) {
    // Tested first because TruncateToInt turns NaN into 0, which would select the ratio 0.
    if (flaps != flaps) return 1.0f;  // not a number: no detent
    switch (TruncateToInt(flaps)) {
        case 0: return 0.0f;
        case 1: return 0.025f;
        case 2: return 0.05f;
        case 5: return 0.125f;
        case 10: return 0.25f;
        case 15: return 0.375f;
        case 20: return 0.5f;
        case 25: return 0.625f;
        case 30: return 0.75f;
        default: return 1.0f;
    }
}

// Elevation less height above ground, turned from metres into feet: 300 m and 100 m leave 200 m,
// about 656 ft.
double GetGroundElevation() {
    const float heightAboveGround = XPLMGetDataf(AircraftRefHandles[AircraftHeightAgl]);
    const float elevation = XPLMGetDataf(FlightRefHandles[FlightElevation]);
    return (static_cast<double>(elevation) - static_cast<double>(heightAboveGround)) * kFeetPerMetre;
}

}  // namespace tarnwick
