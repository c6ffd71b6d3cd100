// The car tables: one per car under data/csv/car/ with its eleven sections,
// and the shared wheel table. Values differ per car so that every reading
// rule is exercised by the sample data (rear tyre scaling, a translate, a
// wheel spork of 0 in the wheel table, body heights, shadow scales).
#include <string>

#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

// What differs between cars. The codes build the table's file name and its texture names; the
// numbers reach the tire, other and other2 sections.
struct stCarSample {
    const char* code;
    const char* dir;  // under data/model/
    float rearScaling;
    float frontTranslateY;
    int spork;
    float bodyHeight[2];  // normal, aero
    // Written as Shadow Scale X and then Y, not as a normal and aero pair like the heights above.
    float shadowScale[2];
};

// By car id 1..8.
const stCarSample kCars[8] = {
    {"grb", "car/sub_grb", 1.0f, 0.0f, 5, {1.0f, 0.8f}, {1.00f, 1.05f}},
    {"fc3s", "car/maz_fc3s", 1.0f, 0.0f, 4, {0.5f, 0.5f}, {0.95f, 1.00f}},
    {"se3p", "car/maz_se3p", 1.1f, 0.0f, 6, {1.2f, 1.0f}, {1.00f, 1.10f}},
    {"ncec", "car/maz_ncec", 1.0f, 0.0f, 3, {0.6f, 0.5f}, {0.90f, 0.95f}},
    {"z34", "car/nis_z34", 1.1f, 0.0f, 7, {1.5f, 1.3f}, {1.05f, 1.05f}},
    {"bnr34", "car/nis_bnr34", 1.0f, 0.25f, 8, {2.0f, 1.8f}, {1.05f, 1.15f}},
    {"fd3s", "car/maz_fd3s", 1.0f, 0.0f, 5, {0.8f, 0.7f}, {1.00f, 1.00f}},
    {"cz4a", "car/mit_cz4a", 1.0f, 0.0f, 6, {1.8f, 1.6f}, {1.00f, 1.12f}},
};

// Body Color n uses entry n - 1, and the word becomes part of the texture name: colour 3 of grb is
// grb_col_red.dds.
const char* const kHues[8] = {"white", "black", "red", "blue", "yellow", "silver", "green", "orange"};
// Column headings in texture order. The first has no texture, so heading n (from 2) belongs to the
// file numbered n: "Line Single" is _vinyl02.
const char* const kVinyls[17] = {
    "Default Vinyl", "Line Single", "Line Double", "Line TireTrack", "Fire Solid",   "Fire Gradation",
    "Fire Paint",    "Trival 1",    "Trival 2",    "drelo blinko",   "drelo vortex", "Competition 1",
    "Competition 2", "Japanism 1",  "Japanism 2",  "Graffiti 1",     "Graffiti 2"};
// The position is the number in the texture's name, so reordering rows changes which shadow each
// one gets. Odd entries add the fin, each pair is one wing, and the last six repeat the first six
// for the aero body: "Aero + GT Wing St + FIN" is entry 9, _shadow09.
const char* const kShadows[12] = {"Normal",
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
// Position plus one is the number in the environment texture's name, so Sanfrancisco uses _env_3.
const char* const kCities[4] = {"Chicago", "London", "Sanfrancisco", "NewYork"};
// Row label first, then the null node's name that is written beside it.
const char* const kParts[13][2] = {
    {"FIN", "NULL_FIN"},
    {"Normal Wing", "NULL_WING_LIP"},
    {"GT-Wing Straight", "NULL_WING_GT_ST"},
    {"GT-Wing 3D", "NULL_WING_GT_3D"},
    {"Normal Bonnet", "NULL_BONNET_PLAIN"},
    {"AeroBonnet", "NULL_BONNET_VENT"},
    {"Carbon Bonnet", "NULL_BONNET_CARBON"},
    {"e-Bonnet(BodyColor)", "NULL_BONNET_SCOOP"},
    {"e-Bonnet(Carbon)", "NULL_BONNET_SCOOP_CARBON"},
    {"Rear Lamp Half", "NULL_RL_HALF"},
    {"Rear Lamp Off", "NULL_RL_OFF"},
    {"Light On", "NULL_HL_ON"},
    {"Light Off", "NULL_HL_OFF"},
};

// Shortest text for a table cell. std::to_string gives six decimals, so 1.1 arrives as "1.100000"
// and leaves as "1.1".
std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // A whole number has lost its decimals by now and ends in the point: "1.000000" became "1."
    // and leaves as "1". The point also stopped the loop above from eating the zeros of a number
    // such as 10.
    if (s.back() == '.') s.pop_back();
    return s;
}

