// The dress-up unlock table: step k + 1 of a car's 36 plays gives the part of
// row k. Every non-stock part of every kind is listed exactly once. The
// kind is kept twice, as text (the step choice and preloading select by it)
// and as a number (the part setters select by it); every row keeps the two
// in agreement.
#pragma once

#include <cstdint>

enum enGetPartsType : int32_t {
    GET_PARTS_WHEEL = 0,
    GET_PARTS_VINYL = 1,
    GET_PARTS_AERO = 2,
    GET_PARTS_BONNET = 3,
    GET_PARTS_FIN = 4,
    GET_PARTS_WING = 5,
    GET_PARTS_TYPE_NUM = 6,
};

enum enGameCarParts : int32_t { GAME_CAR_PARTS_FIRST = 1, GAME_CAR_PARTS_LAST = 36 };

// 144 bytes a row: the text field and three ints, on 16-byte rows.
struct alignas(16) stGetPartsData {
    char kindName[128];  // "vinal" (so spelled), "aero", "fin", "wing", "bonnet", "wheel"
    int32_t partsId;     // 2 or more; 1 is the stock part
    enGetPartsType partsType;
    int32_t imageId;  // the part's picture, shown by the dress-up title
};
static_assert(sizeof(stGetPartsData) == 144, "unlock table rows are 144 bytes");

constexpr int GET_PARTS_DATA_NUM = 36;
extern const stGetPartsData GetPartsData[GET_PARTS_DATA_NUM];
