/*
 * Answers questions about a position on an area by searching sorted tables and blending the found
 * row with the one after it. InitAux first counts the rows of the attribute tables up to their
 * terminating rows, and the lookups depend on those counts, so it has to run before them.
 * SearchRow finds the row, Partner the next one, Rate the weight between their keys, and Lerp
 * blends the values. Edge lines and curvature use the section samples instead, which carry their
 * own count. Apart from InitAux, the queries change nothing in the area.
 */
#include "engine/ekCArea.h"

#include <cmath>

#include "engine/area/ekStageData.h"
#include "engine/ekDebug.h"

namespace ek {
namespace {

// The last row whose key is strictly below the query (row 0 at or below row
// 1's key); never past row n - 1.
template <class T, class F>
int SearchRow(const T* table, int n, float key, F keyOf) {
    // With keys 0, 100, 200 a query of 150 gives row 1, and 100 itself gives row 0, where the
    // weight towards row 1 is 1, so blended values stay continuous. With n = 0 the result is still
    // 0 and the caller reads row 0, so a table must exist.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (key > keyOf(table[mid + 1]))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The interpolation partner never lies past the terminating row; equal keys
// give a weight of 0.
inline int Partner(int row, int n) { return row + 1 < n ? row + 1 : n; }

inline float Rate(float q, float k0, float k1) { return k1 == k0 ? 0.0f : (q - k0) / (k1 - k0); }
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float KeyAZZone(const SAZZone& z) { return z.fFrom; }

template <class T>
int CountRows(const T* table, float length, float (*keyOf)(const T&)) {
    // The loop has no other bound: the table must end in a row whose key is at or beyond the
    // length. That row isn't counted but is still read as the last partner.
    int n = 0;
    while (keyOf(table[n]) < length) ++n;
    return n;
}

template <class T>
void Count(STableRef<T>& ref, float length, float (*keyOf)(const T&)) {
    ref.n = ref.p ? CountRows(ref.p, length, keyOf) : 0;
}

int ZoneValue(const SAZZone* zone, int count, float az) {
    // Looks at one row, so zones must be sorted and must not overlap. With zones 0-100 and
    // 200-300, az 150 finds the first row, is past its fTo and yields 0.
    int r = SearchRow(zone, count, az, KeyAZZone);
    const SAZZone& z = zone[r];
    return (z.fFrom <= az && az < z.fTo) ? z.nValue : 0;
}

}  // namespace

const int IntToEWallAry[3] = {0, 1, 2};

SSpeedCell SSpeedCell::Bridge(const SSpeedCell& o, float t) const {
    SSpeedCell r;
    r.fAZ = Lerp(fAZ, o.fAZ, t);
    r.fSpare = Lerp(fSpare, o.fSpare, t);
    for (int i = 0; i < 6; ++i) r.fSpeed[i] = Lerp(fSpeed[i], o.fSpeed[i], t);
    return r;
}

void SSpeedCell::Print() const {
    MesPrint("SpeedCell AZ:%f  %f %f %f %f %f %f\n", fAZ, fSpeed[0], fSpeed[1], fSpeed[2], fSpeed[3],
             fSpeed[4], fSpeed[5]);
}

SLaneData SLaneData::Bridge(const SLaneData& o, float t) const {
    SLaneData r;
    r.fAZ = Lerp(fAZ, o.fAZ, t);
    // Whole numbers are not blended: between a row with flags 0, lane 3 and one with flags 1, lane
    // 2 the result is 1 and 2 for any t, even 0.
    r.nFlags = nFlags > o.nFlags ? nFlags : o.nFlags;
    r.nLane = nLane < o.nLane ? nLane : o.nLane;
    r.fSpare = Lerp(fSpare, o.fSpare, t);
    for (int i = 0; i < 4; ++i) r.fLine[i] = Lerp(fLine[i], o.fLine[i], t);
    return r;
}

int SPathInfo2::CheckIntervalPulse(float interval) const {
    float m = fAZ > fAZPrev ? fAZ : fAZPrev;
    float s = fAZ > fAZPrev ? fAZPrev : fAZ;
    // From 95 to 105 with interval 100, p is 100 and the pulse is 1. Stopping exactly on 100 gives
    // 0 and the next step forward gives 1, so the mark isn't counted twice. Driving backwards
    // works alike, as only the larger and smaller AZ are used.
    float p = truncf(m / interval) * interval;
    return (p >= s && m > p) ? 1 : 0;
}

void SAreaData::InitAux() {
    int ns = nSection;
    // Bank rows are keyed by section number, so their end is a section at or past nSection instead
    // of an AZ. Counting starts from 0, so a repeated call gives the same result.
    auto bank = [ns](STableRef<SBankCell>& ref) {
        ref.n = 0;
        if (ref.p)
            while (ref.p[ref.n].nSection < ns) ++ref.n;
    };
    bank(BankL);
    bank(BankR);
    Count<SSurfaceCell>(SurfaceL, fLength, [](const SSurfaceCell& c) { return c.fAZ; });
    Count<SSurfaceCell>(SurfaceR, fLength, [](const SSurfaceCell& c) { return c.fAZ; });
    Count<SZebraCell>(ZebraL, fLength, [](const SZebraCell& c) { return c.fAZ; });
    Count<SZebraCell>(ZebraR, fLength, [](const SZebraCell& c) { return c.fAZ; });
    Count<float>(Gap, fLength, [](const float& g) { return g; });
    Count<SAZZone>(NonGuardL, fLength, KeyAZZone);
    Count<SAZZone>(NonGuardR, fLength, KeyAZZone);
    Count<SSpeedCell>(Speed, fLength, [](const SSpeedCell& c) { return c.fAZ; });
    Count<SLaneData>(Lane, fLength, [](const SLaneData& c) { return c.fAZ; });
    Count<SOtherSeed>(Other, fLength, [](const SOtherSeed& c) { return c.fAZ; });
    Count<SAZZone>(NonLaneChange, fLength, KeyAZZone);
    Count<SSignZone>(Sign, fLength, [](const SSignZone& c) { return c.fFrom; });
    Count<SAZZone>(Notice, fLength, KeyAZZone);
    Count<SAZZone>(Watch, fLength, KeyAZZone);
    Count<SOnComerZone>(OnComer, fLength, [](const SOnComerZone& c) { return c.fAZ; });
}

int SAreaData::SearchSectionCur(float az) const {
    // Passing nSection, not the sample count, keeps the result at most nSection - 1, so sample k +
    // 1 exists.
    return SearchRow(pSection, nSection, az, [](const SSectionData& s) { return s.fOdo; });
}

int SAreaData::CheckAZZone(const SAZZone* zone, int count, float az) const {
    return ZoneValue(zone, count, az);
}

int SAreaData::CheckZebra_Sub(const SZebraCell* table, int count, float az, float lateral) const {
    int r = SearchRow(table, count, az, [](const SZebraCell& c) { return c.fAZ; });
    const SZebraCell& a = table[r];
    if (a.bNone) return 0;
    const SZebraCell& b = table[Partner(r, count)];
    float t = Rate(az, a.fAZ, b.fAZ);
    // Both edges are widened by 950: an edge at -4000 accepts a lateral of -4950.
    float lo = Lerp(a.fLeft, b.fLeft, t) - 950;
    float hi = Lerp(a.fRight, b.fRight, t) + 950;
    return (lo <= lateral && lateral <= hi) ? 1 : 0;
}

int SAreaData::CheckZebra(float az, float azPrev, float lateral) const {
    if (!CheckZebra_Sub(ZebraL.p, ZebraL.n, az, lateral) && !CheckZebra_Sub(ZebraR.p, ZebraR.n, az, lateral))
        return 0;
    float m = az > azPrev ? az : azPrev;
    float s = az > azPrev ? azPrev : az;
    // The factor is 1/4300, so on a zebra a pulse comes when a multiple of 4300 mm is crossed:
    // from 8500 to 8700 p is 8600, which lies between them.
    float p = static_cast<float>(static_cast<int>(m * 0.00023255814f)) * 4300;
    return (p >= s && m > p) ? 1 : 0;
}

int SAreaData::CheckSurface_Sub(const SSurfaceCell* table, int count, float az, float lateral) const {
    int r = SearchRow(table, count, az, [](const SSurfaceCell& c) { return c.fAZ; });
    const SSurfaceCell& a = table[r];
    if (a.nKind == 0) return 0;
    const SSurfaceCell& b = table[Partner(r, count)];
    float t = Rate(az, a.fAZ, b.fAZ);
    float lo = Lerp(a.fLeft, b.fLeft, t) - 950;
    float hi = Lerp(a.fRight, b.fRight, t) + 950;
    return (lo <= lateral && lateral <= hi) ? a.nKind : 0;
}

int SAreaData::CheckSurface(float az, float lateral) const {
    int l = CheckSurface_Sub(SurfaceL.p, SurfaceL.n, az, lateral);
    int r = CheckSurface_Sub(SurfaceR.p, SurfaceR.n, az, lateral);
    return l > r ? l : r;
}

int SAreaData::CheckGap(float az, float azPrev) const {
    float m = az > azPrev ? az : azPrev;
    float s = az > azPrev ? azPrev : az;
    auto key = [](const float& g) { return g; };
    // Tests a point 1400 ahead, then one 1400 behind. From 1000 to 1100 the front point sweeps
    // 2400 to 2500, so a gap at 2450 counts. The search gives the last gap below the far end, but
    // row 0 when none is, hence the upper check.
    float g = Gap.p[SearchRow(Gap.p, Gap.n, m + 1400, key)];
    if (s + 1400 <= g && g < m + 1400) return 1;
    g = Gap.p[SearchRow(Gap.p, Gap.n, m - 1400, key)];
    if (s - 1400 <= g && g < m - 1400) return 1;
    return 0;
}

int SAreaData::CheckGuardRail(float az, float lateral) const {
    const STableRef<SAZZone>& t = lateral < 0 ? NonGuardL : NonGuardR;
    int kind = ZoneValue(t.p, t.n, az);
    return (kind >= 0 && kind <= 2) ? IntToEWallAry[kind] : 0;
}

int SAreaData::GetSpeedCellCur(float az) const {
    return SearchRow(Speed.p, Speed.n, az, [](const SSpeedCell& c) { return c.fAZ; });
}

SSpeedCell SAreaData::GetSpeedCell(float az) const {
    int r = GetSpeedCellCur(az);
    const SSpeedCell& a = Speed.p[r];
    const SSpeedCell& b = Speed.p[Partner(r, Speed.n)];
    return a.Bridge(b, Clamp01(Rate(az, a.fAZ, b.fAZ)));
}

float SAreaData::GetSpeedCellKeyAZ(float az) const { return Speed.p[GetSpeedCellCur(az)].fAZ; }

SLaneData SAreaData::GetLaneData(float az) const {
    int r = SearchRow(Lane.p, Lane.n, az, [](const SLaneData& c) { return c.fAZ; });
    const SLaneData& a = Lane.p[r];
    const SLaneData& b = Lane.p[Partner(r, Lane.n)];
    return a.Bridge(b, Clamp01(Rate(az, a.fAZ, b.fAZ)));
}

int SAreaData::GetOtherSeedCur(float az) const {
    return SearchRow(Other.p, Other.n, az, [](const SOtherSeed& c) { return c.fAZ; });
}

const SOtherSeed* SAreaData::pOtherSeed(int index) const {
    if (Other.n <= 0 || index < 0 || index >= Other.n) return nullptr;
    return &Other.p[index];
}

int SAreaData::CheckLaneChangeEnable(float az) const {
    // Bit 0 bars lane changes and bit 1 the ten start, in one table: a zone value of 3 bars both,
    // and outside the zones both are allowed.
    return (ZoneValue(NonLaneChange.p, NonLaneChange.n, az) & 1) ? 0 : 1;
}

int SAreaData::CheckTenStartEnable(float az) const {
    return (ZoneValue(NonLaneChange.p, NonLaneChange.n, az) & 2) ? 0 : 1;
}

int SAreaData::GetSign(float az, int jctState) const {
    // Scans to the nSign 0 row rather than searching, so zones may overlap for different junction
    // states; the first match wins.
    for (const SSignZone* s = Sign.p; s->nSign != 0; ++s)
        if (s->fFrom <= az && az < s->fTo && (s->eJctState == 0 || s->eJctState == jctState)) return s->nSign;
    return 0;
}

int SAreaData::GetNoticeFlag(float az) const { return ZoneValue(Notice.p, Notice.n, az); }
int SAreaData::GetWatchFlag(float az) const { return ZoneValue(Watch.p, Watch.n, az); }

SOnComerOrigin SAreaData::GetOnComerOrigin(float az) const {
    int r = SearchRow(OnComer.p, OnComer.n, az, [](const SOnComerZone& c) { return c.fAZ; });
    const SOnComerZone& a = OnComer.p[r];
    if (a.nOrigin == 0) return {};
    const SOnComerZone& b = OnComer.p[Partner(r, OnComer.n)];
    return {a.nOrigin, Lerp(a.fValue, b.fValue, Rate(az, a.fAZ, b.fAZ))};
}

void SAreaData::GetCPLineApprox(geo::CVector3* left, geo::CVector3* right, float az) const {
    int k = SearchSectionCur(az);
    const SSectionData& a = Sample(k);
    const SSectionData& b = Sample(k + 1);
    float t = Rate(az, a.fOdo, b.fOdo);
    geo::CVector3 l0 = a.GetV3Left(), l1 = b.GetV3Left(), r0 = a.GetV3Right(), r1 = b.GetV3Right();
    *left = l0 + (l1 - l0) * t;
    *right = r0 + (r1 - r0) * t;
}

void SAreaData::GetCPLineApprox(geo::CVector3* left, geo::CVector3* right, geo::CVector3* point, float az,
                                float position) const {
    GetCPLineApprox(left, right, az);
    *point = *left + (*right - *left) * ((1 + position) * 0.5f);
}

float SAreaData::GetInvRadiusApprox(float az) const {
    int k = SearchSectionCur(az);
    // Three samples are needed. Stepping back keeps k + 2 in the table near the end: with 10
    // sections, k 9 becomes 8 and samples 8, 9 and 10 are used.
    if (k > nSection / 2) k = k - 1;
    const SSectionData& p0 = Sample(k);
    const SSectionData& p1 = Sample(k + 1);
    const SSectionData& p2 = Sample(k + 2);
    geo::CAngle a1 = geo::CAngle::FromRad(atan2f(p2.fZ - p1.fZ, p2.fX - p1.fX));
    geo::CAngle a2 = geo::CAngle::FromRad(atan2f(p1.fZ - p0.fZ, p1.fX - p0.fX));
    geo::CAngle d = a1 - a2;
    float dist = (p1.GetV2() - p0.GetV2()).Length();
    return fabsf(d.nAng * 9.58738e-5f) / dist;
}

SBankInfo SAreaData::GetBankInfo_Sub(const SBankCell* table, int count, int section, float rate,
                                     float lateral) const {
    // Keys are whole and the search is strict, so section + 1 finds the last row at or below
    // section: with rows keyed 3 and 7, section 7 gives the row keyed 7.
    int r = SearchRow(table, count, static_cast<float>(section + 1),
                      [](const SBankCell& c) { return static_cast<float>(c.nSection); });
    const SBankCell& a = table[r];
    if (a.nKind == 0) return {0, 0, 0};
    const SBankCell& b = table[Partner(r, count)];
    const SSectionData& s1 = Sample(section + 1);
    const SSectionData& s2 = Sample(section + 2);
    float w1 = s1.fLeft + s1.fRight, w2 = s2.fLeft + s2.fRight;
    // The left offset is negative, so half the sum is the road's centre: -4000 and 6000 give 1000.
    float c = 0.5f * Lerp(w1, w2, rate);
    float from = c + Lerp(a.fFrom, b.fFrom, rate);
    float to = c + Lerp(a.fTo, b.fTo, rate);
    if (from < lateral && lateral < to) return {0, Lerp(a.fHeight, b.fHeight, rate), a.nKind};
    return {0, 0, 0};
}

SBankInfo SAreaData::GetBankInfo(int section, float rate, float lateral) const {
    SBankInfo l = GetBankInfo_Sub(BankL.p, BankL.n, section, rate, lateral);
    SBankInfo r = GetBankInfo_Sub(BankR.p, BankR.n, section, rate, lateral);
    // Heights add where both banks cover the spot, while the left kind hides the right one.
    return {0, l.fHeight + r.fHeight, l.nKind ? l.nKind : r.nKind};
}

SBankInfo SAreaData::GetBankInfo(float az, float lateral) const {
    int k = SearchSectionCur(az);
    float t = Rate(az, Sample(k).fOdo, Sample(k + 1).fOdo);
    return GetBankInfo(k, t, lateral);
}

// Every area the linked course set names, whichever set that is.
void Init_AllArea() {
    for (SAreaData* a : pAreaAry)
        if (a) a->InitAux();
}

}  // namespace ek