// Builds the whole table as one string, section by section. Closing tags use a hyphen,
// <<end-...>>, unlike the underscore in the break object table. Most sections begin with a row
// whose first cell is empty, because that column holds the row names.
std::string CarTable(const stCarSample& car) {
    const std::string c = car.code;
    std::string t = "// display data of car " + c + "\n";
    t += "<<env>>\n,Path\nDirectory," + std::string(car.dir) + "\n<<end-env>>\n\n";

    t += "<<model>>\n,LOD high,LOD middle,LOD low,Menu\n";
    // Four cells for the four headings; the menu column names the high model again.
    t += "Normal Body,normal.bin,normal_middle.bin,normal_low.bin,normal.bin\n";
    t += "Aero Body,aeroA.bin,aeroA_middle.bin,aeroA_low.bin,aeroA.bin\n";
    t += "Default Tire,TIRE_H_ROOT.bin,TIRE_M_ROOT.bin,TIRE_L_ROOT.bin,TIRE_H_ROOT.bin\n";
    // The tyre models carry the car's own rim.
    t += "Default Wheel,TIRE_H_ROOT.bin,TIRE_M_ROOT.bin,TIRE_L_ROOT.bin,TIRE_H_ROOT.bin\n";
    t += "<<end-model>>\n\n";

    t += "<<base-texture>>\n,Texture\n";
    // The suffixes are not symmetrical: the normal base ends in _body01_col_01 but the aero base
    // in _body02_col.
    t += "Normal Base," + c + "_body01_col_01.dds\nNormal Specular," + c + "_body01_spe.dds\n";
    t += "Aero Base," + c + "_body02_col.dds\nAero Specular," + c + "_body02_spe.dds\n";
    t += "Wheel Low Base," + c + "_tire_low_col.dds\n<<end-base-texture>>\n\n";

    t += "<<body-color>>\n,Texture\n";
    for (int n = 1; n <= 8; ++n)
        t += "Body Color" + std::to_string(n) + "," + c + "_col_" + kHues[n - 1] + ".dds\n";
    t += "<<end-body-color>>\n\n";

    t += "<<vinyl-color>>\n";
    // Each name brings its own leading comma, which also leaves the row-name cell empty.
    for (const char* v : kVinyls) t += std::string(",") + v;
    t += "\n";
    // The aero body keeps the UV layout, so its rows name the same decals.
    for (const char* prefix : {"", "Aero + "}) {
        for (int n = 1; n <= 8; ++n) {
            // The 0 fills the "Default Vinyl" column, and the sixteen textures 2 to 17 fill the
            // others, so each row has 17 cells like the heading.
            t += std::string(prefix) + "Body Color" + std::to_string(n) + ",0";
            for (int v = 2; v <= 17; ++v)
                t += "," + c + "_vinyl" + (v < 10 ? "0" : "") + std::to_string(v) + ".dds";
            t += "\n";
        }
    }
    t += "<<end-vinyl-color>>\n\n";

    t += "<<shadow>>\n,Texture\n";
    for (int i = 0; i < 12; ++i)
        t += std::string(kShadows[i]) + "," + c + "_shadow" + (i < 10 ? "0" : "") + std::to_string(i) +
             ".dds\n";
    t += "<<end-shadow>>\n\n";

    t += "<<specular>>\n,Param\n";
    for (int i = 0; i < 4; ++i)
        t += std::string(kCities[i]) + "," + c + "_env_" + std::to_string(i + 1) + ".dds\n";
    t += "<<end-specular>>\n\n";

    t += "<<parts>>\n,Null Name\n";
    for (const auto& p : kParts) t += std::string(p[0]) + "," + p[1] + "\n";
    t += "<<end-parts>>\n\n";

    // Scaling rows fill the Param column. Translate rows leave it empty, hence the double comma,
    // and use X, Y, Z: bnr34 gives "Front Translate,,0,0.25,0". The aero rows repeat the normal
    // values.
    t += "<<tire>>\n,Param,X,Y,Z\n";
    for (const char* prefix : {"", "Aero + "}) {
        t += std::string(prefix) + "Front Scaling,1\n";
        t += std::string(prefix) + "Rear Scaling," + Num(car.rearScaling) + "\n";
        t += std::string(prefix) + "Front Translate,,0," + Num(car.frontTranslateY) + ",0\n";
        t += std::string(prefix) + "Rear Translate,,0,0,0\n";
    }
    t += "<<end-tire>>\n\n";

    t += "<<other>>\n,Param\nWheel Spork," + std::to_string(car.spork) + "\n";
    t += "Shadow Texture,shadow/shadow_car00.dds\n";
    t += "Shadow Scale X," + Num(car.shadowScale[0]) + "\nShadow Scale Y," + Num(car.shadowScale[1]) + "\n";
    t += "<<end-other>>\n\n";

    // Here the columns are the two bodies rather than a single Param, so grb reads "Body
    // Height,1,0.8".
    t += "<<other2>>\n,Normal Body,Aero Body\n";
    t += "Body Height," + Num(car.bodyHeight[0]) + "," + Num(car.bodyHeight[1]) + "\n<<end-other2>>\n";
    return t;
}

