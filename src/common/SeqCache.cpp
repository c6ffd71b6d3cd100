/*
 * Hands the file cache the paths of the files that a screen or a course uses, under a key chosen
 * by the caller. Each screen has a fixed table whose rows name a file by image id, by animation
 * index or by path; its EntrySeq function passes the table to EntryRows, which resolves each row
 * to a path and enters it. EntryStageCache instead builds its rows at run time from the course's
 * folders and placement file, then uses the same EntryRows. The file cache must exist before any
 * of these calls, otherwise nothing is entered; without the image manager only the image rows drop
 * out.
 */
#include "common/SeqCache.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/BreakObjectNames.h"
#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/SpriteAnimeHeader.h"

namespace nsSeqCache {

namespace {

// The braces fill a stCacheRow in the order kind, index, path. An image row holds only the id, and
// the file name is asked of the image manager when the row is entered, so the tables need no
// change when an image's file name does.
#define IMG(id) \
    { 1, id, nullptr }
// The index is a position in sprite_anime_data_file. EntryRows checks it against
// SPRITE_ANIME_FILE_COUNT, so an index beyond the array is skipped rather than read.
#define ANM(index) \
    { 2, index, nullptr }
// Kind 0 reads nothing but the path, so the -1 is a filler. The tables pass string literals, which
// live as long as the program, so no one has to own or free them. The three macros are undefined
// after the last table that uses them, and rows written further down spell out their braces.
#define PATH(p) \
    { 0, -1, p }

// Animation file indexes of the lists below.
enum {
    // The numbers must agree with the order of sprite_anime_data_file: an entry inserted there
    // shifts every later index. Several tables below write the bare number instead of the name,
    // for example ANM(44) for this value and ANM(65), ANM(69) and ANM(73) for the next three, so a
    // renumbering has to reach those rows as well.
    ANM_SEL_BOTTOM_SEL_DCD = 44,
    ANM_SEL_COMMON_LO_TIME = 65,
    ANM_SEL_COMMON_BG = 69,
    ANM_SEL_COMMON_PART_TIME = 73,
    ANM_SEL_CONTINUE = 74,
    ANM_SEL_GAMEOVER = 87,
    ANM_SEL_PIXCAM_YN = 113,
    ANM_SEL_RULE0_TITLE = 132,
    ANM_SEL_RULE0_TITLE_2 = 133,
    // The rule indexes are not consecutive: 134 is followed by 136 and 137, so one cannot be found
    // by adding to another.
    ANM_SEL_RULE1 = 134,
    ANM_SEL_RULE2 = 136,
    ANM_SEL_RULE3 = 137,
};

// Ten images and five animations. Rows are entered from top to bottom, and each stands alone: one
// that resolves to no path is skipped and the next is still entered.
const stCacheRow kPixcamYN[] = {
    IMG(531),
    IMG(774),
    IMG(883),
    IMG(530),
    IMG(1217),
    IMG(529),
    IMG(1657),
    IMG(1216),
    IMG(327),
    IMG(528),
    ANM(ANM_SEL_PIXCAM_YN),
    ANM(ANM_SEL_COMMON_BG),
    ANM(ANM_SEL_BOTTOM_SEL_DCD),
    ANM(ANM_SEL_COMMON_PART_TIME),
    ANM(ANM_SEL_COMMON_LO_TIME),
};

// Uses all three row kinds: the smoke billboard's two .bin files and its .dds go by path, the rest
// by image id or animation index. The ids 1408 to 1417 and 2143 to 2152 are two runs of ten,
// written out one by one because a row holds a single id.
const stCacheRow kContinue[] = {
    IMG(515),
    PATH("data/model/menu/billboard/Continue/ef_cn_smoke_set.bin"),
    PATH("data/model/menu/billboard/Continue/ef_cn_smoke_set_m.bin"),
    PATH("data/model/menu/billboard/Continue/ef_ch_smoke_w02.dds"),
    ANM(ANM_SEL_COMMON_BG),
    ANM(ANM_SEL_COMMON_PART_TIME),
    ANM(ANM_SEL_CONTINUE),
    IMG(1408),
    IMG(1409),
    IMG(1410),
    IMG(1411),
    IMG(1412),
    IMG(1413),
    IMG(1414),
    IMG(1415),
    IMG(1416),
    IMG(1417),
    IMG(2143),
    IMG(2144),
    IMG(2145),
    IMG(2146),
    IMG(2147),
    IMG(2148),
    IMG(2149),
    IMG(2150),
    IMG(2151),
    IMG(2152),
    IMG(849),
    IMG(850),
    IMG(603),
    IMG(938),
    IMG(754),
    IMG(510),
    IMG(1306),
    IMG(1614),
};

// One animation and six images, seven rows in all. The row count is taken from the array itself,
// so a row can be added here without touching EntrySeqGameOver.
const stCacheRow kGameOver[] = {
    ANM(ANM_SEL_GAMEOVER), IMG(607), IMG(942), IMG(943), IMG(940), IMG(941), IMG(608),
};

// Three animations and sixteen images, 19 rows. EntrySeqTips takes its row count from this array
// for both of its variants, so the count is right only while kTipsPin points here; a separate PIN
// table would need a count of its own.
const stCacheRow kTips[] = {
    IMG(171),           IMG(466),           IMG(643), IMG(644), IMG(645),           IMG(646), IMG(467),
    IMG(468),           ANM(ANM_SEL_RULE1), IMG(173), IMG(381), IMG(797),           IMG(382), IMG(798),
    ANM(ANM_SEL_RULE2), IMG(799),           IMG(383), IMG(172), ANM(ANM_SEL_RULE3),
};
// The PIN variant loads the same rows.
const stCacheRow* const kTipsPin = kTips;

// EntrySeqTips enters these 29 rows after kTips, with or without the PIN variant. The six images
// at the top also stand in kNitroGet, so the same file can be entered from both lists, each time
// under the key that caller passed.
const stCacheRow kBattleTips[] = {
    IMG(1179),
    IMG(755),
    IMG(1679),
    IMG(1180),
    IMG(1442),
    IMG(1178),
    ANM(ANM_SEL_RULE0_TITLE),
    ANM(ANM_SEL_RULE0_TITLE_2),
    IMG(373),
    IMG(794),
    IMG(978),
    IMG(979),
    IMG(980),
    IMG(981),
    IMG(982),
    IMG(983),
    IMG(984),
    IMG(985),
    IMG(986),
    IMG(987),
    IMG(988),
    IMG(989),
    IMG(990),
    IMG(991),
    IMG(992),
    IMG(993),
    IMG(994),
    IMG(1107),
    IMG(1108),
};

// The screens' own lists, from the files each screen reads of the
// generated tree (the cars come from their own tables: not listed).
const stCacheRow kNitroGet[] = {
    ANM(90), IMG(1203), ANM(44), IMG(80), IMG(112), IMG(469), IMG(113), IMG(470), IMG(114), IMG(471),
    IMG(115), IMG(472), IMG(116), IMG(473), IMG(117), IMG(474), IMG(118), IMG(475), IMG(119), IMG(476),
    IMG(120), IMG(477), IMG(121), IMG(478), ANM(73), ANM(65), ANM(94), IMG(512), IMG(953), IMG(861),
    IMG(1201), IMG(326), IMG(1200), IMG(1434), IMG(1204), IMG(1442), ANM(124), IMG(778), IMG(779), IMG(780),
    IMG(781), IMG(782), IMG(783), IMG(784), IMG(785), IMG(786), IMG(787), IMG(788), IMG(789), ANM(127),
    ANM(126), IMG(638), ANM(122), ANM(42), IMG(363), IMG(362), IMG(777), IMG(533), IMG(537), IMG(535),
    IMG(538), IMG(532), IMG(366), IMG(367), IMG(365), IMG(536), IMG(1221), IMG(1220), IMG(1219), ANM(120),
    IMG(888), PATH("data/model/menu/pin/pin.bin"), PATH("data/model/menu/pin/pin.dds"),
    PATH("data/model/menu/pin/pin_m.bin"), PATH("data/model/menu/pin/jp/pin_jp.dds"), ANM(69), ANM(71),
    ANM(72), IMG(204), IMG(712), IMG(1602), IMG(719), ANM(77), IMG(1786), IMG(1787), IMG(2153), IMG(1178),
    IMG(1179), IMG(1679), IMG(755), IMG(1180),
    PATH("data/model/menu/billboard/DressupPart_binal/ef_binal_smoke_set.bin"),
    PATH("data/model/menu/billboard/DressupPart_binal/ef_binal_smoke_set_m.bin"),
};
// Only images and animations, no direct paths. The ids 112 to 121 alternate with 469 to 478, each
// pair 357 apart (112 with 469, 121 with 478); the same twenty rows are repeated in kNitroGet and
// kPinInput. Nothing links the copies, so a change to this group has to be made in each table.
const stCacheRow kDressup[] = {
    ANM(44), IMG(80), ANM(69), ANM(71), ANM(72), IMG(204), IMG(712), IMG(1602), IMG(719), ANM(79),
    IMG(1314), ANM(78), ANM(77), IMG(1786), IMG(1787), IMG(2153), IMG(1178), IMG(1179), IMG(1679), IMG(755),
    IMG(1180), IMG(1428), IMG(1429), IMG(1813), IMG(112), IMG(469), IMG(113), IMG(470), IMG(114), IMG(471),
    IMG(115), IMG(472), IMG(116), IMG(473), IMG(117), IMG(474), IMG(118), IMG(475), IMG(119), IMG(476),
    IMG(120), IMG(477), IMG(121), IMG(478), ANM(73), ANM(65),
};
// Besides its 2D files this list names a whole course by hand: the london road and building models
// 00 to 55, the breakable objects with their broken forms, and the wheels. EntryStageCache finds
// course files by reading the folder, but this table does not, so a model added to or renamed in
// the london folder needs its row changed here. It also holds the animations of kRaceConsole, all
// but index 38.
const stCacheRow kAttract[] = {
    ANM(100), IMG(169), ANM(88), IMG(859), ANM(15), IMG(653), ANM(7), IMG(803), IMG(384), IMG(260),
    IMG(820), ANM(5), IMG(1116), IMG(722), IMG(723), IMG(724), IMG(725), IMG(726), IMG(727), IMG(728),
    IMG(729), IMG(730), IMG(731), ANM(76), IMG(1174), IMG(1065), IMG(924), IMG(925), IMG(926), IMG(927),
    IMG(928), IMG(929), IMG(930), IMG(931), IMG(932), IMG(933), ANM(66), IMG(509), IMG(935), IMG(936),
    IMG(937), ANM(68), ANM(67), IMG(1160), IMG(1161), IMG(1162), IMG(1163), IMG(1164), IMG(1165), IMG(1166),
    IMG(1167), IMG(1168), IMG(1169), ANM(84), IMG(757), ANM(81), IMG(166),
    PATH("data/model/attract/bottle.bin"), PATH("data/model/attract/bottle_col.dds"), ANM(1), IMG(274),
    IMG(275), ANM(3), IMG(1117), PATH("data/model/attract/bo_big_cone_at.bin"),
    PATH("data/model/attract/big_cone_moji.dds"), PATH("data/model/attract/bo_big_cone_at_m.bin"),
    PATH("data/model/attract/jp/big_cone_moji_jp.dds"), PATH("data/model/attract/jp/moji1_3dmax.bin"),
    PATH("data/model/attract/jp/moji1_col.dds"), PATH("data/model/attract/jp/moji2_3dMAX.bin"),
    PATH("data/model/attract/jp/moji2_col.dds"), PATH("data/model/attract/jp/moji1_3dmax_m.bin"),
    PATH("data/model/attract/jp/moji2_3dMAX_m.bin"), PATH("data/model/attract/face_a_at.bin"),
    PATH("data/model/attract/face_a_at_col.dds"), PATH("data/model/attract/face_a_at02.bin"),
    PATH("data/model/attract/face_a_at_m.bin"), PATH("data/model/attract/face_b_at.bin"),
    PATH("data/model/attract/face_b_at_col.dds"), PATH("data/model/attract/face_b_at02.bin"),
    PATH("data/model/attract/face_b_at_m.bin"), ANM(2), IMG(494), IMG(1544),
    PATH("data/model/stage/london/lon_road_00.bin"), PATH("data/model/stage/london/city_4d4d4f.dds"),
    PATH("data/model/stage/london/city_bfbfb8.dds"), PATH("data/model/stage/london/city_a8a399.dds"),
    PATH("data/model/stage/london/city_f2f2e6.dds"), PATH("data/model/stage/london/lon_bld_00.bin"),
    PATH("data/model/stage/london/city_b3a88c.dds"), PATH("data/model/stage/london/city_998f7a.dds"),
    PATH("data/model/stage/london/city_4d617a.dds"), PATH("data/model/stage/london/lon_road_01.bin"),
    PATH("data/model/stage/london/lon_bld_01.bin"), PATH("data/model/stage/london/lon_road_02.bin"),
    PATH("data/model/stage/london/lon_bld_02.bin"), PATH("data/model/stage/london/lon_road_03.bin"),
    PATH("data/model/stage/london/lon_bld_03.bin"), PATH("data/model/stage/london/lon_road_04.bin"),
    PATH("data/model/stage/london/lon_bld_04.bin"), PATH("data/model/stage/london/lon_road_05.bin"),
    PATH("data/model/stage/london/lon_bld_05.bin"), PATH("data/model/stage/london/lon_road_06.bin"),
    PATH("data/model/stage/london/lon_bld_06.bin"), PATH("data/model/stage/london/lon_road_07.bin"),
    PATH("data/model/stage/london/lon_bld_07.bin"), PATH("data/model/stage/london/lon_road_08.bin"),
    PATH("data/model/stage/london/lon_bld_08.bin"), PATH("data/model/stage/london/lon_road_09.bin"),
    PATH("data/model/stage/london/lon_bld_09.bin"), PATH("data/model/stage/london/lon_road_10.bin"),
    PATH("data/model/stage/london/lon_bld_10.bin"), PATH("data/model/stage/london/lon_road_11.bin"),
    PATH("data/model/stage/london/lon_bld_11.bin"), PATH("data/model/stage/london/lon_road_12.bin"),
    PATH("data/model/stage/london/lon_bld_12.bin"), PATH("data/model/stage/london/lon_road_13.bin"),
    PATH("data/model/stage/london/lon_bld_13.bin"), PATH("data/model/stage/london/lon_road_14.bin"),
    PATH("data/model/stage/london/lon_bld_14.bin"), PATH("data/model/stage/london/lon_road_15.bin"),
    PATH("data/model/stage/london/lon_bld_15.bin"), PATH("data/model/stage/london/lon_road_16.bin"),
    PATH("data/model/stage/london/lon_bld_16.bin"), PATH("data/model/stage/london/lon_road_17.bin"),
    PATH("data/model/stage/london/lon_bld_17.bin"), PATH("data/model/stage/london/lon_road_18.bin"),
    PATH("data/model/stage/london/lon_bld_18.bin"), PATH("data/model/stage/london/lon_road_19.bin"),
    PATH("data/model/stage/london/lon_bld_19.bin"), PATH("data/model/stage/london/lon_road_20.bin"),
    PATH("data/model/stage/london/lon_bld_20.bin"), PATH("data/model/stage/london/lon_road_21.bin"),
    PATH("data/model/stage/london/lon_bld_21.bin"), PATH("data/model/stage/london/lon_road_22.bin"),
    PATH("data/model/stage/london/lon_bld_22.bin"), PATH("data/model/stage/london/lon_road_23.bin"),
    PATH("data/model/stage/london/lon_bld_23.bin"), PATH("data/model/stage/london/lon_road_24.bin"),
    PATH("data/model/stage/london/lon_bld_24.bin"), PATH("data/model/stage/london/lon_road_25.bin"),
    PATH("data/model/stage/london/lon_bld_25.bin"), PATH("data/model/stage/london/lon_road_26.bin"),
    PATH("data/model/stage/london/lon_bld_26.bin"), PATH("data/model/stage/london/lon_road_27.bin"),
    PATH("data/model/stage/london/lon_bld_27.bin"), PATH("data/model/stage/london/lon_road_28.bin"),
    PATH("data/model/stage/london/lon_bld_28.bin"), PATH("data/model/stage/london/lon_road_29.bin"),
    PATH("data/model/stage/london/lon_bld_29.bin"), PATH("data/model/stage/london/lon_road_30.bin"),
    PATH("data/model/stage/london/lon_bld_30.bin"), PATH("data/model/stage/london/lon_road_31.bin"),
    PATH("data/model/stage/london/lon_bld_31.bin"), PATH("data/model/stage/london/lon_road_32.bin"),
    PATH("data/model/stage/london/lon_bld_32.bin"), PATH("data/model/stage/london/lon_road_33.bin"),
    PATH("data/model/stage/london/lon_bld_33.bin"), PATH("data/model/stage/london/lon_road_34.bin"),
    PATH("data/model/stage/london/lon_bld_34.bin"), PATH("data/model/stage/london/lon_road_35.bin"),
    PATH("data/model/stage/london/lon_bld_35.bin"), PATH("data/model/stage/london/lon_road_36.bin"),
    PATH("data/model/stage/london/lon_bld_36.bin"), PATH("data/model/stage/london/lon_road_37.bin"),
    PATH("data/model/stage/london/lon_bld_37.bin"), PATH("data/model/stage/london/lon_road_38.bin"),
    PATH("data/model/stage/london/lon_bld_38.bin"), PATH("data/model/stage/london/lon_road_39.bin"),
    PATH("data/model/stage/london/lon_bld_39.bin"), PATH("data/model/stage/london/lon_road_40.bin"),
    PATH("data/model/stage/london/lon_bld_40.bin"), PATH("data/model/stage/london/lon_road_41.bin"),
    PATH("data/model/stage/london/lon_bld_41.bin"), PATH("data/model/stage/london/lon_road_42.bin"),
    PATH("data/model/stage/london/lon_bld_42.bin"), PATH("data/model/stage/london/lon_road_43.bin"),
    PATH("data/model/stage/london/lon_bld_43.bin"), PATH("data/model/stage/london/lon_road_44.bin"),
    PATH("data/model/stage/london/lon_bld_44.bin"), PATH("data/model/stage/london/lon_road_45.bin"),
    PATH("data/model/stage/london/lon_bld_45.bin"), PATH("data/model/stage/london/lon_road_46.bin"),
    PATH("data/model/stage/london/lon_bld_46.bin"), PATH("data/model/stage/london/lon_road_47.bin"),
    PATH("data/model/stage/london/lon_bld_47.bin"), PATH("data/model/stage/london/lon_road_48.bin"),
    PATH("data/model/stage/london/lon_bld_48.bin"), PATH("data/model/stage/london/lon_road_49.bin"),
    PATH("data/model/stage/london/lon_bld_49.bin"), PATH("data/model/stage/london/lon_road_50.bin"),
    PATH("data/model/stage/london/lon_bld_50.bin"), PATH("data/model/stage/london/lon_road_51.bin"),
    PATH("data/model/stage/london/lon_bld_51.bin"), PATH("data/model/stage/london/lon_road_52.bin"),
    PATH("data/model/stage/london/lon_bld_52.bin"), PATH("data/model/stage/london/lon_road_53.bin"),
    PATH("data/model/stage/london/lon_bld_53.bin"), PATH("data/model/stage/london/lon_road_54.bin"),
    PATH("data/model/stage/london/lon_bld_54.bin"), PATH("data/model/stage/london/lon_road_55.bin"),
    PATH("data/model/stage/london/lon_bld_55.bin"), PATH("data/model/stage/london/lon_bkg_01.bin"),
    PATH("data/model/stage/london/city_5c5656.dds"), PATH("data/model/stage/london/city_65625c.dds"),
    PATH("data/model/stage/london/lon_sky.bin"), PATH("data/model/stage/london/city_9eadc2.dds"),
    PATH("data/model/stage/london_other/hikosen_N60.bin"),
    PATH("data/model/stage/london_other/city_c7c7bd.dds"),
    PATH("data/model/stage/london_other/lon_alpha_25.dds"),
    PATH("data/model/stage/london_other/lon_frame.bin"),
    PATH("data/model/stage/london_other/city_d9d9e0.dds"),
    PATH("data/model/stage/london_other/city_595966.dds"),
    PATH("data/model/stage/london_other/lon_frame_m.bin"),
    PATH("data/model/stage/london_other/gondora.bin"),
    PATH("data/model/stage/london_other/city_3373bf.dds"),
    PATH("data/model/stage/london_other/hikosen_N60_m.bin"),
    PATH("data/model/stage/london_other/hikosen_N60_rev_m.bin"),
    PATH("data/model/stage/london_other/jp/lon_alpha_25_jp.dds"),
    PATH("data/model/stage/london_other/lon_barricade.bin"),
    PATH("data/model/stage/london_other/city_e6261a.dds"),
    PATH("data/model/stage/london_other/city_f2f2f2.dds"),
    PATH("data/model/stage/london_other/lon_barricade_2.bin"), ANM(26), ANM(28), ANM(29), IMG(70), IMG(73),
    ANM(36), IMG(197), ANM(40), IMG(828), IMG(408), ANM(23), ANM(24), IMG(71), IMG(80), ANM(30), IMG(1268),
    IMG(568), ANM(25), ANM(32), ANM(17), IMG(131), IMG(133), IMG(134), IMG(135), IMG(132), ANM(18),
    IMG(123), IMG(277), IMG(391), IMG(124), IMG(278), IMG(392), IMG(125), IMG(279), IMG(393), IMG(126),
    IMG(280), IMG(394), IMG(127), IMG(281), IMG(395), IMG(128), IMG(282), IMG(396), IMG(129), IMG(283),
    IMG(397), IMG(130), IMG(284), IMG(398), ANM(21), ANM(33), ANM(35), ANM(22), ANM(31), IMG(1278),
    IMG(1279), IMG(1280), IMG(1281), IMG(1282), IMG(1283), IMG(1284), IMG(1285), IMG(1286), IMG(1287),
    IMG(1537), IMG(1539), IMG(1552), IMG(1547), IMG(1543), IMG(1573), IMG(1540), IMG(1580), IMG(1587),
    ANM(34), ANM(27), PATH("data/model/effect/destroy_object/m_3.bin"),
    PATH("data/model/effect/destroy_object/bo_e63373.dds"),
    PATH("data/model/effect/destroy_object/m_D.bin"), PATH("data/model/effect/destroy_object/m_da.bin"),
    PATH("data/model/effect/destroy_object/m_exclamation.bin"),
    PATH("data/model/effect/destroy_object/m_ga.bin"), PATH("data/model/effect/destroy_object/m_ge.bin"),
    PATH("data/model/effect/destroy_object/m_ko.bin"), PATH("data/model/effect/destroy_object/m_mu.bin"),
    PATH("data/model/effect/destroy_object/m_rain.bin"), PATH("data/model/effect/destroy_object/m_re1.bin"),
    PATH("data/model/effect/destroy_object/m_re2.bin"), PATH("data/model/effect/destroy_object/m_su.bin"),
    PATH("data/model/effect/destroy_object/bo_big_cone.bin"),
    PATH("data/model/effect/destroy_object/bo_f2590d.dds"),
    PATH("data/model/effect/break_object_after/bo_big_cone_break.bin"),
    PATH("data/model/effect/destroy_object/bo_dust_box01.bin"),
    PATH("data/model/effect/destroy_object/bo_338040.dds"),
    PATH("data/model/effect/break_object_after/bo_dust_box1_break.bin"),
    PATH("data/model/effect/destroy_object/bo_benti01.bin"),
    PATH("data/model/effect/destroy_object/bo_805229.dds"),
    PATH("data/model/effect/break_object_after/bo_benti01_break.bin"),
    PATH("data/model/effect/destroy_object/bo_dust_box02.bin"),
    PATH("data/model/effect/break_object_after/bo_dust_box02_break.bin"),
    PATH("data/model/effect/destroy_object/bo_cone_sankaku.bin"),
    PATH("data/model/effect/destroy_object/bo_hanbai_01.bin"),
    PATH("data/model/effect/destroy_object/bo_cc2626.dds"),
    PATH("data/model/effect/break_object_after/bo_hanbai_01_break.bin"),
    PATH("data/model/effect/destroy_object/bo_busstopsign.bin"),
    PATH("data/model/effect/destroy_object/bo_1a66d9.dds"),
    PATH("data/model/effect/break_object_after/bo_busstopsign_break.bin"),
    PATH("data/model/effect/destroy_object/bo_roadway_sign01.bin"),
    PATH("data/model/effect/break_object_after/bo_roadway_sign1_break.bin"),
    PATH("data/model/effect/destroy_object/bo_busstop.bin"),
    PATH("data/model/effect/destroy_object/bo_8cb3cc.dds"),
    PATH("data/model/effect/break_object_after/bo_busstop_break_02.bin"),
    PATH("data/model/effect/break_object_after/bo_busstop_break_01.bin"),
    PATH("data/model/effect/destroy_object/bo_roadway_sign02.bin"),
    PATH("data/model/effect/break_object_after/bo_roadway_sign2_break.bin"),
    PATH("data/model/effect/destroy_object/bo_hanbai_02.bin"),
    PATH("data/model/effect/destroy_object/bo_2640b3.dds"),
    PATH("data/model/effect/break_object_after/bo_hanbai_02_break.bin"),
    PATH("data/model/effect/destroy_object/bo_roadway_sign03.bin"),
    PATH("data/model/effect/break_object_after/bo_roadway_sign3_break.bin"),
    PATH("data/model/effect/destroy_object/bo_bicycle.bin"),
    PATH("data/model/effect/destroy_object/bo_2673bf.dds"),
    PATH("data/model/effect/break_object_after/bo_bicycle_break.bin"),
    PATH("data/model/effect/destroy_object/bo_benti02.bin"),
    PATH("data/model/effect/break_object_after/bo_benti02_break.bin"),
    PATH("data/model/effect/destroy_object/bo_cardboard.bin"),
    PATH("data/model/effect/destroy_object/bo_b38c59.dds"),
    PATH("data/model/effect/break_object_after/bo_cardboard_break.bin"),
    PATH("data/model/effect/destroy_object/bo_fence01.bin"),
    PATH("data/model/effect/destroy_object/bo_e6d926.dds"),
    PATH("data/model/effect/break_object_after/bo_fence01_break.bin"),
    PATH("data/model/effect/destroy_object/bo_plasticfence.bin"),
    PATH("data/model/effect/break_object_after/bo_plasticfence_break.bin"),
    PATH("data/model/effect/destroy_object/bo_guard_pipe.bin"),
    PATH("data/model/effect/destroy_object/bo_d9d9cc.dds"),
    PATH("data/model/effect/destroy_object/bo_hanbai_03.bin"),
    PATH("data/model/effect/destroy_object/bo_f2bf1a.dds"),
    PATH("data/model/effect/break_object_after/bo_hanbai_03_break.bin"),
    PATH("data/model/effect/destroy_object/bo_guidepost.bin"),
    PATH("data/model/effect/destroy_object/bo_telephone_room.bin"),
    PATH("data/model/effect/destroy_object/bo_cc0d0d.dds"),
    PATH("data/model/effect/break_object_after/bo_telephone_break_low.bin"),
    PATH("data/model/effect/break_object_after/bo_telephone_break_high.bin"),
    PATH("data/model/effect/destroy_object/bo_arrowboard.bin"),
    PATH("data/model/effect/destroy_object/bo_f28c0d.dds"),
    PATH("data/model/effect/break_object_after/bo_arrowboard_break.bin"),
    PATH("data/model/effect/destroy_object/bo_shruddery.bin"),
    PATH("data/model/effect/destroy_object/bo_268c26.dds"), PATH("data/model/wheel/supe/supe_high.bin"),
    PATH("data/model/wheel/supe/supe_col1.dds"), PATH("data/model/wheel/supe/supe_mid.bin"),
    PATH("data/model/wheel/supe/supe_low.bin"), PATH("data/model/wheel/supe/supe_tire_col1.dds"),
    PATH("data/model/wheel/te37/te37_high.bin"), PATH("data/model/wheel/te37/te37_col1.dds"),
    PATH("data/model/wheel/te37/te37_mid.bin"), PATH("data/model/wheel/te37/te37_low.bin"),
    PATH("data/model/wheel/te37/te37_tire_col1.dds"), PATH("data/model/wheel/gtc/gtc_high.bin"),
    PATH("data/model/wheel/gtc/gtc_col1.dds"), PATH("data/model/wheel/gtc/gtc_mid.bin"),
    PATH("data/model/wheel/gtc/gtc_low.bin"), PATH("data/model/wheel/gtc/gtc_tire_col1.dds"),
    PATH("data/model/wheel/re30/re30_high.bin"), PATH("data/model/wheel/re30/re30_col1.dds"),
    PATH("data/model/wheel/re30/re30_mid.bin"), PATH("data/model/wheel/re30/re30_low.bin"),
    PATH("data/model/wheel/re30/re30_tire_col1.dds"), PATH("data/model/wheel/re30/re30_tire_col2.dds"),
    PATH("data/model/wheel/re30/re30_col2.dds"),
};
// Long stretches go in pairs of ids a fixed distance apart, and the distance differs from block to
// block: 2283 with 2267 is 16 apart, 2233 with 2225 is 8 and 2117 with 2093 is 24. Each partner
// needs its own row, since nothing works out one id from the other.
const stCacheRow kCarSelect[] = {
    PATH("data/model/menu/car_select/car_select.bin"), PATH("data/model/menu/car_select/wall_name.dds"),
    PATH("data/model/menu/car_select/place1.dds"), PATH("data/model/menu/car_select/place2.dds"),
    PATH("data/model/menu/car_select/place3.dds"), PATH("data/model/menu/car_select/place4.dds"),
    PATH("data/model/menu/car_select/place5.dds"), PATH("data/model/menu/car_select/place6.dds"),
    PATH("data/model/menu/car_select/place7.dds"), PATH("data/model/menu/car_select/place8.dds"),
    PATH("data/model/menu/billboard/CarSelect/ef_cs_smoke_set.bin"),
    PATH("data/model/menu/billboard/CarSelect/ef_cs_smoke_set_m.bin"), ANM(47), IMG(81), IMG(82), IMG(83),
    IMG(84), IMG(85), IMG(86), IMG(87), IMG(442), IMG(433), IMG(1153), IMG(1155), ANM(53), IMG(1668),
    IMG(1669), IMG(1299), IMG(1302), IMG(1808), IMG(1811), IMG(1154), IMG(1156), IMG(1044), IMG(1048),
    IMG(1300), IMG(1303), IMG(2210), IMG(2212), ANM(44), ANM(51), IMG(918), IMG(1396), IMG(1050), IMG(1670),
    IMG(919), IMG(843), IMG(1051), IMG(2003), IMG(1870), IMG(1838), IMG(2283), IMG(2267), IMG(2284),
    IMG(2268), IMG(2285), IMG(2269), IMG(2286), IMG(2270), IMG(2287), IMG(2271), IMG(2288), IMG(2272),
    IMG(2289), IMG(2273), IMG(2290), IMG(2274), IMG(2233), IMG(2225), IMG(2234), IMG(2226), IMG(2235),
    IMG(2227), IMG(2236), IMG(2228), IMG(2237), IMG(2229), IMG(2238), IMG(2230), IMG(2239), IMG(2231),
    IMG(2240), IMG(2232), IMG(2117), IMG(2093), IMG(2118), IMG(2094), IMG(2119), IMG(2095), IMG(2120),
    IMG(2096), IMG(2121), IMG(2097), IMG(2122), IMG(2098), IMG(2123), IMG(2099), IMG(2124), IMG(2100),
    IMG(2276), IMG(2260), IMG(2275), IMG(2259), IMG(2277), IMG(2261), IMG(2278), IMG(2262), IMG(2279),
    IMG(2263), IMG(2280), IMG(2264), IMG(2281), IMG(2265), IMG(2282), IMG(2266), IMG(1894), IMG(1862),
    IMG(1895), IMG(1863), IMG(1896), IMG(1864), IMG(1897), IMG(1865), IMG(1898), IMG(1866), IMG(1899),
    IMG(1867), IMG(1900), IMG(1868), IMG(1901), IMG(1869), IMG(2125), IMG(2101), IMG(2126), IMG(2102),
    IMG(2127), IMG(2103), IMG(2128), IMG(2104), IMG(2129), IMG(2105), IMG(2130), IMG(2106), IMG(2131),
    IMG(2107), IMG(2132), IMG(2108), IMG(2022), IMG(2006), IMG(2023), IMG(2007), IMG(2024), IMG(2008),
    IMG(2025), IMG(2009), IMG(2026), IMG(2010), IMG(2027), IMG(2011), IMG(2028), IMG(2012), IMG(2029),
    IMG(2013), IMG(2030), IMG(2014), IMG(2031), IMG(2015), IMG(2032), IMG(2016), IMG(2033), IMG(2017),
    IMG(2034), IMG(2018), IMG(2035), IMG(2019), IMG(2036), IMG(2020), IMG(2037), IMG(2021), ANM(48),
    IMG(1597), IMG(1673), IMG(1058), IMG(1059), IMG(920), IMG(1057), IMG(507), IMG(508), IMG(847), IMG(921),
    IMG(444), IMG(445), IMG(1055), IMG(1157), IMG(593), IMG(594), IMG(1056), IMG(1158), IMG(595), IMG(596),
    ANM(58), ANM(59), ANM(56), ANM(60), ANM(55), ANM(61), ANM(54), IMG(443), IMG(591), IMG(506), IMG(700),
    IMG(701), IMG(702), IMG(703), IMG(704),
};
// Apart from animation 43, each row here is also in kNitroGet, which has animation 42 in that
// place. That includes the four files of the pin model, so a change to those files concerns both
// tables.
const stCacheRow kPinInput[] = {
    ANM(124), IMG(80), IMG(778), IMG(779), IMG(780), IMG(781), IMG(782), IMG(783), IMG(784), IMG(785),
    IMG(786), IMG(787), IMG(788), IMG(789), ANM(127), ANM(126), IMG(638), ANM(122), ANM(43), IMG(363),
    IMG(362), IMG(777), IMG(533), IMG(537), IMG(535), IMG(538), IMG(532), IMG(366), IMG(367), IMG(365),
    IMG(536), IMG(1221), IMG(1220), IMG(1219), ANM(120), IMG(888), IMG(112), IMG(469), IMG(113), IMG(470),
    IMG(114), IMG(471), IMG(115), IMG(472), IMG(116), IMG(473), IMG(117), IMG(474), IMG(118), IMG(475),
    IMG(119), IMG(476), IMG(120), IMG(477), IMG(121), IMG(478), ANM(73), ANM(65),
    PATH("data/model/menu/pin/pin.bin"), PATH("data/model/menu/pin/pin.dds"),
    PATH("data/model/menu/pin/pin_m.bin"), PATH("data/model/menu/pin/jp/pin_jp.dds"),
};
// Three animations, 97 to 99, and otherwise images only. Without the image manager just those
// three rows would reach the cache.
const stCacheRow kEntryList2D[] = {
    ANM(97), IMG(250), IMG(335), IMG(336), IMG(337), IMG(338), IMG(339), IMG(340), IMG(341), IMG(342),
    ANM(99), IMG(525), ANM(98), IMG(1206), IMG(1268), IMG(401), IMG(353), IMG(759), IMG(167), IMG(615),
    IMG(1074), IMG(1205), IMG(343), IMG(344), IMG(345), IMG(346), IMG(347), IMG(348), IMG(349), IMG(350),
    IMG(351), IMG(352),
};

#undef IMG
#undef ANM
#undef PATH

// Taking the array by reference lets the compiler supply N, so the count cannot drift from the
// table. A plain pointer such as kTipsPin does not compile here; such callers use EntryRows and
// give the count themselves.
template <int N>
int Entry(const stCacheRow (&rows)[N], int key) {
    return EntryRows(rows, N, key);
}

}  // namespace

// Resolves rows one after another and enters each path found. Rows are neither sorted nor
// compared, so a file listed twice is entered twice. The row array is only read during the call.
int EntryRows(const stCacheRow* rows, int count, int key) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    // May be null, which is tested row by row below, so that animation and path rows still go
    // through without it.
    const clImageResourceManager* images = clImageResourceManager::getInstance();
    // The cache test sits in the loop condition: with no cache the body never runs, and the
    // function goes straight to its return.
    for (int i = 0; cache && i < count; ++i) {
        const stCacheRow& r = rows[i];
        const char* path = nullptr;
        // Kind 1 looks up an image id, kind 2 an animation index, and any other kind uses the
        // row's own path. As an example, {2, 44, nullptr} becomes sprite_anime_data_file[44],
        // while {0, -1, p} gives p without looking at the index.
        if (r.kind == 1)
            path = images ? images->getFileName(r.index) : nullptr;
        else if (r.kind == 2)
            path =
                r.index >= 0 && r.index < SPRITE_ANIME_FILE_COUNT ? sprite_anime_data_file[r.index] : nullptr;
        else
            path = r.path;
        // A failed lookup leaves a null path, and an empty name is treated the same way: the row
        // is passed over without stopping the list.
        if (path && *path) cache->entry(path, key);
    }
    // The number of rows given, not of files entered: skipped rows count too, and so does the
    // whole table when there is no cache.
    return count;
}

