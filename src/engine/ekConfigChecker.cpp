/*
 * Writes set-up records as text, one section per function. Each section prints from the row it is
 * given and returns the next free one, so Play can stack sections without knowing their lengths.
 * The public functions are thin wrappers that drop the returned row. While pMesSink is null
 * MesOutput shows nothing, yet the name lookups in its arguments still run and the rows still
 * advance.
 */
#include "engine/ekConfigChecker.h"

#include "engine/ekDebug.h"
#include "engine/ekExtEnum.h"
#include "engine/ekSTireDimension.h"
#include "game/GameNameTable.h"

namespace ek {
namespace {

constexpr int kPrintPos = -127;

// Each dump writes its lines from `row` on and returns the row after them.
const char* TrueFalse(int b) { return b ? "true" : "false"; }

// Takes two rows, a length the enclosing sections inherit: MyCar adds three of its own, so from
// row 10 it returns 15.
int CarType(const SConfigCarType& r, int column, int row) {
    MesOutput(column, row++, "CarId: %s \n", nsGameNameTable::CarName(enGameCarId(r.eCarId)));
    // A temporary STireDimension is built from the record just to ask whether it is valid; nothing
    // is kept.
    MesOutput(column, row++, " spork:%d / tireDim:%s \n", r.nSpork,
              STireDimension(r).IsInvalid() ? "INVALID !!!" : " ok.");
    return row;
}

int MyCar(const SConfigMyCar& r, int column, int row) {
    MesOutput(column, row++, "\t---<MyCar>---");
    row = CarType(r.CarType, column, row);
    MesOutput(column, row++, "AtMt: %s \n", nsGameNameTable::TransmissionName(enGameTransmission(r.eAtMt)));
    MesOutput(column, row++, "bPin: %s \n", TrueFalse(r.bPin));
    return row;
}

// The installed hook has priority and gets the id unchecked. Without it the static table is read,
// where the range test keeps the index inside 0..4 and sends other ids to entry 0.
const char* CourseName(int course) {
    if (pGameCourseName) return pGameCourseName(enGameCourseId(course));
    return nsGameNameTable::kCourseNames[(course >= 0 && course <= 4) ? course : 0];
}

int RaceField(const SConfigRaceField& r, int column, int row) {
    MesOutput(column, row++, "\t---<RaceField>---");
    MesOutput(column, row++, "Stage: %s \n", CourseName(r.eCourse));
    return row;
}

int Friend(const SConfigFriend& r, int column, int row) {
    MesOutput(column, row++, "\t---<Friend>---");
    MesOutput(column, row++, "NoBoost: %s \n", TrueFalse(r.bNoBoost));
    MesOutput(column, row++, "MyPcbId:  %d \n", r.nMyPcbId);
    MesOutput(column, row++, "FriendNum: [%d] \n", r.nFriendNum);
    // All four slots are printed whatever nFriendNum says, so the section has a fixed length of 16
    // rows: 4 heading rows and 3 for each slot.
    for (int i = 0; i < 4; ++i) {
        MesOutput(column, row++, "pcb%d :%s \n", i, TrueFalse(r.bPcbAry[i]));
        row = CarType(r.CarType[i], column, row);
    }
    return row;
}

int Target(const SConfigTarget& r, int column, int row) {
    MesOutput(column, row++, "\t---<Target>---");
    for (int i = 0; i < SConfigTarget::kNum; ++i) row = CarType(r.CarType[i], column, row);
    return row;
}

int Sampling(const SConfigSampling& r, int column, int row) {
    MesOutput(column, row++, "\t---<Sampling>---");
    // Tests the pointer alone; the data behind it is not read.
    MesOutput(column, row++, "File:  %s \n", r.pFile ? "Exist." : "null !!");
    return row;
}

// Car, course and sampling are printed in every mode and take 9 rows together. Single mode then
// adds the targets, battle mode the friends and the targets, and other modes stop after the common
// part.
int Play(const SConfigPlay& r, int column, int row) {
    row = MyCar(r.MyCar, column, row);
    row = RaceField(r.RaceField, column, row);
    row = Sampling(r.Sampling, column, row);
    if (r.eGameMode == GAME_MODE_SINGLE) {
        row = Target(r.Target, column, row);
    } else if (r.eGameMode == GAME_MODE_BATTLE) {
        row = Friend(r.Friend, column, row);
        row = Target(r.Target, column, row);
    }
    return row;
}

}  // namespace

// The wrappers exist because the section functions are local to this file and return a row that
// callers do not get.
void Output_ConfigCarType(const SConfigCarType& r, int column, int row) { CarType(r, column, row); }

void Output_ConfigMyCar(const SConfigMyCar& r, int column, int row) { MyCar(r, column, row); }
// The constant serves as both column and first row. The row still advances, so the fifth and last
// line of this dump arrives at row -123.
void Print_ConfigMyCar(const SConfigMyCar& r) { MyCar(r, kPrintPos, kPrintPos); }
void Disp_ConfigMyCar(const SConfigMyCar& r, int column, int row) { MyCar(r, column, row); }

void Output_ConfigRaceField(const SConfigRaceField& r, int column, int row) { RaceField(r, column, row); }
void Print_ConfigRaceField(const SConfigRaceField& r) { RaceField(r, kPrintPos, kPrintPos); }
void Disp_ConfigRaceField(const SConfigRaceField& r, int column, int row) { RaceField(r, column, row); }

void Output_ConfigFriend(const SConfigFriend& r, int column, int row) { Friend(r, column, row); }
void Print_ConfigFriend(const SConfigFriend& r) { Friend(r, kPrintPos, kPrintPos); }
void Disp_ConfigFriend(const SConfigFriend& r, int column, int row) { Friend(r, column, row); }

void Output_ConfigTarget(const SConfigTarget& r, int column, int row) { Target(r, column, row); }
void Print_ConfigTarget(const SConfigTarget& r) { Target(r, kPrintPos, kPrintPos); }
void Disp_ConfigTarget(const SConfigTarget& r, int column, int row) { Target(r, column, row); }

void Output_ConfigSampling(const SConfigSampling& r, int column, int row) { Sampling(r, column, row); }
void Print_ConfigSampling(const SConfigSampling& r) { Sampling(r, kPrintPos, kPrintPos); }
void Disp_ConfigSampling(const SConfigSampling& r, int column, int row) { Sampling(r, column, row); }

void Output_ConfigPlay(const SConfigPlay& r, int column, int row) { Play(r, column, row); }
void Print_ConfigPlay(const SConfigPlay& r) { Play(r, kPrintPos, kPrintPos); }
void Disp_ConfigPlay(const SConfigPlay& r, int column, int row) { Play(r, column, row); }

}  // namespace ek
