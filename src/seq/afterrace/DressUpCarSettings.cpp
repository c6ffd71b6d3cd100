/*
 * Fills the car display's parameter record from two CSV tables and sets up the lights, shadow and
 * tyres for the cars. ReadCarSettings asks FindLine for a line and column, then ReadCell
 * overwrites single fields, so the caller's values survive wherever a cell has no number.
 * PrepareCarStage does not use the tables; it works on the display and the shared light and shadow
 * managers.
 */
#include "seq/afterrace/DressUpCarSettings.h"

#include <cstdio>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Matrix.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/ShadowManager.h"
#include "system/LightControl.h"

namespace nsDressUpParts {

namespace {

const char* const kParamFile = "data/csv/load_csv/seq_param.csv";

// The section's line holding `key` and the column of `header`; false when
// either lies outside the section.
struct stSection {
    // Doubles as the found flag: it stays null unless line and column were both found, so callers
    // test it before they use the rest.
    const clCSVObject* csv = nullptr;
    int line = -1, column = -1, end = 0;
};

stSection FindLine(const char* path, const char* section, const std::string& key, const char* header) {
    stSection s;
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject(path) : nullptr;
    if (!csv || !csv->isOpen()) return s;
    // As used here, getColumnNo yields a line and getRowNo a column. The section runs from its
    // opening marker to its end marker, or to the end of the sheet when the end marker is missing.
    const int first = csv->getColumnNo(std::string("<<") + section + ">>", 0, 0, 0, 0);
    if (first < 0) return s;
    int end = csv->getColumnNo(std::string("<<end_") + section + ">>", 0, unsigned(first), 0, 0);
    if (end < 0) end = int(csv->getSheet().size());
    const unsigned lines = unsigned(end - first);
    s.line = csv->getColumnNo(key, 0, unsigned(first), 0, lines);
    s.column = csv->getRowNo(header, 0, unsigned(first), 0, lines);
    if (s.line >= 0 && s.column >= 0) s.csv = csv;
    s.end = end;
    return s;
}

// Cell (column + i) of `line` into out when it holds a number.
void ReadCell(const stSection& s, int line, int i, float* out) {
    const std::string& cell = s.csv->getCellOrEmpty(s.column + i, line);
    float v = 0;
    if (!cell.empty() && strToFloat(&v, cell.c_str(), int(cell.size())) != 0) *out = v;
}

void ReadCamera(const stSection& s, int line, stCameraRecord* c) {
    float* cells[7] = {&c->position.x, &c->position.y, &c->position.z, &c->target.x,
                       &c->target.y,   &c->target.z,   &c->height};
    for (int i = 0; i < 7; ++i) ReadCell(s, line, i, cells[i]);
}

}  // namespace

void ReadCarSettings(const char* cameraFile, enGetPartsType type, stDressUpCarParam* p) {
    const char* name = PartsTypeName(type);
    char key[64];
    std::snprintf(key, sizeof key, "Dress Up Parts %s Left", name);
    stSection s = FindLine(cameraFile, "camera_data", key, "POS_X");
    // The two lines below the found one are read only while they lie before the section's end, so
    // a short block leaves the later cameras at their defaults instead of taking cells from
    // outside.
    if (s.csv)
        for (int k = 0; k < 3; ++k)
            if (s.line + k < s.end) ReadCamera(s, s.line + k, &p->camera[k]);
    std::snprintf(key, sizeof key, "Dress Up Parts %s Get", name);
    s = FindLine(cameraFile, "camera_data", key, "POS_X");
    if (s.csv) ReadCamera(s, s.line, &p->getCamera);
    s = FindLine(kParamFile, "param_data", "Dress Up", "turn speed");
    if (s.csv) {
        // unused2 is an int, so it passes through a float to share the loop and is converted back
        // even when its cell is empty.
        float unusedInt = float(p->unused2);
        float* cells[8] = {&p->turnSpeed, &unusedInt,    &p->unused1,     &p->spinSpeed,
                           &p->spinAccel, &p->spinLimit, &p->launchSpeed, &p->launchAccel};
        for (int i = 0; i < 8; ++i) ReadCell(s, s.line, i, cells[i]);
        p->unused2 = clCSVObject::cellFloatToInt(unusedInt);
    }
}

void PrepareCarStage(cl2DMenuForCarDisp& d) {
    d.InitLight();
    if (clLightControl* lc = clLightControl::getInstance()) lc->getSet(lc->getCurrent()).lighting = 1;
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        shadows->SetLightVector(0, clVector3f(0, 1, 0));
        // Releasing comes before CreateShadow, or the new shadow would be released with the
        // others.
        shadows->ReleaseShadowAll();
        d.shadowHandle = shadows->CreateShadow("");
        d.shadowHandle.SetDrawFlag(true);
        d.shadowHandle.SetPolygonDraw(true);
        d.shadowHandle.SetPolyScale(d.shadowScale[0], d.shadowScale[1]);
    }
    for (clCarMenu* car : d.cars)
        if (car && car->disp)
            for (int tyre = 0; tyre < 4; ++tyre)
                car->disp->SetTireLocalMatrix(clCarDispInterface::emTireID(tyre), clMatrix44f());
}

}  // namespace nsDressUpParts
