// The default photos of the built-in opponents: four sets of {photo file,
// photo frame}. Set 0 is the one every shipped region setting selects; sets
// 1..3 share one list.
#include "game/ghost/Ghost.h"

namespace {

// clang-format off
const stGhostDefaultFace ghost_defalut_pixcam_00[] = {
    {"data/ghost/default/camera/jp/new_1.bin", 2},
    {"data/ghost/default/camera/jp/pixcam_a_01.bin", 3},
    {"data/ghost/default/camera/jp/pixcam_a_02.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_03.bin", 2},
    {"data/ghost/default/camera/jp/pixcam_a_04.bin", 4},
    {"data/ghost/default/camera/jp/pixcam_h_10.bin", 3},
    {"data/ghost/default/camera/jp/pixcam_a_07.bin", 6},
    {"data/ghost/default/camera/jp/new_8.bin", 2},
    {"data/ghost/default/camera/jp/pixcam_a_10.bin", 9},
    {"data/ghost/default/camera/jp/pixcam_a_11.bin", 3},
    {"data/ghost/default/camera/jp/new_2.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_13.bin", 6},
    {"data/ghost/default/camera/jp/new_3.bin", 2},
    {"data/ghost/default/camera/jp/pixcam_h_18.bin", 3},
    {"data/ghost/default/camera/jp/pixcam_a_17.bin", 2},
    {"data/ghost/default/camera/jp/new_9.bin", 6},
    {"data/ghost/default/camera/jp/pixcam_a_05.bin", 9},
    {"data/ghost/default/camera/jp/pixcam_a_06.bin", 3},
    {"data/ghost/default/camera/jp/new_7.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_08.bin", 2},
    {"data/ghost/default/camera/jp/pixcam_a_09.bin", 4},
    {"data/ghost/default/camera/jp/pixcam_h_15.bin", 6},
    {"data/ghost/default/camera/jp/pixcam_a_04.bin", 5},
    {"data/ghost/default/camera/jp/pixcam_a_15.bin", 1},
    {"data/ghost/default/camera/jp/new_4.bin", 2},
    {"data/ghost/default/camera/jp/new_6.bin", 3},
    {"data/ghost/default/camera/jp/pixcam_a_18.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_19.bin", 3},
    {"data/ghost/default/camera/jp/pixcam_h_20.bin", 2},
    {"data/ghost/default/camera/jp/pixcam_a_11.bin", 3},
    {"data/ghost/default/camera/jp/new_10.bin", 6},
};

// Twenty-four rows: pixcam_a_00 to pixcam_a_19 in order, then the four pixcam_h files, all with
// frame 1. Set 0 differs in more than order: it has 31 rows, varies the frame, adds the new_
// files, leaves out pixcam_a_00, 12, 14 and 16, and names pixcam_a_04 and pixcam_a_11 twice.
const stGhostDefaultFace ghost_defalut_pixcam_01[] = {
    {"data/ghost/default/camera/jp/pixcam_a_00.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_01.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_02.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_03.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_04.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_05.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_06.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_07.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_08.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_09.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_10.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_11.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_12.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_13.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_14.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_15.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_16.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_17.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_18.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_19.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_10.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_15.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_18.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_20.bin", 1},
};

// Row for row equal to set 1, but an array of its own. Changing a row here leaves sets 1 and 3 as
// they are, so a change meant for all three has to be made in each.
const stGhostDefaultFace ghost_defalut_pixcam_02[] = {
    {"data/ghost/default/camera/jp/pixcam_a_00.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_01.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_02.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_03.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_04.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_05.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_06.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_07.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_08.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_09.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_10.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_11.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_12.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_13.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_14.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_15.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_16.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_17.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_18.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_19.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_10.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_15.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_18.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_20.bin", 1},
};

// Equal to sets 1 and 2 as well. The sets need not stay the same length, because each one's row
// count is taken from its own array; code that picks a row must use the count of the set it is
// reading, as an index such as 30 exists in set 0 but not here.
const stGhostDefaultFace ghost_defalut_pixcam_03[] = {
    {"data/ghost/default/camera/jp/pixcam_a_00.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_01.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_02.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_03.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_04.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_05.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_06.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_07.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_08.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_09.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_10.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_11.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_12.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_13.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_14.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_15.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_16.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_17.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_18.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_a_19.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_10.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_15.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_18.bin", 1},
    {"data/ghost/default/camera/jp/pixcam_h_20.bin", 1},
};

// clang-format on

template <int N>
constexpr stGhostDefaultFaceList List(const stGhostDefaultFace (&rows)[N]) {
    // N is deduced from the array's type, so adding or removing a row corrects the count without
    // another edit. Only a reference to a real array fits the parameter; a plain pointer would not
    // compile. The result points at the rows and does not copy them, which holds because the
    // arrays last as long as the program.
    return {rows, N};
}

}  // namespace

// The position in this list is the set number, so reordering the entries changes which photos a
// set number gives. The counts come out as 31, 24, 24 and 24. The row arrays are private to this
// source file, so this list is the way to reach them from elsewhere. A fifth set would need the
// array size raised too.
const stGhostDefaultFaceList ghost_defalut_face_list[4] = {
    List(ghost_defalut_pixcam_00), List(ghost_defalut_pixcam_01), List(ghost_defalut_pixcam_02),
    List(ghost_defalut_pixcam_03)};
