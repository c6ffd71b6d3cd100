/*
 * Chooses which dress-up part a play offers, builds the car parts with that part fitted or set
 * back to stock, and gathers the file names needed to show it. GetDressupStep settles the step
 * first, and the table row of that step then drives the rest through its kind text, part type and
 * part id. The preload fits the part to a temporary car and asks that car for its texture names,
 * then adds the smoke and title files by kind. The parts functions work on copies, so the caller's
 * parts stay as they were.
 */
#include "seq/entry/DressupParts.h"

#include <cstring>

#include "game/Game.h"
#include "race_draw/CarData.h"

namespace {

// Steps count from 1 and the table from 0, so step 1 reads element 0. The index is not checked
// here: callers hold the step in range first.
const stGetPartsData& Row(int step) { return GetPartsData[step - 1]; }

// The part of the named kind the car wears; null for a kind the rule never skips.
const int32_t* Worn(const stCarParts& parts, const char* kind) {
    if (std::strcmp(kind, "vinal") == 0) return &parts.m_vinyl;
    if (std::strcmp(kind, "wheel") == 0) return &parts.m_wheel;
    if (std::strcmp(kind, "wing") == 0) return &parts.m_wing;
    if (std::strcmp(kind, "bonnet") == 0) return &parts.m_bonnet;
    return nullptr;
}

// Folder word of the smoke billboard and picture word, by kind text.
struct stKindWords {
    const char* kind;
    const char* folder;
    const char* picture;
};
// The words differ for one kind: "vinal" gives the folder DressupPart_binal but the picture
// sel_dressup_get_vinyl_add.dds.
const stKindWords kWords[] = {{"aero", "aero", "aero"},       {"vinal", "binal", "vinyl"},
                              {"wheel", "wheel", "wheel"},    {"fin", "fin", "fin"},
                              {"wing", "wing", "wing"},       {"bonnet", "bonnet", "bonnet"}};

void Append(std::vector<std::string>* files, const char* name) {
    if (name && *name) files->push_back(name);
}

stGamePlayer* OwnEntry() {
    clGame* game = clGame::getInstance();
    if (!game) return nullptr;
    // An entry number outside the player array falls back to entry 0, so the index stays in
    // bounds.
    const int entry = game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum ? game->m_pcbId : 0;
    return &game->m_player[entry];
}

}  // namespace

int32_t* DressupPartOf(stCarParts& parts, enGetPartsType type) {
    switch (type) {
    case GET_PARTS_WHEEL: return &parts.m_wheel;
    case GET_PARTS_VINYL: return &parts.m_vinyl;
    case GET_PARTS_AERO: return &parts.m_aero;
    case GET_PARTS_BONNET: return &parts.m_bonnet;
    case GET_PARTS_FIN: return &parts.m_fin;
    case GET_PARTS_WING: return &parts.m_wing;
    default: return nullptr;
    }
}

enGameCarParts GetDressupStep(int step, const stCarParts& parts) {
    int s = step < GAME_CAR_PARTS_FIRST ? GAME_CAR_PARTS_FIRST : (step > GAME_CAR_PARTS_LAST ? GAME_CAR_PARTS_LAST : step);
    // The table's aero and fin rows end the walk within one round.
    for (int tries = 0; tries < GET_PARTS_DATA_NUM; ++tries) {
        const int32_t* worn = Worn(parts, Row(s).kindName);
        if (!worn || *worn != Row(s).partsId) break;
        // Steps to the next row with wrap-around: 5 gives 6, and 36 % 36 + 1 gives 1.
        s = s % GET_PARTS_DATA_NUM + 1;
    }
    return enGameCarParts(s);
}

stCarParts GetDressupNextCarParts(enGameCarParts step, const stCarParts& parts) {
    stCarParts out = parts;
    if (step < GAME_CAR_PARTS_FIRST || step > GAME_CAR_PARTS_LAST) return out;
    // Only the member of the row's kind changes; a kind without a member leaves the copy as it
    // was.
    if (int32_t* p = DressupPartOf(out, Row(step).partsType)) *p = Row(step).partsId;
    return out;
}

stCarParts GetDressupDefaultCarParts(enGameCarParts step, const stCarParts& parts) {
    stCarParts out = parts;
    if (step < GAME_CAR_PARTS_FIRST || step > GAME_CAR_PARTS_LAST) return out;
    if (int32_t* p = DressupPartOf(out, Row(step).partsType)) *p = 1;
    return out;
}

bool GetDressupPreloadFiles(std::vector<std::string>* files, int step) {
    if (!files) return false;
    stGamePlayer* own = OwnEntry();
    const stCarParts worn = own ? *clGame::GetStGamePlayerParts(own) : stCarParts();
    const enGameCarParts s = GetDressupStep(step, worn);
    const stGetPartsData& row = Row(s);
    const stKindWords* words = nullptr;
    for (const stKindWords& w : kWords)
        if (std::strcmp(row.kindName, w.kind) == 0) words = &w;
    // A kind without words adds no file and still counts as success.
    if (!words) return true;

    clCarConstructParam param;
    if (own) param.SetCarId(clGame::GetStGamePlayerCarId(own));
    param.SetNitro(true);
    // The car is built with the offered part already on, so the names it returns belong to the new
    // part and not to the worn one.
    param.SetParts(GetDressupNextCarParts(s, worn));
    // A bonnet asks for no texture name, so no car is built for it.
    if (row.partsType != GET_PARTS_BONNET) {
        clCarData car(param, true);
        switch (row.partsType) {
        case GET_PARTS_AERO:
        case GET_PARTS_FIN:
        case GET_PARTS_WING: Append(files, car.GetShadowTexName()); break;
        case GET_PARTS_VINYL: Append(files, car.GetVinylTexName()); break;
        case GET_PARTS_WHEEL: {
            Append(files, car.GetWheelHighColorTexture());
            Append(files, car.GetWheelHighSpecularMap());
            const char* base = car.GetWheelHighBaseSpecularMap();
            // This map's name comes without its folder, which is put in front here; a null folder
            // counts as empty because std::string must not be built from null.
            if (base && *base) files->push_back(std::string(car.GetWheelDirectory() ? car.GetWheelDirectory() : "") + base);
            break;
        }
        default: break;
        }
    }
    const std::string billboard = std::string("data/model/menu/billboard/DressupPart_") + words->folder + "/";
    const std::string sprite = "data/sprite/jp/resource/";
    files->push_back(billboard + "ef_" + words->folder + "_smoke_set.bin");
    files->push_back(billboard + "ef_" + words->folder + "_smoke_set_m.bin");
    files->push_back(billboard + "ef_ch_smoke_w02.dds");
    files->push_back(sprite + "sel_dressup_get_" + words->picture + "_add.dds");
    files->push_back(sprite + "sel_dressup_title_sel_" + words->picture + ".dds");
    files->push_back(sprite + "sel_dressup_title_sel_" + words->picture + "_add.dds");
    return true;
}
