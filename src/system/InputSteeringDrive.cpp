/*
 * Keeps one process-wide pointer to the installed drive; the pointer starts null and owns nothing.
 */
#include "system/InputSteeringDrive.h"

namespace {
clInputSteeringDrive* l_drive = nullptr;
}

clInputSteeringDrive::~clInputSteeringDrive() = default;
clInputSteeringDrive* clInputSteeringDrive::get() { return l_drive; }
void clInputSteeringDrive::set(clInputSteeringDrive* drive) { l_drive = drive; }
