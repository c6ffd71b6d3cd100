/*
 * Reads a city course's road frame at one odometer position, either as a printed report or as
 * samples taken along the way. Both routes set up the area tables first, then a loop processor,
 * then a slit placed on the course, and only then ask the slit for its point. The report also puts
 * that world point through the city's ground collision, so road height and ground height can be
 * compared. Ground files are cached per course for the life of the process, while the collision
 * library's ground list is global and is borrowed only for the length of a query.
 */
#include "roadprobe/RoadProbe.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/GroundColl.h"
#include "engine/area/ekStageData.h"
#include "engine/ekCSlit.h"

namespace nsRoadProbe {
namespace {

// Declared apart from the definition because GCC does not take the attribute on a function
// definition; it lets the compiler check arguments against the format. Text past 255 characters is
// cut.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return buf;
}

// The city's ground-collision file as the game reads it, from the working
// directory; null when it is missing or refused.
const stGroundCollHeader* GroundFile(int course, std::string& path) {
    // Indexed by course number, so entry 0 is a placeholder and callers must pass 1..4.
    static const char* const kFiles[5] = {nullptr, "data/hit/grd_chi_HIT.bin", "data/hit/grd_lon_HIT.bin",
                                          "data/hit/grd_san_HIT.bin", "data/hit/grd_ny_HIT.bin"};
    // Static, so that the words a returned header was mapped from outlive the call.
    static std::vector<uint32_t> s_words[5];
    static const stGroundCollHeader* s_head[5];
    static bool s_read[5];
    path = kFiles[course];
    if (!s_read[course]) {
        // Set before the read: a missing or refused file is tried once, and later calls return the
        // same null.
        s_read[course] = true;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Whole words keep the data aligned, and the extra one covers a partial tail: 10 bytes
        // take 3 words, 8 bytes also take 3 with the last left zero. The mapping still gets the
        // true byte count.
        s_words[course].assign(bytes.size() / 4 + 1, 0);
        if (!bytes.empty()) std::memcpy(s_words[course].data(), bytes.data(), bytes.size());
        if (!bytes.empty()) s_head[course] = clGroundColl::mapping(s_words[course].data(), bytes.size());
    }
    return s_head[course];
}

}  // namespace

// A false return leaves the result untouched; true with found unset means the file is there but
// has no ground under the point.
bool GroundUnder(int course, float x, float y, float z, stGroundProbe& out) {
    std::string path;
    stGroundCollHeader* h = const_cast<stGroundCollHeader*>(GroundFile(course, path));
    if (!h) return false;
    // The list is shared by all users of the collision code, so both entries are put back after
    // the query. For the probe point, y 5000 mm becomes 50 units, raised to 51.
    stGroundCollHeader* keep[2] = {clGroundColl::headlist[0], clGroundColl::headlist[1]};
    clGroundColl::setGround(h, nullptr);
    // Engine millimetres to game units; probe a little above the road.
    const stVector3 p = {x * 0.01f, y * 0.01f + 1.0f, z * 0.01f};
    stVector3 n = {0, 0, 0};
    unsigned long attr = 0;
    float gy = 0;
    bool nearest = false;
    out.found = clGroundColl::chkPointHeightDifference(0, &p, 0.0f, &gy, &n, &attr, &nearest);
    clGroundColl::setGround(keep[0], keep[1]);
    out.height = gy;
    out.nx = n.x;
    out.ny = n.y;
    out.nz = n.z;
    out.attribute = attr;
    out.nearest = nearest;
    return true;
}

