#include "roadprobe/RoadProbe.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/area/ekStageData.h"
#include "engine/ekCSlit.h"

namespace nsRoadProbe {
namespace {

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return buf;
}

}  // namespace

bool Probe(const std::string& city, float odo, float px, std::ostream& out) {
    ek::Init_AllArea();
    int id = ek::AreaId_FromAreaName(city.c_str());
    if (!id) {
        char* end = nullptr;
        long n = std::strtol(city.c_str(), &end, 10);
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
    fp = f.GetFirstPoint(odo, px);
    f.SetFirst(fp);
    f.Consist(odo, px);
    const float az = odo - f.fOdoBase;
    const ek::SAreaData& a = *f.Info.pArea;

    geo::CVector3 w = f.GetWorld();
    geo::CVector3 n = f.GetN();
    out << Fmt("city %s length %.1f sections %d\n", a.pName, a.fLength, a.nSection);
    out << Fmt("odo %.1f AZ %.1f PX %.1f SX %.1f section %d rate %.4f\n", f.fOdo, az, f.fPX, f.fSX, f.nB,
               f.fRate);
    out << Fmt("world %.1f %.1f %.1f\n", w.x, w.y, w.z);
    out << Fmt("height %.1f\n", f.fY);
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
