// The dress-up unlock rule and its helpers over the unlock table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "seq/entry/DressupParts.h"

namespace {

// Runs the dress-up step rule, the next and default parts and the preload file list through small
// tables of inputs and wanted results. Wearing builds the parts for a step case from a vinyl and a
// fin and leaves the other kinds at their defaults. The tests share no state, and the preload test
// makes its own game object and sets its m_pcbId before asking for files.
stCarParts Wearing(int vinyl, int fin = 1) {
    stCarParts p;
    p.m_vinyl = vinyl;
    p.m_fin = fin;
    return p;
}

// A step whose part is worn is passed over until one is free. With wing 2 and wheel 4 worn, step 4
// moves to 5 and then to 6. Step 36 stands for vinyl 10, so with that worn the search goes on at
// 1. Step 8 stays on offer even with its fin 2 worn.
TEST(DressupStep, SkipsPartsTheCarWears) {
    const struct {
        const char* name;
        int step;
        stCarParts parts;
        int want;
    } cases[] = {
        {"vinyl 6 worn", 1, Wearing(6), 2},
        {"nothing worn", 1, Wearing(1), 1},
        {"36 wraps to 1", 36, Wearing(10), 1},
        {"a worn vinyl 6 after the wrap", 36, Wearing(6), 36},
        {"several worn in a row", 4, [] { stCarParts p = Wearing(1); p.m_wing = 2; p.m_wheel = 4; return p; }(), 6},
        {"fin offered though worn", 8, Wearing(1, 2), 8},
        {"0 reads as 1", 0, Wearing(1), 1},
        {"40 reads as 36", 40, Wearing(1), 36},
    };
    for (const auto& c : cases) EXPECT_EQ(GetDressupStep(c.step, c.parts), c.want) << c.name;
}

TEST(DressupParts, NextAndDefaultSetTheRowsKind) {
    stCarParts p;
    p.m_wheel = 9;
    p.m_vinyl = 3;
    const stCarParts next = GetDressupNextCarParts(enGameCarParts(5), p);
    EXPECT_EQ(next.m_wheel, 4);
    EXPECT_EQ(next.m_vinyl, 3);
    EXPECT_EQ(GetDressupDefaultCarParts(enGameCarParts(5), p).m_wheel, 1);
    // Just outside rows 1 to 36 the parts come back unchanged, whereas GetDressupStep pulls such
    // numbers to the nearest end.
    for (int outside : {0, 37}) {
        const stCarParts same = GetDressupNextCarParts(enGameCarParts(outside), p);
        EXPECT_EQ(same.m_wheel, 9) << outside;
        EXPECT_EQ(GetDressupDefaultCarParts(enGameCarParts(outside), p).m_wheel, 9) << outside;
    }
}

TEST(DressupPreload, ListsTheKindsFiles) {
    clGame game;
    game.m_pcbId = 40;  // outside the entries: entry 0
    EXPECT_FALSE(GetDressupPreloadFiles(nullptr, 1));
    const std::string sprite = "data/sprite/jp/resource/";
    const struct {
        int step;
        std::vector<std::string> tail;
    } cases[] = {
        {11,
         {"data/model/menu/billboard/DressupPart_aero/ef_aero_smoke_set.bin",
          "data/model/menu/billboard/DressupPart_aero/ef_aero_smoke_set_m.bin",
          "data/model/menu/billboard/DressupPart_aero/ef_ch_smoke_w02.dds", sprite + "sel_dressup_get_aero_add.dds",
          sprite + "sel_dressup_title_sel_aero.dds", sprite + "sel_dressup_title_sel_aero_add.dds"}},
        {1,
         {"data/model/menu/billboard/DressupPart_binal/ef_binal_smoke_set.bin",
          "data/model/menu/billboard/DressupPart_binal/ef_binal_smoke_set_m.bin",
          "data/model/menu/billboard/DressupPart_binal/ef_ch_smoke_w02.dds", sprite + "sel_dressup_get_vinyl_add.dds",
          sprite + "sel_dressup_title_sel_vinyl.dds", sprite + "sel_dressup_title_sel_vinyl_add.dds"}},
    };
    for (const auto& c : cases) {
        // The entry already in the list shows that the files are appended and do not replace what
        // the caller had.
        std::vector<std::string> files{"kept"};
        ASSERT_TRUE(GetDressupPreloadFiles(&files, c.step));
        // Six names after the kept one make seven. With a shorter list, end() - 6 below could
        // point before the first element.
        ASSERT_GE(files.size(), 7u) << c.step;
        EXPECT_EQ(files.front(), "kept");
        EXPECT_EQ(std::vector<std::string>(files.end() - 6, files.end()), c.tail) << c.step;
    }
    std::vector<std::string> bonnet;
    ASSERT_TRUE(GetDressupPreloadFiles(&bonnet, 2));
    EXPECT_EQ(bonnet.size(), 6u);
    EXPECT_EQ(bonnet[0], "data/model/menu/billboard/DressupPart_bonnet/ef_bonnet_smoke_set.bin");
}

}  // namespace