bool Probe(const std::string& city, float odo, float px, std::ostream& out) {
    ek::Init_AllArea();
    int id = ek::AreaId_FromAreaName(city.c_str());
    if (!id) {
        char* end = nullptr;
        long n = std::strtol(city.c_str(), &end, 10);
        // The whole text must be a number: "2x" stops at the x and is refused, and an empty name
        // gives 0, which is out of range.
        if (end && *end == 0 && n >= 1 && n <= 4) id = static_cast<int>(n);
    }
    if (!id) {
        out << "unknown city \"" << city << "\" (Chicago, London, SanFrancisco, NewYork or 1..4)\n";
        return false;
    }
    ek::SAreaData* area = ek::pAreaAry[id];
    ek::CAreaProcessorLoop proc;
    proc.Init(ek::StageAry[id].pAreaAry);
    ek::CSlit f;
    f.Init(&proc);
    // Placed at the position itself: a frame moves at most two sections a step.
    ek::SFirstPoint fp;
    fp.pArea = area;
    fp.fAZ = 0;
    f.SetFirst(fp);
    // The slit needs a first point before it can work one out, so it starts at the area's
    // beginning and is then placed again at the wanted position.
    fp = f.GetFirstPoint(odo, px);
    f.SetFirst(fp);
    f.Consist(odo, px);
    // Area queries take a distance from the area's own start: with a base of 100000, odometer
    // 120000 is asked as 20000.
    const float az = odo - f.fOdoBase;
    const ek::SAreaData& a = *f.Info.pArea;

    geo::CVector3 w = f.GetWorld();
    geo::CVector3 n = f.GetN();
    out << Fmt("city %s length %.1f sections %d\n", a.pName, a.fLength, a.nSection);
    out << Fmt("odo %.1f AZ %.1f PX %.1f SX %.1f section %d rate %.4f\n", f.fOdo, az, f.fPX, f.fSX, f.nB,
               f.fRate);
    out << Fmt("world %.1f %.1f %.1f\n", w.x, w.y, w.z);
    out << Fmt("height %.1f\n", f.fY);
    stGroundProbe g;
    std::string groundPath;
    // Called for the path alone, which the message below needs; the file is cached, so the query
    // after it reads nothing again.
    GroundFile(id, groundPath);
    if (!GroundUnder(id, w.x, w.y, w.z, g))
        out << Fmt("ground none (%s missing or refused)\n", groundPath.c_str());
    else if (!g.found)
        out << Fmt("ground none under the point (road %.2f)\n", f.fY * 0.01f);
    else
        out << Fmt("ground %.2f normal %.4f %.4f %.4f attribute %lu%s (road %.2f)\n", g.height, g.nx, g.ny,
                   g.nz, g.attribute, g.nearest ? " nearest" : "", f.fY * 0.01f);
    out << Fmt("edges SX %.1f %.1f PX %.1f %.1f\n", f.fLeftSX, f.fRightSX, f.fLeftPX, f.fRightPX);
    out << Fmt("heading %d (%.2f deg)\n", f.aHeading.nAng, f.aHeading.nAng * geo::CAngle::ANG2DEG);
    out << Fmt("tangent %.5f %.5f\n", f.vTangent.y, f.vTangent.x);
    out << Fmt("normal %.5f %.5f %.5f\n", n.x, n.y, n.z);
    out << Fmt("curvature table %.8f approx %.8f ahead %.8f\n", f.GetInvR(), a.GetInvRadiusApprox(az),
               f.GetApproxInvR_Sporadically(20000, 10000));

    ek::SSpeedCell sc = a.GetSpeedCell(az);
    ek::SLaneData ln = a.GetLaneData(az);
    ek::SBankInfo bank = a.GetBankInfo(az, f.fSX);
    ek::SOnComerOrigin oc = a.GetOnComerOrigin(az);
    geo::CVector3 el, er;
    a.GetCPLineApprox(&el, &er, az);
    out << Fmt("speed %.1f (row %d at %.1f)\n", sc.fSpeed[0], a.GetSpeedCellCur(az), a.GetSpeedCellKeyAZ(az));
    out << Fmt("lane flags %d lanes %d lines %.0f %.0f %.0f %.0f\n", ln.nFlags, ln.nLane, ln.fLine[0],
               ln.fLine[1], ln.fLine[2], ln.fLine[3]);
    // Zebra and gap are asked over the last 1000 mm up to this place, the surface and guard rail
    // at the place itself.
    out << Fmt("surface %d zebra %d gap %d guard rail %d\n", a.CheckSurface(az, f.fSX),
               a.CheckZebra(az, az - 1000, f.fSX), a.CheckGap(az, az - 1000), a.CheckGuardRail(az, f.fSX));
    out << Fmt("bank height %.1f kind %d\n", bank.fHeight, bank.nKind);
    out << Fmt("lane change %d rival start %d\n", a.CheckLaneChangeEnable(az), a.CheckTenStartEnable(az));
    out << Fmt("sign %d notice %d watch %d\n", a.GetSign(az, ek::EJctState_NONE), a.GetNoticeFlag(az),
               a.GetWatchFlag(az));
    out << Fmt("oncoming %d %.3f other seed row %d\n", oc.nOrigin, oc.fValue, a.GetOtherSeedCur(az));
    out << Fmt("edge line left %.1f %.1f %.1f right %.1f %.1f %.1f\n", el.x, el.y, el.z, er.x, er.y, er.z);
    return true;
}

}  // namespace nsRoadProbe

namespace nsRoadProbe {

// The slit is given a pointer to the processor, so the two live together and the slit, declared
// last, is destroyed first.
struct clRoadWalker::stPimpl {
    ek::SAreaData* area = nullptr;
    ek::CAreaProcessorLoop proc;
    ek::CSlit f;
};

// Leaves the frame at the start of the course. The course number indexes the tables unchecked.
clRoadWalker::clRoadWalker(int course) : m_pimpl(new stPimpl) {
    ek::Init_AllArea();
    m_pimpl->area = ek::pAreaAry[course];
    m_pimpl->proc.Init(ek::StageAry[course].pAreaAry);
    m_pimpl->f.Init(&m_pimpl->proc);
    ek::SFirstPoint fp;
    fp.pArea = m_pimpl->area;
    fp.fAZ = 0;
    m_pimpl->f.SetFirst(fp);
}

clRoadWalker::~clRoadWalker() { delete m_pimpl; }

float clRoadWalker::length() const { return m_pimpl->area->fLength; }

// Moves the shared frame on from wherever the previous call left it, without placing it anew as
// the probe does, so positions should advance in small steps. The values are returned by position
// and must keep the field order of the sample struct.
stRoadSample clRoadWalker::at(float odo, float px) {
    ek::CSlit& f = m_pimpl->f;
    f.Consist(odo, px);
    const geo::CVector3 w = f.GetWorld();
    return {w.x, w.y, w.z, f.fLeftPX, f.fRightPX, f.fY};
}

}  // namespace nsRoadProbe
