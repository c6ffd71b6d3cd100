#include "mkdata/MenuWidgetAnime.h"

#include <string>

#include "common/ImageTable.h"
#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {

namespace {

struct stPicture {
    int image;
    float x, y;
    float scale = 1.0f;  // backgrounds stretch their small sample picture
    float scaleY = 0.0f;  // when set, the height's own stretch (bands)
};

// One file: its length, the first frames of its segments and its pictures.
struct stFileLayout {
    int file, frames;
    std::vector<int> segments;
    std::vector<stPicture> pictures;
    std::vector<std::vector<stPicture>> segmentPictures = {};  // when set: one list per segment
    const std::vector<stPicture>& At(size_t segment) const {
        return segmentPictures.empty() ? pictures : segmentPictures[segment];
    }
};

std::vector<stPicture> Row(std::vector<int> images, float x, float y, float step) {
    std::vector<stPicture> row;
    for (int id : images) row.push_back({id, x, y}), x += step;
    return row;
}

std::vector<stPicture> Join(std::vector<stPicture> a, const std::vector<stPicture>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The car name plate as clip 51 shows it. Every car's plate takes the
// place of 1051 or 843, so each is written at the plate's wide size.
constexpr float kPlateScaleX = 5.0f, kPlateScaleY = 1.0f;
constexpr stPicture NamePlate(int image) { return {image, 520, 410, kPlateScaleX, kPlateScaleY}; }
const stPictureScaleRegistrar kPlateScales[] = {
    {918, kPlateScaleX, kPlateScaleY},  {1396, kPlateScaleX, kPlateScaleY},
    {1050, kPlateScaleX, kPlateScaleY}, {1670, kPlateScaleX, kPlateScaleY},
    {919, kPlateScaleX, kPlateScaleY},  {843, kPlateScaleX, kPlateScaleY},
    {1051, kPlateScaleX, kPlateScaleY}, {2003, kPlateScaleX, kPlateScaleY}};

// A dress-up car label with its car spot at x: the label's three layers in
// one wide box under the car, the new-part badge's two layers above it.
constexpr float kLabelScaleX = 200.0f / 64, kLabelScaleY = 56.0f / 64;
// The other kinds' label pictures take the equip pictures' places.
const stPictureScaleRegistrar kLabelScales[] = {
    {1786, kLabelScaleX, kLabelScaleY}, {1787, kLabelScaleX, kLabelScaleY},
    {2153, kLabelScaleX, kLabelScaleY}, {1428, kLabelScaleX, kLabelScaleY},
    {1429, kLabelScaleX, kLabelScaleY}, {1813, kLabelScaleX, kLabelScaleY}};
std::vector<stPicture> EquipLabel(float x) {
    std::vector<stPicture> label;
    for (int id : {1178, 1179, 1679}) label.push_back({id, x - 100, 560, kLabelScaleX, kLabelScaleY});
    for (int id : {755, 1180}) label.push_back({id, x - 50, 496, 100.0f / 64, 52.0f / 64});
    label.push_back({80, x, 400});
    return label;
}

// The register-a-PIN question with yes (true) or no chosen: the question at
// the top, yes left and no right of the car, the chosen side large (with
// yes its "free" tag over it), the other small, the arrow left of the chosen
// side. Only the pictures the screen's preload list enters: the question
// stands in the last flash picture, each side's picture is drawn at two sizes.
std::vector<stPicture> PinQuestion(bool yes) {
    std::vector<stPicture> q = {{1204, 330, 20, 700.0f / 64, 110.0f / 64}};
    if (yes) {
        q.push_back({953, 150, 300, 260.0f / 64, 110.0f / 64});
        q.push_back({512, 215, 236, 130.0f / 64, 50.0f / 64});
        q.push_back({861, 980, 315, 200.0f / 64, 80.0f / 64});
        q.push_back({1442, 70, 323});
    } else {
        q.push_back({953, 180, 315, 200.0f / 64, 80.0f / 64});
        q.push_back({861, 950, 300, 260.0f / 64, 110.0f / 64});
        q.push_back({1442, 870, 323});
    }
    return q;
}

// The PIN window's asterisks, 56 pixels wide at its 60-pixel pitch.
constexpr float kAsteriskScale = 0.875f;

// Every balloon message and balloon takes the place of 888 or 1221, so each
// is written at that size.
const stPictureScaleRegistrar kBalloonScales[] = {
    {363, 3.5f, 1.5f}, {362, 3.5f, 1.5f}, {777, 3.5f, 1.5f},  {533, 3.5f, 1.5f},  {537, 3.5f, 1.5f},
    {535, 3.5f, 1.5f}, {538, 3.5f, 1.5f}, {532, 3.5f, 1.5f},  {366, 3.5f, 1.5f},  {367, 3.5f, 1.5f},
    {365, 3.5f, 1.5f}, {536, 3.5f, 1.5f}, {1219, 4.0f, 2.0f}, {1220, 4.0f, 2.0f}, {1221, 4.0f, 2.0f}};

const std::vector<stFileLayout>& Files() {
    static const std::vector<stFileLayout> files = {
        // car strip and colour panel: the eight dots in a row. The colour
        // panel's moves play the strip's own frames (41-209), so both share
        // the row; the colour chips sit below the name plate (file 48)
        {47,
         489,
         {0, 41, 51, 71, 91, 111, 131, 151, 171, 182, 197, 210, 250, 290, 330, 370, 410, 450},
         Row({80, 81, 82, 83, 84, 85, 86, 87}, 110, 300, 150)},
        // car name logo, wide under the car strip, one logo at a time: the
        // shown one (1051) everywhere but in the change's second half, which
        // ends on the arriving one (843)
        {51,
         220,
         {0, 31, 90, 95, 101, 200},
         {},
         {{NamePlate(1051)}, {NamePlate(1051)}, {NamePlate(1051)}, {NamePlate(843)}, {NamePlate(1051)},
          {NamePlate(1051)}}},
        // car icon, placed by the strip's dot: small icon, or large icon while selected
        {53,
         275,
         {0, 30, 60, 75, 195, 215, 235},
         {},
         {{{442, -25, -25, 1.8f}},
          {{442, -25, -25, 1.8f}},
          {{433, -38, -38, 2.2f}},
          {{433, -38, -38, 2.2f}},
          {{442, -25, -25, 1.8f}},
          {{442, -25, -25, 1.8f}},
          {{433, -38, -38, 2.2f}}}},
        // common backgrounds, stretched over the screen
        {69, 60, {0}, {{204, 0, 0, 21.25f}}},
        {71, 60, {0}, {{712, 0, 0, 21.25f}, {1602, 480, 200, 6.0f}}},
        {72, 60, {0}, {{719, 0, 0, 21.25f}}},
        // photo shot: the background in four bands around the live picture
        // (x 367-993, y 21-487 from the top), the frame preview over the
        // picture, the skill border and the big count's digit
        {107,
         180,
         {0, 30, 90, 120, 150},
         {{209, 0, 0, 21.25f, 21.0f / 64},
          {209, 0, 487, 21.25f, 281.0f / 64},
          {209, 0, 21, 367.0f / 64, 466.0f / 64},
          {209, 993, 21, 367.0f / 64, 466.0f / 64},
          {1443, 367, 21},
          {766, 1040, 60},
          {472, 640, 320, 2.0f}}},
        // photo shot notices (opening 103/106, closing 104/105), the message
        // five seconds before the shot and the start prompt
        {103, 281, {0, 121, 261}, {{633, 640, 360, 3.0f}}},
        {106, 281, {0, 121, 261}, {{633, 640, 360, 3.0f}}},
        {104, 160, {0, 21, 140}, {{634, 640, 360, 3.0f}}},
        {105, 160, {0, 21, 140}, {{634, 640, 360, 3.0f}}},
        {111, 120, {0}, {{632, 560, 540, 2.0f}}},
        {112, 190, {0, 125}, {{462, 640, 600, 1.5f}}},
        // profile check's bottom bar: appear, loop, leave
        {46, 100, {0, 20, 80}, {{253, 0, 704, 21.25f, 1.0f}}},
        // register-a-PIN question (PinQuestion). Clips: appear, yes idle,
        // move from yes, no idle, move from no, (spare), decide yes, decide
        // no; a move ends on the side entered.
        {94,
         380,
         {0, 30, 150, 160, 280, 290, 300, 340},
         {},
         {PinQuestion(true), PinQuestion(true), PinQuestion(false), PinQuestion(false), PinQuestion(true),
          PinQuestion(true), PinQuestion(true), PinQuestion(false)}},
        // photo frame strip: ten dots in a row; its clips start every few frames
        {109,
         204,
         [] {
             std::vector<int> seg;
             for (int f = 0; f < 204; f += 5) seg.push_back(f);
             return seg;
         }(),
         Row({80, 81, 82, 83, 84, 85, 86, 87, 88, 89}, 80, 560, 120)},
        // photo frame icon, placed by its dot
        {110, 140, {0, 15, 16, 30, 45, 105, 125}, {{1268, 0, 0}}},
        // button guides along the bottom
        {42, 180, {0, 80, 140, 160}, {{80, 480, 700}}},
        {43, 180, {0, 80, 140, 160}, {{80, 480, 700}}},
        {44, 260, {0, 80, 200, 220, 240}, {{80, 480, 700}}},
        {45, 260, {0, 80, 200, 220, 240}, {{80, 480, 700}}},
        // PIN information banner in the upper left, clear of the car strip:
        // the two texts in a row over the six panels. The banner's intro draws
        // them 1.7 times as large and its second text 514 further right, so
        // the panels stand 118 apart and the texts apart from them in height.
        {54,
         171,
         {0},
         Join({{443, 40, 16, 2.5f, 0.75f}, {591, 220, 16, 2.5f, 0.75f}},
              Row({506, 700, 701, 702, 703, 704}, 40, 116, 118))},
        // time count: the frame, and the digit parts (tens left of units)
        {65, 140, {0, 90, 110}, {{80, 1180, 40}}},
        // (tens at the left, units 60 to the right; the widget empties the unused parts)
        {73,
         60,
         {0},
         {{112, 0, 0, 0.9f},
          {114, 0, 0, 0.9f},
          {115, 60, 0, 0.9f},
          {116, 60, 0, 0.9f},
          {117, 60, 0, 0.9f},
          {118, 0, 0, 0.9f},
          {119, 0, 0, 0.9f},
          {469, 0, 0, 0.9f},
          {471, 0, 0, 0.9f},
          {472, 60, 0, 0.9f},
          {473, 60, 0, 0.9f},
          {474, 60, 0, 0.9f},
          {475, 0, 0, 0.9f},
          {476, 0, 0, 0.9f}}},
        // dress-up: car label, sparkle, title; the car spot (80) stands where
        // each clip leaves its car: the left slot (250), the centre (680) or
        // the right (1110), so the menu cars stand apart after every turn
        {77,
         420,
         {0, 30, 50, 110, 170, 190, 250, 270, 330, 350, 370, 400},
         {},
         {EquipLabel(680), EquipLabel(680), EquipLabel(680), EquipLabel(680), EquipLabel(250), EquipLabel(250),
          EquipLabel(1110), EquipLabel(1110), EquipLabel(680), EquipLabel(680), EquipLabel(1110),
          EquipLabel(250)}},
        {78, 1200, {0, 240, 480, 720, 960}, {{80, 640, 300}}},
        // dress-up title: the kind's name and its overlay wide at the top,
        // the part won under it framed by its overlay
        {79,
         410,
         {0, 160, 180, 240, 300, 350},
         {{1788, 380, 24, 600.0f / 64, 90.0f / 64},
          {2154, 380, 24, 600.0f / 64, 90.0f / 64},
          {1326, 620, 126, 120.0f / 64, 110.0f / 64},
          {1426, 620, 126, 120.0f / 64, 110.0f / 64}}},
        // racer list: the title band over the eight placements (two columns
        // of four, 150 apart, clear of the band above them); one racer panel
        // laid out around its placement, where the entry list centres the
        // star count (26 right, 73 up): the photo left of the count, the
        // entrant's badge under it, the car spot right of both, so the car
        // (the list offset, 100 right and 50 down, from the spot) stands
        // beside the count; the window behind photo, count and badge
        {97, 180, {0, 30, 80, 100},
         {{250, 100, 30, 5.0f, 1.0f},
          {335, 190, 210},
          {336, 870, 210},
          {337, 190, 360},
          {338, 870, 360},
          {339, 190, 510},
          {340, 870, 510},
          {341, 190, 660},
          {342, 870, 660}}},
        // (the photo spot shows a 120 x 160 photo at three quarters; the
        // count's row, up to four digits, spans -59 to 111 across and -91
        // to -55 down)
        {98,
         59,
         {0},
         {{1206, -173, -100, 296.0f / 64, 144.0f / 64},
          {1268, -167, -96, 102.0f / 64, 132.0f / 64},
          {401, -161, -90, 0.75f},
          {353, -50, -42},
          {759, -50, -42},
          {167, 130, -20},
          {613, 130, -20}}},
        // PIN screens
        // the balloon with its message large enough to read, above the pad
        {120, 90, {0, 30}, {{1221, 760, 150, 4.0f, 2.0f}, {888, 776, 166, 3.5f, 1.5f}}},
        {122, 80, {0, 20}, {{80, 420, 420}}},
        {124, 290, {0, 30, 150, 270}, {{80, 360, 300}}},
        // the asterisks at the window's 60-pixel pitch, each a little narrower;
        // the underbar under the next one's place
        {126, 60, {0}, {{638, 420, 398, kAsteriskScale, 0.4f}}},
        {127,
         170,
         {0, 30, 90, 110},
         [] {
             std::vector<stPicture> row =
                 Row({778, 779, 780, 781, 782, 783, 784, 785, 786, 787, 788, 789}, 420, 340, 60);
             for (stPicture& p : row) p.scale = kAsteriskScale;
             return row;
         }()},
        // profile card: ten photo spots, the friend count spot; photo; count
        {129,
         100,
         {0, 70},
         Join(Join(Row({81, 82, 83, 84, 85}, 200, 300, 190), Row({86, 87, 88, 89, 90}, 200, 520, 190)),
              {{91, 1100, 120}})},
        // friend count: each grade's entrance and loop with its own digits
        {130,
         392,
         {0, 12, 70, 80, 140, 150, 210, 220, 320, 330},
         {},
         {Row({1095, 1104}, 0, 0, 68),
          Row({1095, 1104}, 0, 0, 68),
          Row({1222, 1231}, 0, 0, 68),
          Row({1222, 1231}, 0, 0, 68),
          Row({1245, 1254}, 0, 0, 68),
          Row({1245, 1254}, 0, 0, 68),
          {{80, 0, 0}},
          {{80, 0, 0}},
          {{80, 0, 0}},
          {{80, 0, 0}}}},
        // (the date under the photo: month digits, month name, day digits,
        // small enough for the card's 190-pixel pitch and its rows 220 apart)
        {131,
         100,
         {0, 70},
         Join(Row({401}, 0, 0, 0),
              Join(Row({1268}, -8, -8, 0), {{1084, 0, 166, 0.5f},
                                            {1085, 32, 166, 0.5f},
                                            {1233, 68, 166, 0.75f, 0.5f},
                                            {1087, 120, 166, 0.5f},
                                            {1088, 152, 166, 0.5f}}))},
    };
    return files;
}

bool WriteMenuWidgetAnime(const std::string& root, std::string& error) {
    for (const stFileLayout& file : Files()) {
        std::vector<std::vector<stAnmPart>> frames(file.frames);
        for (size_t s = 0; s < file.segments.size(); ++s) {
            const int first = file.segments[s];
            const int end = s + 1 < file.segments.size() ? file.segments[s + 1] : file.frames;
            for (int f = first; f < end; ++f)
                for (const stPicture& pic : file.At(s)) {
                    stAnmPart p;
                    p.image = pic.image;
                    // A picture stretched from the screen's left edge (a
                    // background, a band) stays put: drifting, it would bare the edge.
                    const bool fromEdge = pic.x <= 0 && ImageFileList[pic.image].size[0] * pic.scale >= 300;
                    p.tx = pic.x + (fromEdge ? 0.0f : kMenuAnimeDrift * (f - first));
                    p.ty = pic.y;
                    p.a = pic.scale;
                    p.d = pic.scaleY > 0 ? pic.scaleY : pic.scale;
                    frames[f].push_back(p);
                }
        }
        if (!WriteDataFile(root, sprite_anime_data_file[file.file], WriteAnm(frames), error)) return false;
    }
    return true;
}

// The profile card's preview rows, a few lines into the file; the title's
// hold frames and fade-in time, the attract demo's fade time, and the select
// menu's music, voice and fade-in, car voice wait and turntable values, the
// dress-up and continue cars' turn and drive-off.
bool WriteSeqParam(const std::string& root, std::string& error) {
    const std::string text =
        "// sequence parameters\n"
        "\n"
        "<<param_data>>\n"
        ",,Test Youser1,Test Youser2,Test Youser3,Test Youser4,Test Youser5,Test Youser6,Test Youser7,"
        "Test Youser8,Test Youser9,Test Youser10\n"
        ",Profile Window Month,1,2,3,4,5,6,7,8,9,12\n"
        ",,15,30,3,21,9,30,31,1,22,24\n"
        ",,12.9\n"
        ",,title fade wait,,fade_time_\n"
        ",Title,30,0.5\n"
        ",Attract,,,0.5\n"
        ",,bgm_start_frame,voice_frame,fade_in_delay,car_voice_wait_frame,car rot y,,radius,turn,roll,steer,spin\n"
        ",Select,30,45,0.5,40,0,0,227,1,-0.3,-0.15,0.015\n"
        // the profile's circle radius, car scale, photo-frame offset and scale
        ",,,car rad\n"
        ",Check Profile,,80,1.0,50,1.0\n"
        // the dress-up centre car's turn (radians a 1/60 s) and its drive-off
        ",,turn speed,,,spin speed,spin accel,spin limit,launch speed,launch accel\n"
        ",Dress Up,0.01,8,0.98,-0.03,-0.008,-0.3,0.5,-0.425\n"
        ",,tire speed,tire accel,tire limit,launch speed,launch accel,fade out,bgm fade out\n"
        ",Continue,-0.03,-0.008,-0.3,-0.001,-0.0015,1.0,1.5\n"
        "<<end_param_data>>\n";
    return WriteDataFile(root, "data/csv/load_csv/seq_param.csv", text, error);
}

// Twelve key boxes on a plate, the keys textured with "pin.dds", and a
// 90-frame motion that presses them in turn.
bool WritePinModel(const std::string& root, std::string& error) {
    const std::string dir = "data/model/menu/pin/";
    stModelDesc d;
    stMaterialDesc plate, keys;
    plate.diffuse[0] = 0.3f, plate.diffuse[1] = 0.3f, plate.diffuse[2] = 0.35f;
    keys.diffuseTexture = 0;
    d.materials = {plate, keys};
    d.textures = {"pin.dds"};
    stNodeDesc base;
    base.name = "plate";
    base.meshes.push_back(BoxMesh(3.4f, 0.2f, 4.4f, 0));
    d.nodes.push_back(base);
    stMotionDesc m;
    m.startFrame = 0;
    m.endFrame = 90;
    for (int k = 0; k < 12; ++k) {
        stNodeDesc key;
        key.name = "key" + std::to_string(k);
        key.motion = true;
        key.transform.translation[0] = float(k % 3) - 1.0f;
        key.transform.translation[1] = 0.25f;
        key.transform.translation[2] = float(k / 3) - 1.5f;
        key.meshes.push_back(BoxMesh(0.8f, 0.3f, 0.8f, 1));
        d.nodes[0].children.push_back(int(d.nodes.size()));
        d.nodes.push_back(key);
        stMotionNodeDesc n;
        n.name = key.name;
        n.base = key.transform;
        const float t = 7.5f * float(k);
        n.tracks[7] = {{0, 0.25f}, {t, 0.25f}, {t + 3.75f, 0.1f}, {t + 7.5f, 0.25f}, {90, 0.25f}};
        m.nodes.push_back(n);
    }
    d.roots = {0};
    auto texture = [](stRGBA ink, stRGBA paper) {
        // Digit cells as a 4 x 4 checker of ink on paper, so the swap shows.
        return WriteDds(DDS_ARGB8888, 16, 16, 1, false,
                        [=](int, int, int x, int y) { return ((x / 4 + y / 4) % 2) ? ink : paper; });
    };
    return WriteDataFile(root, dir + "pin.bin", WriteModelContainer(d), error) &&
           WriteDataFile(root, dir + "pin_m.bin", WriteMotionContainer(m), error) &&
           WriteDataFile(root, dir + "pin.dds", texture({255, 255, 255, 255}, {40, 40, 200, 255}), error) &&
           WriteDataFile(root, dir + "jp/pin_jp.dds", texture({255, 255, 255, 255}, {200, 40, 40, 255}),
                         error);
}

}  // namespace

const std::vector<stMenuAnimeFile>& MenuWidgetAnimeFiles() {
    static const std::vector<stMenuAnimeFile> files = [] {
        std::vector<stMenuAnimeFile> out;
        for (const stFileLayout& f : Files()) out.push_back({f.file, f.frames});
        return out;
    }();
    return files;
}

const std::vector<stMenuAnimePlace>& MenuWidgetAnimeLayout() {
    static const std::vector<stMenuAnimePlace> layout = [] {
        std::vector<stMenuAnimePlace> out;
        for (const stFileLayout& f : Files())
            for (size_t s = 0; s < f.segments.size(); ++s) {
                const int end = s + 1 < f.segments.size() ? f.segments[s + 1] : f.frames;
                for (const stPicture& p : f.At(s))
                    out.push_back({f.file, f.segments[s], end - f.segments[s], p.image, p.x, p.y, p.scale});
            }
        return out;
    }();
    return layout;
}

}  // namespace nsMkdata

// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/menu_widgets", nsMkdata::WriteMenuWidgetAnime);
MKDATA_WRITER("csv/load_csv/seq_param", nsMkdata::WriteSeqParam);
MKDATA_WRITER("model/menu/pin", nsMkdata::WritePinModel);