namespace {

// The race console's animations, the same for every course.
const stCacheRow kRaceConsole[18] = {
    {2, 23, nullptr}, {2, 24, nullptr}, {2, 30, nullptr}, {2, 32, nullptr}, {2, 33, nullptr},
    {2, 35, nullptr}, {2, 26, nullptr}, {2, 28, nullptr}, {2, 29, nullptr}, {2, 27, nullptr},
    {2, 36, nullptr}, {2, 38, nullptr}, {2, 21, nullptr}, {2, 22, nullptr}, {2, 31, nullptr},
    {2, 34, nullptr}, {2, 17, nullptr}, {2, 18, nullptr},
};
// Indexed by the course's distance from GAME_COURSE_CHICAGO, so the order must match the order of
// the course ids. One name serves three places: the stage folder, the folder with _other after it,
// and the placement file.
const char* const kStageDir[4] = {"chicago", "london", "sanfrancisco", "newyork"};
// Runs parallel to kStageDir: index 1 is london, with image 833. A fifth course would need an
// entry in both arrays and a wider range check in EntryStageCache.
const int kStartCityImage[4] = {912, 833, 420, 419};

// The files of one folder with the extension, in name order.
void FolderFiles(const std::string& dir, const char* ext, std::vector<std::string>* out) {
    namespace fs = boost::filesystem;
    // With an error code the directory calls report failure here instead of throwing, so a folder
    // that does not exist simply adds no files. The folder name must end in a slash, because the
    // file name is appended to it directly, and the extension is given with its dot.
    boost::system::error_code ec;
    // Collected apart from the output, so that the sort below touches just this folder's files and
    // leaves the order of earlier results alone.
    std::vector<std::string> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ext && fs::is_regular_file(it->path(), ec))
            found.push_back(dir + it->path().filename().string());
    // A directory is listed in no guaranteed order; sorting makes the rows come out the same on
    // each run. All the paths share one folder prefix, so comparing whole paths compares the file
    // names: lon_bld_00.bin comes before lon_road_00.bin.
    std::sort(found.begin(), found.end());
    // Appends rather than replaces, so calls for several folders and extensions build up one list.
    out->insert(out->end(), found.begin(), found.end());
}