// The six wheel families, two colours each, by wheel id 2..13.
struct stWheelSample {
    // The column heading, written as it stands, so it must not contain a comma.
    const char* name;
    const char* family;
    // Goes into the names of the colour textures only; the models and base textures are shared by
    // both colours of a family.
    int color;
    int spork;  // 0: the car's own spork stays
};
// The position sets the wheel id, entry 0 being id 2, so new wheels belong at the end. Entry 5, id
// 7, is the one with a spork of 0.
const stWheelSample kWheels[12] = {
    {"RE30 - Bronze", "re30", 1, 5},
    {"RE30 - Chrome Silver", "re30", 2, 5},
    {"TE37 - Bronze", "te37", 1, 6},
    {"TE37 - White", "te37", 2, 6},
    {"GT-C - Mercury Silver", "gtc", 1, 4},
    {"GT-C - Spark Silver", "gtc", 2, 0},
    {"SS-EX - Diamond Cut", "supe", 1, 8},
    {"SS-EX - Shining Silver", "supe", 2, 8},
    {"BL-10-SX Triple Chrome Plated", "bl10", 1, 3},
    {"BL-10-SX - Spark Silver", "bl10", 2, 3},
    {"X401 - Triple Chrome Plated", "x401", 1, 7},
    {"X401 - Deep Black", "x401", 2, 7},
};

// Laid out the other way round from the car tables: each wheel is a column and each property a
// row. The heading and all rows walk kWheels in the same order, which keeps the columns aligned.
std::string WheelTable() {
    std::string t = "// wheel families: one column per wheel\n<<wheel>>\n";
    for (const auto& w : kWheels) t += std::string(",") + w.name;
    t += "\n";
    // Writes one line: the key, then one cell per wheel from the given function. The parameter is
    // auto because every lambda has its own type; each must return a std::string for the joining
    // to work.
    auto row = [&t](const char* key, auto cell) {
        t += key;
        for (const auto& w : kWheels) t += "," + cell(w);
        t += "\n";
    };
    const auto file = [](const stWheelSample& w, const char* suffix) {
        return std::string(w.family) + suffix;
    };
    // Puts the colour number last: the white TE37 has colour 2, so "_col" gives te37_col2.dds.
    const auto colored = [](const stWheelSample& w, const char* stem) {
        return std::string(w.family) + stem + std::to_string(w.color) + ".dds";
    };
    row("Directory", [](const stWheelSample& w) { return std::string("wheel/") + w.family; });
    row("Menu Model", [&](const stWheelSample& w) { return file(w, "_high.bin"); });
    row("High Model", [&](const stWheelSample& w) { return file(w, "_high.bin"); });
    row("Middle Model", [&](const stWheelSample& w) { return file(w, "_mid.bin"); });
    row("Low Model", [&](const stWheelSample& w) { return file(w, "_low.bin"); });
    // Always the family's first colour, so for a colour 1 wheel the base and colour rows name the
    // same file.
    row("High Base Texture", [&](const stWheelSample& w) { return file(w, "_col1.dds"); });
    row("High Color Texture", [&](const stWheelSample& w) { return colored(w, "_col"); });
    row("Low Base Texture", [&](const stWheelSample& w) { return file(w, "_tire_col1.dds"); });
    row("Low Color Texture", [&](const stWheelSample& w) { return colored(w, "_tire_col"); });
    // All four specular rows name one texture per family, for high and low models alike.
    row("High Base Specular", [&](const stWheelSample& w) { return file(w, "_tire_spe.dds"); });
    row("High Specular", [&](const stWheelSample& w) { return file(w, "_tire_spe.dds"); });
    row("Low Base Specular", [&](const stWheelSample& w) { return file(w, "_tire_spe.dds"); });
    row("Low Specular", [&](const stWheelSample& w) { return file(w, "_tire_spe.dds"); });
    row("Wheel Spork", [](const stWheelSample& w) { return std::to_string(w.spork); });
    t += "<<end-wheel>>\n";
    return t;
}

// Writes the eight car tables first and the wheel table last; the first failure ends the run with
// the earlier files kept.
bool WriteCarTables(const std::string& root, std::string& error) {
    for (const stCarSample& car : kCars)
        if (!WriteDataFile(root, std::string("data/csv/car/") + car.code + ".csv", CarTable(car), error))
            return false;
    return WriteDataFile(root, "data/csv/car/wheel.csv", WheelTable(), error);
}

MKDATA_WRITER("csv/car", WriteCarTables);

}  // namespace
}  // namespace nsMkdata
