/*
 * Loads a fixed set of textures, models, motions and CSV files ahead of use. The lists are built
 * once from name tables by the helper functions, and clPreload::Wakeup walks them in order:
 * textures, sprites, models with the textures they name, motions, then CSV files. Textures from
 * all three sources go through Register and so share one texture table. The order of the lists is
 * the order of loading, so reordering an entry changes when its file is acquired.
 */
#include "game/Preload.h"

#include <GL/gl.h>

#include <cstring>

#include "common/CSVObjectManager.h"
#include "common/ImageResourceManager.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "system/AppSystem.h"

namespace Preload {
namespace Wakeup {
namespace {

// The position matters as well as the name: Textures() uses a different suffix order for the last
// two. The part after the underscore is the code that begins the texture file names.
const char* const kCarDirs[8] = {"sub_grb",  "maz_fc3s", "maz_ncec",  "maz_se3p",
                                 "maz_fd3s", "mit_cz4a", "nis_bnr34", "nis_z34"};
// Each name is both the folder and the start of the file names inside it, for textures and models
// alike.
const char* const kWheels[6] = {"bl10", "gtc", "re30", "supe", "te37", "x401"};

// Puts the effect, shadow and line textures first, then ten files for each car and three for each
// wheel, which makes 19 + 80 + 18 = 117 paths.
std::vector<std::string> Textures() {
    std::vector<std::string> t = {
        "data/model/effect/black_mark/sp_ef_tiya.dds",
        "data/model/effect/lensflare/ef_lensflare01.dds",
        "data/model/effect/lensflare/ef_lensflare02.dds",
        "data/model/effect/lensflare/ef_lensflare03.dds",
        "data/model/effect/spark/ef_ch_hit_rub.dds",
        "data/model/effect/light/car_lightspot_a3.dds",
        "data/model/effect/light/car_taillight2.dds",
        "data/model/effect/light/ef_headlight01.dds",
        "data/model/effect/light/ef_headlight02.dds",
        "data/model/effect/snow/ef_snow01.dds",
        "data/model/effect/vapor/ef_smoke_w_uvs01.dds",
        "data/model/effect/destroy_object/chi_des_01.dds",
        "data/model/effect/destroy_object/chi_des_02_NEAREST.dds",
        "data/model/effect/destroy_object/chi_des_alpha2.dds",
        "data/model/effect/destroy_object/san_station_col.dds",
        "data/model/effect/destroy_object/san_station_sp.dds",
        "data/model/effect/destroy_object/san_station_alp.dds",
        "data/model/shadow/shadow_car00.dds",
        "data/model/effect/dashline/ef_C_Line01.dds",
    };
    static const char* const kSuffix[10] = {
        "_body01_col_01.dds", "_body01_spe.dds", "_body02_col.dds", "_body02_spe.dds", "_body03_col.dds",
        "_body03_spe.dds",    "_tire_spe.dds",   "_wheel_col.dds",  "_wheel_spe.dds",  "_tire_low_col.dds"};
    // These are indexes into kSuffix. For the last two cars, index 9, the _tire_low_col file,
    // moves ahead of the _tire_spe and wheel files; the set of ten files stays the same.
    static const int kOrder[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    static const int kLateLow[10] = {0, 1, 2, 3, 4, 5, 9, 6, 7, 8};  // the last two cars
    for (int c = 0; c < 8; ++c) {
        const std::string dir = kCarDirs[c];
        // For sub_grb the code is grb, which gives data/model/car/sub_grb/grb_body01_col_01.dds as
        // the first path.
        const std::string code = dir.substr(dir.find('_') + 1);
        for (int k : (c >= 6 ? kLateLow : kOrder))
            t.push_back("data/model/car/" + dir + "/" + code + kSuffix[k]);
    }
    // The wheel name appears twice in a path, as in data/model/wheel/te37/te37_tire_spe.dds.
    for (const char* w : kWheels)
        for (const char* s : {"_col1.dds", "_tire_col1.dds", "_tire_spe.dds"})
            t.push_back(std::string("data/model/wheel/") + w + "/" + w + s);
    return t;
}

// Both ends are included: 70 to 73 appends four ids. A from greater than to appends nothing.
void Range(std::vector<int>& v, int from, int to) {
    for (int i = from; i <= to; ++i) v.push_back(i);
}

// Holds image ids, not paths; Wakeup asks the image manager for the file name of each. The ids are
// not sorted, and 400 and 662 occur twice. Each occurrence is registered, so removing a repeat
// would change the number of references taken on that texture.
std::vector<int> Sprites() {
    std::vector<int> v;
    Range(v, 70, 73);
    v.push_back(197);
    for (int i : {131, 133, 134, 135, 132, 285, 287, 288, 290, 286, 53}) v.push_back(i);
    Range(v, 123, 130);
    Range(v, 277, 284);
    Range(v, 391, 398);
    for (int i : {662, 1593, 300, 494}) v.push_back(i);
    Range(v, 143, 146);
    for (int i : {568, 400, 551,  663,  822,  1029, 1126, 899, 1030, 1127, 1389, 1462,
                  400, 662, 1385, 1799, 1384, 1798, 1828, 801, 1113, 518,  1800})
        v.push_back(i);
    Range(v, 519, 524);
    for (int i : {1257, 1661, 614, 868}) v.push_back(i);
    Range(v, 1278, 1287);
    for (int i : {80, 46, 47}) v.push_back(i);
    Range(v, 56, 61);
    v.push_back(509);
    Range(v, 722, 731);
    for (int i : {1174, 1065, 1173, 204}) v.push_back(i);
    Range(v, 711, 720);
    for (int i : {1064, 1006, 1007, 502, 916}) v.push_back(i);
    Range(v, 422, 427);
    for (int i : {835, 428, 836, 503, 917, 322, 681, 430}) v.push_back(i);
    Range(v, 1146, 1151);
    Range(v, 682, 691);
    for (int i : {693, 692}) v.push_back(i);
    Range(v, 694, 698);
    v.push_back(506);
    Range(v, 700, 704);
    Range(v, 112, 121);
    Range(v, 469, 478);
    Range(v, 924, 933);
    for (int i : {934, 1172}) v.push_back(i);
    Range(v, 935, 937);
    for (int i : {1305, 1600, 1063, 166, 599, 600, 922, 1598, 601, 602, 923, 1599, 709, 710, 1062, 1675})
        v.push_back(i);
    return v;
}

// Each entry pairs a path with a flag that tells Wakeup whether to open the model and register the
// textures it names. Entries with false have only their model file loaded.
std::vector<stModelFile> Models() {
    std::vector<stModelFile> m;
    for (const char* dir : kCarDirs) {
        const std::string base = std::string("data/model/car/") + dir + "/";
        // Body models carry false and tire models true, so only the tires have their texture names
        // followed here. Body textures come from the list in Textures().
        for (const char* f : {"normal.bin", "normal_middle.bin", "normal_low.bin", "aeroA.bin",
                              "aeroA_middle.bin", "aeroA_low.bin"})
            m.push_back({base + f, false});
        for (const char* f : {"TIRE_H_ROOT.bin", "TIRE_M_ROOT.bin", "TIRE_L_ROOT.bin"})
            m.push_back({base + f, true});
    }
    for (const char* f : {"ot_l.bin", "ot_ll.bin", "ot_lm.bin", "ot_m1.bin", "ot_m2.bin", "ot_m3.bin"})
        m.push_back({std::string("data/model/car/othercar/") + f, true});
    // Wheel models carry false too, as their textures are already listed by name in Textures().
    for (const char* w : kWheels)
        for (const char* s : {"_high.bin", "_mid.bin", "_low.bin"})
            m.push_back({std::string("data/model/wheel/") + w + "/" + w + s, false});
    // Appends to m through the captured reference, with the texture flag set for each file.
    auto effects = [&m](const char* dir, std::initializer_list<const char*> files) {
        for (const char* f : files) m.push_back({std::string("data/model/effect/") + dir + "/" + f, true});
    };
    effects("after_fire", {"ef_afuterfire01.bin", "ef_wgas_exp01.bin", "ef_wgas_fire01.bin"});
    effects("destory_effect",
            {"bo_cup_prt.bin", "bo_dust_prt.bin", "bo_leaf_prt.bin", "bo_peper_prt.bin", "bo_pet_prt.bin"});
    // The codes are listed again because their order differs from kCarDirs. For grb the first path
    // is data/model/effect/ef_grb/ef_grb_lamp.bin.
    for (const char* code : {"grb", "fc3s", "ncec", "se3p", "bnr34", "cz4a", "fd3s", "z34"})
        for (const char* s : {"_lamp.bin", "_a01_lamp.bin"})
            m.push_back({std::string("data/model/effect/ef_") + code + "/ef_" + code + s, true});
    effects("fallenleaves", {"ef_fallenleaves1.bin", "ef_fallenleaves2.bin", "ef_fallenleaves3.bin"});
    effects("snow", {"ef_snow01.bin"});
    effects("ffw", {"ef_ffw_obj01.bin", "ef_ffw_ptc01.bin"});
    effects("light", {"ef_light_fog.bin", "ef_taillight01.bin"});
    effects("nitro",
            {"ef_mufflerfire01.bin", "ef_mufflerfire02.bin", "ef_tirefire01.bin", "ef_tiresmoke01.bin"});
    effects("smoke",
            {"ef_ch_smoke_w01.bin", "ef_ch_smoke_start.bin", "ef_snowsmoke01.bin", "ef_steamer_pt01.bin"});
    effects("spark", {"ef_ch_spark_rub_ADD_BOTH.bin", "ef_sparks01.bin", "cp_pixcam_particle.bin"});
    effects("steamer", {"ef_steamer_uv01.bin", "ef_steamer_uv02.bin", "ef_steamer_uv03.bin"});
    // Each breakable object, then its broken parts.
    const std::vector<std::vector<const char*>> breakable = {
        {"bo_arrowboard.bin", "bo_arrowboard_break.bin"},
        {"bo_benti01.bin", "bo_benti01_break.bin"},
        {"bo_big_cone.bin", "bo_big_cone_break.bin"},
        {"bo_busstop.bin", "bo_busstop_break_02.bin", "bo_busstop_break_01.bin"},
        {"bo_busstopsign.bin", "bo_busstopsign_break.bin"},
        {"bo_cardboard.bin", "bo_cardboard_break.bin"},
        {"bo_dust_box01.bin", "bo_dust_box1_break.bin"},
        {"bo_dust_box02.bin", "bo_dust_box02_break.bin"},
        {"bo_guidepost.bin"},
        {"bo_hanbai_01.bin", "bo_hanbai_01_break.bin"},
        {"bo_hanbai_02.bin", "bo_hanbai_02_break.bin"},
        {"bo_hanbai_03.bin", "bo_hanbai_03_break.bin"},
        {"bo_roadway_sign01.bin", "bo_roadway_sign1_break.bin"},
        {"bo_roadway_sign02.bin", "bo_roadway_sign2_break.bin"},
        {"bo_roadway_sign03.bin", "bo_roadway_sign3_break.bin"},
        {"bo_shruddery.bin"},
        {"bo_syoukasen01.bin"},
    };
    // Index 0 in a row is the intact object and takes the destroy_object folder; the rest take
    // break_object_after. The bo_busstop row therefore gives one intact model and two broken ones,
    // and a row with one name gives no broken part.
    for (const auto& b : breakable)
        for (size_t i = 0; i < b.size(); ++i)
            m.push_back({std::string(i == 0 ? "data/model/effect/destroy_object/"
                                            : "data/model/effect/break_object_after/") +
                             b[i],
                         true});
    // Being last with its flag set, this model decides the value passed to the first-draw hook,
    // provided that it loads and names a texture. A flagged model added after it would take over
    // that role.
    m.push_back({"data/model/title/jp/Valorn.bin", true});
    return m;
}

std::vector<std::string> Csvs() {
    std::vector<std::string> c;
    // Another order of the same eight codes, used for both the car files and the car effect files.
    const char* const cars[8] = {"grb", "ncec", "se3p", "fc3s", "z34", "bnr34", "fd3s", "cz4a"};
    for (const char* k : cars) c.push_back(std::string("data/csv/car/") + k + ".csv");
    c.push_back("data/csv/car/wheel.csv");
    c.push_back("data/csv/effect/nitro.csv");
    for (const char* k : cars) c.push_back(std::string("data/csv/effect/car/car_effect_") + k + ".csv");
    for (const char* city : {"chicago", "london", "sanfrancisco", "newyork"})
        c.push_back(std::string("data/csv/race/light/light_") + city + ".csv");
    for (const char* city : {"chicago", "london", "sanfrancisco", "newyork"})
        c.push_back(std::string("data/csv/effect/map/map_effect_") + city + ".csv");
    // City names are spelled differently from folder to folder, san_francisco here and
    // sanfrancisco in the lists above, so one shared city table would not produce the right paths.
    for (const char* m :
         {"map_chicago", "map_london", "map_san_francisco", "map_new_york", "map_atract_chicago",
          "map_atract_london", "map_atract_san_francisco", "map_atract_new_york"})
        c.push_back(std::string("data/csv/map/area/") + m + ".csv");
    // These are the attribute files that clLineManager requests from the CSV manager when it
    // builds a course line, so the paths must stay identical to its table.
    for (const char* city : {"chicago", "london", "sanfrancisco", "newyork"})
        c.push_back(std::string("data/csv/map/line/line_") + city + ".csv");
    for (const char* l :
         {"chicago_lighting", "london_lighting", "sanfrancisco_lighting", "new_york_lighting"})
        c.push_back(std::string("data/csv/break_object_light/") + l + ".csv");
    // The paths of menu_param.csv and seq_camera.csv appear twice, so LoadObject is called twice
    // for each of them.
    for (const char* f : {"data/csv/effect/car_effect_bunrout.csv", "data/csv/adjust_2d/menu_param.csv",
                          "data/csv/break_object/break_object.csv", "data/csv/load_csv/seq_camera.csv",
                          "data/csv/load_csv/seq_param.csv", "data/csv/load_csv/seq_lighting.csv",
                          "data/csv/load_csv/seq_car_mat.csv", "data/csv/adjust_2d/menu_param.csv",
                          "data/csv/rival_marker/rival_marker.csv", "data/csv/load_csv/seq_camera.csv",
                          "data/atract/product_param.csv"})
        c.push_back(f);
    return c;
}

}  // namespace

// These lists are filled during static initialization, so the static initializers of other source
// files must not rely on their contents. The name tables they draw on are constant arrays of
// literals and are ready before any of these functions runs.
const std::vector<std::string> TEXTURE_FILES = Textures();
const std::vector<int> SPRITE_FILES = Sprites();
const std::vector<stModelFile> MODEL_FILES = Models();
const std::vector<std::string> MOTION_FILES = {
    "data/model/effect/after_fire/ef_afuterfire01_m.bin", "data/model/effect/after_fire/ef_wgas_exp01_m.bin",
    "data/model/effect/after_fire/ef_wgas_fire01_m.bin", "data/model/effect/ffw/ef_ffw_obj01m.bin",
    "data/model/effect/nitro/ef_mufflerfire01_m.bin"};
const std::vector<std::string> CSV_FILES = Csvs();

}  // namespace Wakeup
}  // namespace Preload

namespace {

clPreload::tdFirstDrawBase l_firstDrawBase = nullptr;

// The texture table's shared acquire: one slot per file name, one more
// reference per repeat, from the file cache when it holds the file.
int Register(const std::string& path) {
    // The name handed on is cut to 255 characters at most; shorter paths pass unchanged.
    if (path.size() > 255) return clQVTEXCTRL::acquireTexture(path.substr(0, 255).c_str(), GL_REPEAT, false);
    return clQVTEXCTRL::acquireTexture(path.c_str(), GL_REPEAT, false);
}

}  // namespace

// The hook has to be set before Wakeup runs, because Wakeup calls it once and does not keep the
// value for later. A null hook switches the call off.
void clPreload::setFirstDrawBaseHook(tdFirstDrawBase hook) { l_firstDrawBase = hook; }

// Managers that do not exist are skipped: without the image manager no sprite is registered, and
// without the CSV manager no CSV file is loaded, while the other steps still run.
void clPreload::Wakeup() {
    const clAppSystem* sys = clAppSystem::getInstance();
    // Without the application object, or on another thread, it returns before loading anything and
    // reports nothing to the caller.
    if (!sys || !sys->isMainThread()) return;
    using namespace Preload::Wakeup;
    // Registered before the sprites and models, so a texture that a model also names is already in
    // the table and the model only adds a reference.
    for (const std::string& t : TEXTURE_FILES) Register(t);
    if (const clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : SPRITE_FILES)
            if (const char* file = images->getFileName(id)) Register(file);
    // Holds the result of the latest model texture registration. The textures and sprites above do
    // not affect it, and it stays 0 when no model registers one.
    int last = 0;
    for (const stModelFile& m : MODEL_FILES) {
        // Runs for every entry, including those whose textures are not followed. The clModel
        // object below is built only to read texture names and ends with its loop pass.
        clModel::load(m.path.c_str());
        if (!m.textures) continue;
        const clModel model(m.path.c_str());
        const MDLRoot* root = model.getRoot();
        // A model without a root has no texture names to follow; the loop goes on with the next
        // file.
        if (!root) continue;
        // Texture names are taken relative to the model's folder: for
        // data/model/title/jp/Valorn.bin the prefix is data/model/title/jp.
        const std::string dir = m.path.substr(0, m.path.rfind('/'));
        for (int i = 0; i < root->textureCount(); ++i)
            if (const char* name = root->textureName(i)) last = Register(dir + "/" + name);
    }
    // Called after the last model texture is registered, so that the value is final; the motions
    // and CSV files that follow do not change it.
    if (l_firstDrawBase) l_firstDrawBase(last);
    for (const std::string& m : MOTION_FILES) clMotion::load(m.c_str());
    if (const clCSVObjectManager* csv = clCSVObjectManager::getInstance())
        for (const std::string& c : CSV_FILES) csv->LoadObject(c.c_str());
}

void clPreload::Race() {
    if (const clAppSystem* sys = clAppSystem::getInstance()) (void)sys->isMainThread();
}