// The types the course's placement file places (a count that does not fit
// the file places nothing, as for the objects themselves).
std::vector<bool> PlacedTypes(const char* city) {
    // One flag per type, all false at first. Each early return hands back this state, so a missing
    // or unusable file means that no type is placed.
    std::vector<bool> placed(BREAK_OBJECT_TYPES, false);
    // Binary mode keeps the bytes as they are in the file, which the fixed offsets below depend
    // on. A file that cannot be opened yields no bytes and is caught by the size test.
    std::ifstream in(std::string("data/editor/object_bin_file/ajust_game/") + city + ".bin",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Must come before the count is read and before 12 is subtracted: the size is unsigned, so the
    // subtraction would wrap to a huge number for a shorter file.
    if (bytes.size() < 12) return placed;
    int32_t count;
    // Copying the bytes avoids reading an int through a pointer that may not be aligned. The count
    // is taken in the machine's own byte order.
    std::memcpy(&count, bytes.data(), 4);
    // The file is a 12-byte head followed by records of 160 bytes. With 332 bytes, (332 - 12) /
    // 160 = 2 records fit, so a count of 2 is accepted and 3 is refused. Dividing the size, rather
    // than multiplying the count, leaves nothing to overflow. Bytes left over after the last
    // record do no harm.
    if (count <= 0 || static_cast<uint64_t>(count) > (bytes.size() - 12) / 160) return placed;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type;
        // The type is the first four bytes of a record; record 2 starts at 12 + 160 * 2 = 332. The
        // cast makes the product a size_t, and the count check above keeps the read inside the
        // data.
        std::memcpy(&type, bytes.data() + 12 + 160 * static_cast<size_t>(i), 4);
        // The range check protects the vector, and a type outside it is ignored without dropping
        // the other records. Many objects of one type set the same flag, so its models are listed
        // once.
        if (type >= 0 && type < BREAK_OBJECT_TYPES) placed[static_cast<size_t>(type)] = true;
    }
    return placed;
}

}  // namespace

