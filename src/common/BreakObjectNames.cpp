#include "common/BreakObjectNames.h"

namespace {

const char* const kNames[BREAK_OBJECT_TYPES] = {"bo_arrowboard",
                                                "bo_benti01",
                                                "bo_benti02",
                                                "bo_bicycle",
                                                "bo_big_cone",
                                                "bo_big_cone_break",
                                                "bo_busstop",
                                                "bo_busstopsign",
                                                "bo_cardboard",
                                                "bo_cone_sankaku",
                                                "bo_dust_box01",
                                                "bo_dust_box02",
                                                "bo_dust_box02_break",
                                                "bo_fence01",
                                                "bo_guard_pipe",
                                                "bo_guidepost",
                                                "bo_hanbai_01",
                                                "bo_hanbai_02",
                                                "bo_hanbai_03",
                                                "bo_plasticfence",
                                                "bo_roadway_sign01",
                                                "bo_roadway_sign02",
                                                "bo_roadway_sign03",
                                                "bo_san_sbench",
                                                "bo_san_sgpipe",
                                                "bo_san_sguard",
                                                "bo_san_spole",
                                                "bo_san_sroof",
                                                "bo_shruddery",
                                                "bo_syoukasen01",
                                                "bo_telephone_room",
                                                "m_3",
                                                "m_D",
                                                "m_da",
                                                "m_exclamation",
                                                "m_ga",
                                                "m_ge",
                                                "m_ko",
                                                "m_mu",
                                                "m_rain",
                                                "m_re1",
                                                "m_re2",
                                                "m_su"};

const char* const kAfter[BREAK_OBJECT_MODEL_ROWS - BREAK_OBJECT_TYPES] = {"bo_arrowboard_break",
                                                                          "bo_benti01_break",
                                                                          "bo_benti02_break",
                                                                          "bo_bicycle_break",
                                                                          "bo_big_cone_break",
                                                                          nullptr,
                                                                          "bo_busstopsign_break",
                                                                          "bo_cardboard_break",
                                                                          "bo_dust_box1_break",
                                                                          "bo_dust_box02_break",
                                                                          "bo_fence01_break",
                                                                          "bo_hanbai_01_break",
                                                                          "bo_hanbai_02_break",
                                                                          "bo_hanbai_03_break",
                                                                          "bo_plasticfence_break",
                                                                          "bo_roadway_sign1_break",
                                                                          "bo_roadway_sign2_break",
                                                                          "bo_roadway_sign3_break",
                                                                          nullptr};

}  // namespace

const char* BreakObjectModelName(int type) {
    return type >= 0 && type < BREAK_OBJECT_TYPES ? kNames[type] : nullptr;
}

const char* BreakObjectAfterName(int row) {
    return row >= BREAK_OBJECT_TYPES && row < BREAK_OBJECT_MODEL_ROWS ? kAfter[row - BREAK_OBJECT_TYPES]
                                                                      : nullptr;
}

stBreakObjectBroken BreakObjectBrokenModels(int type) {
    switch (type) {
        case 6:
            return {{"bo_busstop_break_02", "bo_busstop_break_01"}};
        case 30:
            return {{"bo_telephone_break_low", "bo_telephone_break_high"}};
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 7:
        case 8:
        case 10:
        case 11:
        case 13:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22: {
            static const int kRow[] = {43, 44, 45, 46, 47, -1, -1, 49, 50, -1, 51, 52,
                                       -1, 53, -1, -1, 54, 55, 56, 57, 58, 59, 60};
            return {{BreakObjectAfterName(kRow[type]), nullptr}};
        }
        default:
            return {{nullptr, nullptr}};
    }
}
