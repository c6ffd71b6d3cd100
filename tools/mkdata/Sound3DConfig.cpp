/*
 * Builds three sets of distance curves and serialises them as a header followed by one block per
 * set. Game3DConfig copies BuiltIn3DSet and overrides what differs, Sound3DConfigBytes turns the
 * description into bytes, and the registered writer stores the result. A set's place in the vector
 * is its number in the file, so the order of the push_back calls matters.
 */
#include "mkdata/Sound3DConfig.h"

#include <cstring>

#include "mkdata/Mkdata.h"

namespace nsMkdata {

st3DSet BuiltIn3DSet() {
    st3DSet s;
    // Columns follow st3DRow: distance, volume, reverb, lfe, low pass, high pass, priority. The
    // row at 100 thus has volume -20, reverb -30 and lfe -50 dB. Rows run in rising distance.
    s.rows = {{0, 0, -90, 0, 1.0f, 1.0f, 1.0f},       {5, 0, -90, -6, 0.9f, 1.0f, 0.9f},
              {10, -3, -90, -12, 0.8f, 1.0f, 0.8f},   {20, -6, -70, -20, 0.7f, 1.0f, 0.7f},
              {50, -12, -50, -30, 0.6f, 1.0f, 0.6f},  {100, -20, -30, -50, 0.5f, 1.0f, 0.5f},
              {300, -30, -20, -90, 0.4f, 1.0f, 0.4f}, {500, -40, -12, -90, 0.3f, 1.0f, 0.3f},
              {700, -50, -10, -90, 0.2f, 1.0f, 0.2f}, {900, -70, 0, -90, 0.1f, 1.0f, 0.1f}};
    return s;
}

st3DConfigDesc Game3DConfig() {
    st3DConfigDesc d;
    d.sets.push_back(BuiltIn3DSet());
    // Car sounds: full level to 20 m, then falling off quickly.
    st3DSet near = BuiltIn3DSet();
    // Only the rows change; radius, cones and the other fields keep their defaults.
    near.rows = {{0, 0, -90, 0, 1.0f, 1.0f, 1.0f},       {10, 0, -90, -3, 1.0f, 1.0f, 1.0f},
                 {20, 0, -90, -6, 0.95f, 1.0f, 0.95f},   {40, -6, -60, -12, 0.8f, 1.0f, 0.8f},
                 {60, -12, -40, -20, 0.6f, 1.0f, 0.6f},  {80, -20, -30, -40, 0.5f, 1.0f, 0.5f},
                 {100, -30, -20, -90, 0.4f, 1.0f, 0.4f}, {150, -45, -15, -90, 0.3f, 1.0f, 0.3f},
                 {200, -60, -10, -90, 0.2f, 1.0f, 0.2f}, {250, -90, -10, -90, 0.1f, 1.0f, 0.1f}};
    d.sets.push_back(near);
    // City ambience: audible to 300 m, the reverb rising with distance.
    st3DSet far = BuiltIn3DSet();
    far.radius = 10;
    // Volume and reverb meet at -12 dB at 100 m; beyond that the reverb is the louder of the two.
    far.rows = {{0, 0, -40, -6, 1.0f, 1.0f, 0.8f},       {20, -2, -30, -12, 1.0f, 1.0f, 0.7f},
                {40, -4, -24, -20, 0.9f, 1.0f, 0.6f},    {60, -7, -18, -30, 0.8f, 1.0f, 0.5f},
                {100, -12, -12, -90, 0.7f, 1.0f, 0.4f},  {150, -18, -8, -90, 0.6f, 1.0f, 0.3f},
                {200, -26, -5, -90, 0.5f, 1.0f, 0.2f},   {250, -36, -3, -90, 0.4f, 1.0f, 0.15f},
                {280, -50, -2, -90, 0.3f, 1.0f, 0.1f},   {300, -90, 0, -90, 0.2f, 1.0f, 0.05f}};
    d.sets.push_back(far);
    return d;
}

namespace {
// Takes the float's bits through memcpy and emits them by shifting, so the file is little-endian
// on any host: 1.0f becomes 00 00 80 3F.
void PutF(std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) s += char((u >> (8 * i)) & 0xFF);
}
void PutU(std::string& s, uint32_t u) {
    for (int i = 0; i < 4; ++i) s += char((u >> (8 * i)) & 0xFF);
}
}  // namespace

std::string Sound3DConfigBytes(const st3DConfigDesc& d) {
    std::string s = "S3DC";
    // This sets only the marker byte; the numbers below are written little-endian whatever it
    // holds.
    s += char(d.endian);
    s += char(d.major);
    s += char(d.minor);
    s += '\0';
    PutU(s, uint32_t(d.sets.size()));
    PutU(s, d.structSize);
    PutF(s, d.gameRange);
    PutF(s, d.sonicSpeed);
    PutF(s, d.dopplerLimit);
    PutF(s, d.dynamicsRate);
    for (const auto& set : d.sets) {
        std::string b;
        for (int r = 0; r < 10; ++r) {
            // A set with fewer than ten rows is filled up with silent ones at -90 dB, and rows
            // past the tenth are dropped, so the fields after the table keep their offsets.
            const st3DRow x = r < int(set.rows.size()) ? set.rows[r] : st3DRow{0, -90, -90, -90, 1, 1, 0};
            for (float f : {x.distance, x.volume, x.reverb, x.lfe, x.lowPass, x.highPass, x.priority}) PutF(b, f);
        }
        for (float f : {set.radius, set.innerCone, set.outerCone, set.coneGain, set.panOffset, set.dynamicsThreshold})
            PutF(b, f);
        // Ten rows of seven floats and six single floats make 280 + 24 = 304 bytes. A larger
        // structSize pads with zeros, and a smaller one does not cut fields off.
        b.resize(d.structSize < 304 ? 304 : d.structSize, '\0');
        s += b;
    }
    return s;
}

namespace {
bool WriteSound3DConfig(const std::string& root, std::string& error) {
    return WriteDataFile(root, "data/sound/jp/sample/config_3d.bin", Sound3DConfigBytes(Game3DConfig()), error);
}
MKDATA_WRITER("sound/config_3d", WriteSound3DConfig);
}  // namespace

}  // namespace nsMkdata