// Built from what the course's folders and placement file hold, so the list
// follows the course data as it is generated.
int EntryStageCache(enGameCourseId course, int key) {
    // Accepts the four consecutive course ids that the two arrays cover. Any other course enters
    // nothing and returns 0, a value that an accepted course cannot give, since its fixed rows
    // alone make the count positive.
    if (course < GAME_COURSE_CHICAGO || course > GAME_COURSE_CHICAGO + 3) return 0;
    const int k = course - GAME_COURSE_CHICAGO;
    // Owns the text of all the paths found at run time; the rows built later only point into these
    // strings.
    std::vector<std::string> paths;
    // No slash at the end, because two folders are made from it: for k = 1 these are
    // data/model/stage/london/ and data/model/stage/london_other/.
    const std::string stage = std::string("data/model/stage/") + kStageDir[k];
    for (const std::string& dir : {stage + "/", stage + "_other/"}) {
        // Within each folder the .dds files go before the .bin files, and the main folder goes
        // before the _other one. Files with other extensions are left out.
        FolderFiles(dir, ".dds", &paths);
        FolderFiles(dir, ".bin", &paths);
    }
    // Restricts the object models to the types this course places, so that models of the other
    // types are not entered for it.
    const std::vector<bool> placed = PlacedTypes(kStageDir[k]);
    for (int t = 0; t < BREAK_OBJECT_TYPES; ++t) {
        if (!placed[static_cast<size_t>(t)]) continue;
        // The intact model comes first, then the broken pieces, which lie in a different folder. A
        // type may have several broken models, and null names among them are skipped.
        paths.push_back(std::string("data/model/effect/destroy_object/") + BreakObjectModelName(t) + ".bin");
        for (const char* b : BreakObjectBrokenModels(t).name)
            if (b) paths.push_back(std::string("data/model/effect/break_object_after/") + b + ".bin");
    }
    // These two textures lie outside the stage folders and are entered for each of the four
    // courses.
    paths.push_back("data/xcl/kamifubuki/mbr_ef_kamifubuki01.dds");
    paths.push_back("data/xcl/leaf/leaf.dds");

    // Starts with the 18 fixed animation rows, so they are entered before the course's own files.
    std::vector<stCacheRow> rows(std::begin(kRaceConsole), std::end(kRaceConsole));
    // Each row borrows the character pointer of a string in paths. From here on paths must not be
    // changed: growing it could move the strings and leave the rows pointing at freed memory. For
    // the same reason both vectors have to outlive the EntryRows call.
    for (const std::string& p : paths) rows.push_back(stCacheRow{0, -1, p.c_str()});
    // The course's start image goes last and is the one row here that needs the image manager.
    rows.push_back(stCacheRow{1, kStartCityImage[k], nullptr});
    // Returns 18 animations, plus the paths, plus the start image. With empty folders and no
    // placed objects that is 18 + 2 + 1 = 21.
    return EntryRows(rows.data(), static_cast<int>(rows.size()), key);
}
// Takes the length from the array's type at compile time; the table's contents are not looked at.
template <std::size_t N>
constexpr int Rows(const stCacheRow (&)[N]) {
    return int(N);
}
// Row counts of the six longer screen lists, worked out from the tables so that they follow when a
// row is added or removed.
const int kNitroGetRows = Rows(kNitroGet), kDressupRows = Rows(kDressup), kAttractRows = Rows(kAttract),
          kCarSelectRows = Rows(kCarSelect), kPinInputRows = Rows(kPinInput), kEntryList2DRows = Rows(kEntryList2D);

