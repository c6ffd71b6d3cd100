// Text dumps of the race set-up record and its parts, line by line through
// the engine's text output (ek::MesOutput). The Output and Disp forms start at
// the given column and row, one line per row; the Print form writes at column
// -127, rows from -127 upwards. Cars and transmissions are named by their own
// ids through the game's name tables.
#pragma once

#include "engine/ekSConfigPlay.h"

namespace ek {

void Output_ConfigCarType(const SConfigCarType& r, int column, int row);

void Output_ConfigMyCar(const SConfigMyCar& r, int column, int row);
void Print_ConfigMyCar(const SConfigMyCar& r);
void Disp_ConfigMyCar(const SConfigMyCar& r, int column, int row);

void Output_ConfigRaceField(const SConfigRaceField& r, int column, int row);
void Print_ConfigRaceField(const SConfigRaceField& r);
void Disp_ConfigRaceField(const SConfigRaceField& r, int column, int row);

void Output_ConfigFriend(const SConfigFriend& r, int column, int row);
void Print_ConfigFriend(const SConfigFriend& r);
void Disp_ConfigFriend(const SConfigFriend& r, int column, int row);

void Output_ConfigTarget(const SConfigTarget& r, int column, int row);
void Print_ConfigTarget(const SConfigTarget& r);
void Disp_ConfigTarget(const SConfigTarget& r, int column, int row);

void Output_ConfigSampling(const SConfigSampling& r, int column, int row);
void Print_ConfigSampling(const SConfigSampling& r);
void Disp_ConfigSampling(const SConfigSampling& r, int column, int row);

void Output_ConfigPlay(const SConfigPlay& r, int column, int row);
void Print_ConfigPlay(const SConfigPlay& r);
void Disp_ConfigPlay(const SConfigPlay& r, int column, int row);

}  // namespace ek
