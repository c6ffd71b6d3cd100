// The stereo settings file data/csv/monitor_3d.csv: two header lines, then one
// "KEY,value" line per setting with its comment. The reader takes a table
// already parsed; the writer gives the whole text, which SaveConfig and the
// sample data both write.
#pragma once

#include <string>

#include "draw/Monitor3D.h"

class clCSVObject;

namespace nsMonitor3DFile {

// Fills *out (pre-set by the caller, normally to the built-in defaults) from
// the table, clamping numbers to their ranges. False when a header label or a
// key other than USE_3D and SWITCH_TYPE is missing; *out is then partly
// written and must not be used.
bool Read(const clCSVObject& csv, clMonitor3D::stSetting* out);
// The same from a file; false also when it cannot be opened.
bool ReadFile(const char* path, clMonitor3D::stSetting* out);

// The file's text. The change-player flag, viewer offsets, near, far and the
// field of view are not part of it.
std::string Text(const clMonitor3D::stSetting& s);
// A float as the file holds it: the stream's default form, or fixed notation
// with six significant digits where that would need an exponent (the table
// reader has none).
std::string FloatText(float v);

// Writes the text to a temporary file beside path, syncs it and renames it
// over path, so a cut at any point leaves the old file or the new one whole.
// False, with *error set and the old file untouched, when any step fails.
bool WriteFile(const char* path, const std::string& text, std::string* error);

const char* SwitchKeyword(int sw);
const char* TypeKeyword(int type);

}  // namespace nsMonitor3DFile
