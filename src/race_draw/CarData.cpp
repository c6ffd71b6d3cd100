/*
 * Resolves one car's model paths, texture names, node names and measurements from CSV tables
 * according to its chosen parts. The constructor does all the loading: first the car's own table,
 * section by section, then the shared wheel table, whose entries replace the car's default wheel.
 * Directories found early are prefixed to later paths, so the loading order matters. The getters
 * only read the stored results, and the pointers they return stay valid as long as this object
 * lives. A missing section, row or column leaves the default in place.
 */
#include "race_draw/CarData.h"

#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "race_draw/CarCsvSection.h"

namespace {

// Indexed by car id minus 1, so the order must match the car ids.
const char* const CSV_FILES[8] = {"data/csv/car/grb.csv",  "data/csv/car/fc3s.csv", "data/csv/car/se3p.csv",
                                  "data/csv/car/ncec.csv", "data/csv/car/z34.csv",  "data/csv/car/bnr34.csv",
                                  "data/csv/car/fd3s.csv", "data/csv/car/cz4a.csv"};
const char* const WHEEL_FILE = "data/csv/car/wheel.csv";

// Row keys of the parts section in the order of enPartsNull; the loader and GetPartsNullName use
// the same index.
const char* const PartsNames[clCarData::PARTS_NULL_MAX] = {"FIN",
                                                           "Normal Wing",
                                                           "GT-Wing Straight",
                                                           "GT-Wing 3D",
                                                           "Normal Bonnet",
                                                           "AeroBonnet",
                                                           "Carbon Bonnet",
                                                           "e-Bonnet(BodyColor)",
                                                           "e-Bonnet(Carbon)",
                                                           "Rear Lamp Half",
                                                           "Rear Lamp Off",
                                                           "Light On",
                                                           "Light Off"};

// By vinyl id 1..17.
const char* const VinylNames[17] = {
    "Default Vinyl", "Line Single", "Line Double", "Line TireTrack", "Fire Solid",   "Fire Gradation",
    "Fire Paint",    "Trival 1",    "Trival 2",    "drelo blinko",   "drelo vortex", "Competition 1",
    "Competition 2", "Japanism 1",  "Japanism 2",  "Graffiti 1",     "Graffiti 2"};

// LoadCSVShadow computes the index into this list: the second six are the aero body, each six
// holds three wing pairs, and the odd entry of a pair has the fin.
const char* const ShadowNames[12] = {"Normal",
                                     "Normal + FIN",
                                     "GT Wing St",
                                     "GT Wing St + FIN",
                                     "GT Wing 3D",
                                     "GT Wing 3D + FIN",
                                     "Aero + Normal",
                                     "Aero + Normal + FIN",
                                     "Aero + GT Wing St",
                                     "Aero + GT Wing St + FIN",
                                     "Aero + GT Wing 3D",
                                     "Aero + GT Wing 3D + FIN"};

// By wheel id 1..13; wheel 1 is the car's own wheel and has no column.
const char* const WHEEL_LIST[14] = {nullptr,
                                    nullptr,
                                    "RE30 - Bronze",
                                    "RE30 - Chrome Silver",
                                    "TE37 - Bronze",
                                    "TE37 - White",
                                    "GT-C - Mercury Silver",
                                    "GT-C - Spark Silver",
                                    "SS-EX - Diamond Cut",
                                    "SS-EX - Shining Silver",
                                    "BL-10-SX Triple Chrome Plated",
                                    "BL-10-SX - Spark Silver",
                                    "X401 - Triple Chrome Plated",
                                    "X401 - Deep Black"};

// By stage id 1..4.
const char* const CourseNames[4] = {"Chicago", "London", "Sanfrancisco", "NewYork"};

const float MENU_SHADOW_SCALE[2] = {0.9f, 1.2f};

// Lets callers test for a missing entry with a null check. The pointer refers to the string
// itself, so it must not be given a temporary.
const char* NullIfEmpty(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

float CellFloat(const std::string& cell) { return strToFloat(cell.data(), static_cast<int>(cell.size())); }

}  // namespace

struct clCarData::stPimpl {
    clCarConstructParam param;
    bool menu;
    std::string modelDir;
    std::string wheelDir;
    // In the three model arrays, index 0 is the high, 1 the middle and 2 the low level of detail.
    std::string bodyModel[3];
    std::string wheelModel[3];
    std::string tireModel[3];
    std::string baseTex;
    std::string baseSpecularTex;
    // Body colours 1 to 8 sit at index 0 to 7, here and in vinylTex.
    std::string colorTex[8];
    std::string vinylTex[8];
    std::string shadowTex;
    std::string specularTex;
    std::string partsNull[PARTS_NULL_MAX];
    std::string dropShadowTex;
    std::string wheelHighBaseTex;
    std::string wheelHighColorTex;
    std::string wheelLowBaseTex;
    std::string wheelLowColorTex;
    // The car's own low wheel texture, kept apart because LoadCSVWheel may overwrite
    // wheelLowColorTex.
    std::string wheelDefaultLowBaseTex;
    std::string wheelHighBaseSpecular;
    std::string wheelHighSpecular;
    std::string wheelLowBaseSpecular;
    std::string wheelLowSpecular;
    // These values hold when the tables give none: unscaled tyres, no offset and an unscaled
    // shadow.
    float frontScaling = 1.0f;
    float rearScaling = 1.0f;
    clVector3f frontTranslate{0.0f, 0.0f, 0.0f};
    clVector3f rearTranslate{0.0f, 0.0f, 0.0f};
    int wheelSpork = 5;
    float bodyHeight = 0.0f;
    float shadowScale[2] = {1.0f, 1.0f};