// The car argument is not used: the lists are the same for every car.
void EntrySeqNitroGet(enGameCarId, int key) { Entry(kNitroGet, key); }
void EntrySeqDressup(enGameCarId, int key) { Entry(kDressup, key); }
// Like the other EntrySeq functions, this drops the row count that Entry returns, so a caller
// cannot tell from here whether anything reached the cache.
void EntrySeqAttruntCache(int key) { Entry(kAttract, key); }
void EntrySeqCarSelectCache(int key) { Entry(kCarSelect, key); }
void EntrySeqPinInputCache(int key) { Entry(kPinInput, key); }
// The three animations of this list go in even when the image manager is absent; its images do
// not.
void EntrySeqEntryList2DCache(int key) { Entry(kEntryList2D, key); }

// This function and the next two take just a key and pass it on unchanged with each path of their
// table.
void EntrySeqPixcamYN(int key) { Entry(kPixcamYN, key); }
void EntrySeqContinue(int key) { Entry(kContinue, key); }
void EntrySeqGameOver(int key) { Entry(kGameOver, key); }

// Enters two lists under one key, 19 rows and then 29. The flag picks the pointer for the first
// list only, and both choices lead to the same table, so the two variants enter the same files.
void EntrySeqTips(bool pin, int key) {
    // The choice between two tables yields a pointer, which no longer carries a length. EntryRows
    // is therefore called directly, with the count taken from the array kTips.
    EntryRows(pin ? kTipsPin : kTips, sizeof kTips / sizeof kTips[0], key);
    Entry(kBattleTips, key);
}

}  // namespace nsSeqCache