    stPimpl(const clCarConstructParam& p, bool m) : param(p), menu(m) {}

    // Part id 1 is the normal body; any other id, 0 included, selects the aero rows.
    bool aero() const { return param.GetParts().m_aero != 1; }

    void LoadCSVEnv(const clCSVObject& t);
    void LoadCSVModel(const clCSVObject& t);
    void LoadCSVBaseColor(const clCSVObject& t);
    void LoadCSVBodyColor(const clCSVObject& t);
    void LoadCSVVinyl(const clCSVObject& t);
    void LoadCSVShadow(const clCSVObject& t);
    void LoadCSVSpecular(const clCSVObject& t);
    void LoadCSVNull(const clCSVObject& t);
    void LoadCSVTire(const clCSVObject& t);
    void LoadCSVOther(const clCSVObject& t);
    void LoadCSVOther2(const clCSVObject& t);
    void LoadCSVWheel(const clCSVObject& t);
};

void clCarData::stPimpl::LoadCSVEnv(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<env>>", "<<end-env>>");
    const std::string& cell = s.cell(s.row("Directory"), s.column("Path"));
    if (!clCarCsvSection::isSet(cell)) return;
    modelDir = "data/model/" + cell + "/";
    // Both directories start out the same; LoadCSVWheel later points wheelDir elsewhere for a
    // chosen wheel. Without this cell both stay empty and later paths are bare file names.
    wheelDir = modelDir;
}

void clCarData::stPimpl::LoadCSVModel(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<model>>", "<<end-model>>");
    const int body = s.row(aero() ? "Aero Body" : "Normal Body");
    const int tire = s.row("Default Tire");
    // Wheel 1 is the car's own and comes from this table. For any other wheel the row is -1, so
    // store skips it and LoadCSVWheel supplies the model.
    const int wheel = param.GetParts().m_wheel == 1 ? s.row("Default Wheel") : -1;
    auto store = [&](std::string* out, int row, int column) {
        const std::string& cell = s.cell(row, column);
        // An unset cell leaves the target as it was, so no path ends in a bare directory.
        if (row >= 0 && clCarCsvSection::isSet(cell)) *out = modelDir + cell;
    };
    auto storeRow = [&](int lod, int column) {
        store(&bodyModel[lod], body, column);
        store(&tireModel[lod], tire, column);
        store(&wheelModel[lod], wheel, column);
    };
    if (menu) {
        const int column = s.column("Menu");
        if (column < 0) return;
        // The menu has one model column, so all three levels of detail get the same file and
        // callers can ask for any of them.
        for (int lod = 0; lod < 3; ++lod) storeRow(lod, column);
        return;
    }
    const char* const columns[3] = {"LOD high", "LOD middle", "LOD low"};
    // A missing column gives -1 and leaves that level empty without affecting the other two.
    for (int lod = 0; lod < 3; ++lod) storeRow(lod, s.column(columns[lod]));
}

void clCarData::stPimpl::LoadCSVBaseColor(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<base-texture>>", "<<end-base-texture>>");
    const int column = s.column("Texture");
    if (column < 0) return;
    const std::string kind = aero() ? "Aero" : "Normal";
    // Taken as written: these names are matched against model materials.
    const int base = s.row(kind + " Base");
    if (base >= 0) baseTex = s.cell(base, column);
    const int specular = s.row(kind + " Specular");
    if (specular >= 0) baseSpecularTex = s.cell(specular, column);
    const int wheel = s.row("Wheel Low Base");
    if (wheel >= 0) {
        wheelLowBaseTex = s.cell(wheel, column);
        // Needs wheelDir from LoadCSVEnv and must run before LoadCSVWheel changes it, or the car's
        // texture would be sought in the wheel's directory.
        wheelLowColorTex = wheelDir + wheelLowBaseTex;
        wheelDefaultLowBaseTex = wheelLowColorTex;
    }
}

void clCarData::stPimpl::LoadCSVBodyColor(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<body-color>>", "<<end-body-color>>");
    const int column = s.column("Texture");
    // All eight colours are loaded, not just the chosen one, because GetColorTexName can be asked
    // for any colour.
    for (int n = 1; n <= 8; ++n) {
        const std::string& cell = s.cell(s.row("Body Color" + std::to_string(n)), column);
        if (clCarCsvSection::isSet(cell)) colorTex[n - 1] = modelDir + cell;
    }
}

void clCarData::stPimpl::LoadCSVVinyl(const clCSVObject& t) {
    const int vinyl = param.GetParts().m_vinyl;
    // Also keeps the index into VinylNames in range. Outside it the textures stay empty and
    // GetVinylTexName returns null.
    if (vinyl < 1 || vinyl > 17) return;
    const clCarCsvSection s(t, "<<vinyl-color>>", "<<end-vinyl-color>>");
    const int column = s.column(VinylNames[vinyl - 1]);
    // The aero body has rows of its own: colour 3 is read from "Aero + Body Color3" instead of
    // "Body Color3".
    const std::string prefix = aero() ? "Aero + " : "";
    for (int n = 1; n <= 8; ++n) {
        const std::string& cell = s.cell(s.row(prefix + "Body Color" + std::to_string(n)), column);
        if (clCarCsvSection::isSet(cell)) vinylTex[n - 1] = modelDir + cell;
    }
}

void clCarData::stPimpl::LoadCSVShadow(const clCSVObject& t) {
    const stCarParts parts = param.GetParts();
    // Any wing other than 1 or 3 counts as the straight GT wing. An aero body with wing 3 and fin
    // 1 gives 6 + 4 + 0 = 10, "Aero + GT Wing 3D".
    const int index = (parts.m_aero != 1 ? 6 : 0) +
                      (parts.m_wing == 1   ? 0
                       : parts.m_wing == 3 ? 4
                                           : 2) +
                      (parts.m_fin != 1 ? 1 : 0);
    const clCarCsvSection s(t, "<<shadow>>", "<<end-shadow>>");
    const std::string& cell = s.cell(s.row(ShadowNames[index]), s.column("Texture"));
    if (clCarCsvSection::isSet(cell)) shadowTex = modelDir + cell;
}

void clCarData::stPimpl::LoadCSVSpecular(const clCSVObject& t) {
    const int stage = static_cast<int>(param.m_stage);
    // Stage ids outside 1 to 4 have no row in this section, so the specular texture stays unset.
    if (stage < 1 || stage > 4) return;
    const clCarCsvSection s(t, "<<specular>>", "<<end-specular>>");
    const std::string& cell = s.cell(s.row(CourseNames[stage - 1]), s.column("Param"));
    if (clCarCsvSection::isSet(cell)) specularTex = modelDir + cell;
}

void clCarData::stPimpl::LoadCSVNull(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<parts>>", "<<end-parts>>");
    const int column = s.column("Null Name");
    for (int i = 0; i < PARTS_NULL_MAX; ++i) {
        const std::string& cell = s.cell(s.row(PartsNames[i]), column);
        // Stored without a directory: this is a name, not a path.
        if (clCarCsvSection::isSet(cell)) partsNull[i] = cell;
    }
}

void clCarData::stPimpl::LoadCSVTire(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<tire>>", "<<end-tire>>");
    const std::string prefix = aero() ? "Aero + " : "";
    // This column number hides the member param for the rest of the method; aero() still reads the
    // member.
    const int param = s.column("Param");
    auto scaling = [&](const char* key, float* out) {
        const int row = s.row(prefix + key);
        if (row < 0 || param < 0) return;
        const float v = CellFloat(s.cell(row, param));
        // Zero and negative values are refused, so a blank or bad cell cannot shrink the tyre to
        // nothing.
        if (v > 0.0f) *out = v;
    };
    scaling("Front Scaling", &frontScaling);
    scaling("Rear Scaling", &rearScaling);
    const int x = s.column("X"), y = s.column("Y"), z = s.column("Z");
    auto translate = [&](const char* key, clVector3f* out) {
        const int row = s.row(prefix + key);
        if (row < 0) return;
        // Each axis stands alone: a missing column leaves that axis at 0. Unlike the scaling, zero
        // and negative offsets are accepted.
        if (x >= 0) out->x = CellFloat(s.cell(row, x));
        if (y >= 0) out->y = CellFloat(s.cell(row, y));
        if (z >= 0) out->z = CellFloat(s.cell(row, z));
    };
    translate("Front Translate", &frontTranslate);
    translate("Rear Translate", &rearTranslate);
}

void clCarData::stPimpl::LoadCSVOther(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<other>>", "<<end-other>>");
    // Hides the member param here too; every value in this section is read from this one column.
    const int param = s.column("Param");
    if (param < 0) return;
    const int spork = s.row("Wheel Spork");
    if (spork >= 0) wheelSpork = s.cellInt(spork, param);
    const std::string& drop = s.cell(s.row("Shadow Texture"), param);
    // Relative to the common model directory, not to the car's own as the other textures are.
    if (clCarCsvSection::isSet(drop)) dropShadowTex = "data/model/" + drop;
    const int sx = s.row("Shadow Scale X");
    // An existing row replaces the default of 1; the constructor applies the menu factor
    // afterwards.
    if (sx >= 0) shadowScale[0] = CellFloat(s.cell(sx, param));
    const int sy = s.row("Shadow Scale Y");
    if (sy >= 0) shadowScale[1] = CellFloat(s.cell(sy, param));
}

void clCarData::stPimpl::LoadCSVOther2(const clCSVObject& t) {
    const clCarCsvSection s(t, "<<other2>>", "<<end-other2>>");
    const int row = s.row("Body Height");
    // The body names are column headings here, while in the model section they are row keys.
    const int column = s.column(aero() ? "Aero Body" : "Normal Body");
    if (row >= 0 && column >= 0) bodyHeight = CellFloat(s.cell(row, column));
}

void clCarData::stPimpl::LoadCSVWheel(const clCSVObject& t) {
    const int wheel = param.GetParts().m_wheel;
    // Wheel 1 has no column, and its null entry in WHEEL_LIST must not reach the string parameter
    // of column().
    if (wheel < 2 || wheel > 13) return;
    const clCarCsvSection s(t, "<<wheel>>", "<<end-wheel>>");
    const int column = s.column(WHEEL_LIST[wheel]);
    if (column < 0) return;
    const auto cell = [&](const char* key) -> const std::string& { return s.cell(s.row(key), column); };
    const int dir = s.row("Directory");
    // Must come before the path calls below, which read wheelDir when they run. Without the row
    // the car's own directory stays in use.
    if (dir >= 0) wheelDir = "data/model/" + s.cell(dir, column) + "/";
    // path stores a file with its directory, while name further down stores the bare cell; in
    // both, an unset cell keeps what the car's table gave.
    auto path = [&](const char* key, std::string* out) {
        const std::string& c = cell(key);
        if (clCarCsvSection::isSet(c)) *out = wheelDir + c;
    };
    auto name = [&](const char* key, std::string* out) {
        const std::string& c = cell(key);
        if (clCarCsvSection::isSet(c)) *out = c;
    };
    // As with the body, the menu uses one model for every level of detail.
    if (menu) {
        const std::string& c = cell("Menu Model");
        if (clCarCsvSection::isSet(c))
            for (std::string& m : wheelModel) m = wheelDir + c;
    } else {
        path("High Model", &wheelModel[0]);
        path("Middle Model", &wheelModel[1]);
        path("Low Model", &wheelModel[2]);
    }
    name("High Base Texture", &wheelHighBaseTex);
    path("High Color Texture", &wheelHighColorTex);
    name("Low Base Texture", &wheelLowBaseTex);
    // Replaces the car's default texture if the wheel has one; wheelDefaultLowBaseTex still holds
    // the car's.
    path("Low Color Texture", &wheelLowColorTex);
    name("High Base Specular", &wheelHighBaseSpecular);
    path("High Specular", &wheelHighSpecular);
    name("Low Base Specular", &wheelLowBaseSpecular);
    path("Low Specular", &wheelLowSpecular);
    const int spork = s.row("Wheel Spork");
    if (spork >= 0) {
        const int v = s.cellInt(spork, column);
        // Values below 1 are ignored, so the number from the car's table or the default of 5
        // remains.
        if (v >= 1) wheelSpork = v;
    }
}

clCarData::clCarData(const clCarConstructParam& param, bool menu) : m_pimpl(new stPimpl(param, menu)) {
    stPimpl& p = *m_pimpl;
    int car = static_cast<int>(param.m_car);
    // Ids are clamped to 0 to 8 before the shift to an index: -3 and 0 give -1 and load nothing, 8
    // and 12 both give 7, the last table.
    car = (car < 0 ? 0 : car > 8 ? 8 : car) - 1;
    if (car >= 0 && clCSVObjectManager::hasInstance()) {
        const clCSVObjectManager& cache = *clCSVObjectManager::getInstance();
        const clCSVObject* table = cache.LoadObject(CSV_FILES[car]);
        const clCSVObject* wheel = cache.LoadObject(WHEEL_FILE);
        if (table->isOpen()) {
            // Has to be first, because the loaders after it build their paths from modelDir and
            // wheelDir.
            p.LoadCSVEnv(*table);
            p.LoadCSVModel(*table);
            p.LoadCSVBaseColor(*table);
            p.LoadCSVBodyColor(*table);
            p.LoadCSVVinyl(*table);
            p.LoadCSVShadow(*table);
            p.LoadCSVSpecular(*table);
            p.LoadCSVNull(*table);
            p.LoadCSVTire(*table);
            p.LoadCSVOther(*table);
            p.LoadCSVOther2(*table);
        }
        // Runs last so that the chosen wheel overrides the wheel entries taken from the car's
        // table.
        if (wheel->isOpen()) p.LoadCSVWheel(*wheel);
    }
    if (menu) {
        // Applied to whatever is stored by now, the defaults included: a loaded scale of 2 and 1
        // becomes 1.8 and 1.2 in the menu.
        p.shadowScale[0] *= MENU_SHADOW_SCALE[0];
        p.shadowScale[1] *= MENU_SHADOW_SCALE[1];
    }
}

clCarData::~clCarData() = default;

namespace {
// Null means a level outside 0 to 2; a valid level without a file gives an empty string, so
// callers have to tell the two apart.
const char* Lod(const std::string (&paths)[3], int lod) {
    return lod >= 0 && lod < 3 ? paths[lod].c_str() : nullptr;
}
// Here both cases give null: a colour outside 1 to 8 and a colour without a texture.
const char* ByColor(const std::string (&paths)[8], int color) {
    return color >= 1 && color <= 8 ? NullIfEmpty(paths[color - 1]) : nullptr;
}
}  // namespace

const clCarConstructParam& clCarData::GetParam() const { return m_pimpl->param; }
bool clCarData::IsMenu() const { return m_pimpl->menu; }
const char* clCarData::GetModelDirectory() const { return m_pimpl->modelDir.c_str(); }
const char* clCarData::GetWheelDirectory() const { return m_pimpl->wheelDir.c_str(); }
const char* clCarData::GetBodyModelPath(int lod) const { return Lod(m_pimpl->bodyModel, lod); }
const char* clCarData::GetWheelModelPath(int lod) const { return Lod(m_pimpl->wheelModel, lod); }
const char* clCarData::GetTireModelPath(int lod) const { return Lod(m_pimpl->tireModel, lod); }
const char* clCarData::GetBaseTexName() const { return NullIfEmpty(m_pimpl->baseTex); }
const char* clCarData::GetBaseSpecularTexName() const { return NullIfEmpty(m_pimpl->baseSpecularTex); }
const char* clCarData::GetShadowTexName() const { return NullIfEmpty(m_pimpl->shadowTex); }
const char* clCarData::GetSpecularTexName() const { return NullIfEmpty(m_pimpl->specularTex); }
// Without an argument the colour comes from the car's own parts; the overloads below take any
// colour.
const char* clCarData::GetColorTexName() const {
    return ByColor(m_pimpl->colorTex, m_pimpl->param.GetParts().m_bodyColor);
}
const char* clCarData::GetVinylTexName() const {
    return ByColor(m_pimpl->vinylTex, m_pimpl->param.GetParts().m_bodyColor);
}
const char* clCarData::GetColorTexName(enCarPartsBodyColorId color) const {
    return ByColor(m_pimpl->colorTex, static_cast<int>(color));
}
const char* clCarData::GetVinylTexName(enCarPartsBodyColorId color) const {
    return ByColor(m_pimpl->vinylTex, static_cast<int>(color));
}
const char* clCarData::GetPartsNullName(enPartsNull part) const {
    // A part the table does not name yields an empty string, and null is kept for an index out of
    // range.
    return part >= 0 && part < PARTS_NULL_MAX ? m_pimpl->partsNull[part].c_str() : nullptr;
}
// From here to the low specular map, a missing entry comes back as an empty string, not as null
// like the body texture names above.
const char* clCarData::GetDropShadowTexName() const { return m_pimpl->dropShadowTex.c_str(); }
const char* clCarData::GetWheelHighBaseTexture() const { return m_pimpl->wheelHighBaseTex.c_str(); }
const char* clCarData::GetWheelHighColorTexture() const { return m_pimpl->wheelHighColorTex.c_str(); }
const char* clCarData::GetWheelLowBaseTexture() const { return m_pimpl->wheelLowBaseTex.c_str(); }
const char* clCarData::GetWheelLowColorTexture() const { return m_pimpl->wheelLowColorTex.c_str(); }
const char* clCarData::GetWheelDefaultLowBaseTexture() const {
    return m_pimpl->wheelDefaultLowBaseTex.c_str();
}
const char* clCarData::GetWheelHighBaseSpecularMap() const { return m_pimpl->wheelHighBaseSpecular.c_str(); }
const char* clCarData::GetWheelHighSpecularMap() const { return m_pimpl->wheelHighSpecular.c_str(); }
const char* clCarData::GetWheelLowBaseSpecularMap() const { return m_pimpl->wheelLowBaseSpecular.c_str(); }
const char* clCarData::GetWheelLowSpecularMap() const { return m_pimpl->wheelLowSpecular.c_str(); }
float clCarData::GetFrontTireScaling() const { return m_pimpl->frontScaling; }
float clCarData::GetRearTireScaling() const { return m_pimpl->rearScaling; }
const clVector3f& clCarData::GetFrontTireTranslate() const { return m_pimpl->frontTranslate; }
const clVector3f& clCarData::GetRearTireTranslate() const { return m_pimpl->rearTranslate; }
int clCarData::GetWheelSpork() const { return m_pimpl->wheelSpork; }
float clCarData::GetBodyHeight() const { return m_pimpl->bodyHeight; }
// X first, then Y, with the menu factors already included.
std::pair<float, float> clCarData::GetShadowScale() const {
    return {m_pimpl->shadowScale[0], m_pimpl->shadowScale[1]};
}
