// Ground queries of one frame on the generated city files: eleven cars, each
// asking for its body and four wheels, as the car display and shadows do.
// The frame is 16.7 ms; the goal is 1 % of it. Also the wall test between two
// points against 1,000 and 10,000 plane polygons.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "common/GroundColl.h"
#include "common/PlaneHitManager.h"
#include "mkdata/CityLayout.h"
#include "mkdata/GroundHit.h"

namespace {

// One city's ground file with its query points. head is obtained by mapping the words buffer, so
// words must not be resized or freed while head is in use.
struct stCity {
    std::vector<uint32_t> words;
    stGroundCollHeader* head = nullptr;
    std::vector<stVector3> probes;  // 11 cars x 5 points, spread along the road
};

stCity& City(int course) {
    // Indexed directly by course, so course must be 0 to 4; the registered runs use 1 to 4. A
    // non-null head marks a city as built, which keeps file generation to the first use.
    static stCity s_city[5];
    stCity& c = s_city[course];
    if (!c.head) {
        const std::string bytes = nsMkdata::CityGroundFile(course);
        // Dividing by 4 and adding 1 always leaves room for the tail: 10 bytes take 3 words, and 8
        // bytes also take 3. Using uint32_t storage gives the mapped data 4-byte alignment.
        c.words.assign(bytes.size() / 4 + 1, 0);
        std::memcpy(c.words.data(), bytes.data(), bytes.size());
        c.head = clGroundColl::mapping(c.words.data(), bytes.size());
        const nsMkdata::stCityLayout& L = nsMkdata::CityLayout(course);
        for (int car = 0; car < 11; ++car) {
            // Multiplying before dividing spreads the cars evenly: with 100 stations, car 1 gets
            // station 9 and car 10 gets station 90. The index stays below the size as long as
            // there is at least one station.
            const nsMkdata::stCityStation& s = L.stations[(L.stations.size() * car) / 11];
            const stVector3& m = s.centre;
            const float o[5][2] = {{0, 0}, {7, 14}, {-7, 14}, {7, -14}, {-7, -14}};  // body and wheels
            // The offsets apply to x and z, and the point is lifted 5 units above the road centre
            // so that the query starts over the surface.
            for (const auto& w : o) c.probes.push_back({m.x + w[0], m.y + 5.0f, m.z + w[1]});
        }
    }
    return c;
}

void BM_HeightDifferenceFrame(benchmark::State& state) {
    stCity& c = City(static_cast<int>(state.range(0)));
    clGroundColl::setGround(c.head, nullptr);
    size_t found = 0;
    for (auto _ : state) {
        for (const stVector3& p : c.probes) {
            float y;
            stVector3 n;
            unsigned long a;
            bool nearest;
            found += clGroundColl::chkPointHeightDifference(0, &p, 4.0f, &y, &n, &a, &nearest);
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["queries/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * c.probes.size()), benchmark::Counter::kIsRate);
    // found adds up over all passes, so dividing by the iterations gives the figure for one frame
    // of 55 queries.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    // The ground setting outlives this function, so it is cleared before another benchmark sets
    // its own.
    clGroundColl::setGround(nullptr, nullptr);
}

void BM_ChkPointFrame(benchmark::State& state) {
    stCity& c = City(static_cast<int>(state.range(0)));
    clGroundColl::setGround(c.head, nullptr);
    size_t found = 0;
    for (auto _ : state) {
        for (const stVector3& p : c.probes) {
            float y;
            unsigned long a;
            found += clGroundColl::chkPoint(0, &p, &y, nullptr, &a);
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["queries/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * c.probes.size()), benchmark::Counter::kIsRate);
    clGroundColl::setGround(nullptr, nullptr);
}

void BM_Chk2PointPlanes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<clPlaneHitManager::stPlane> planes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Upright wall panels spread over a 2 km square.
        const float x = static_cast<float>((i * 7919) % 20000), z = static_cast<float>((i * 104729) % 20000);
        clPlaneHitManager::stPlane& p = planes[static_cast<size_t>(i)];
        p.vertices[0] = {x, 0, z};
        p.vertices[1] = {x + 30, 0, z};
        p.vertices[2] = {x + 30, 20, z};
        p.vertices[3] = {x, 20, z};
        p.count = 4;
    }
    clPlaneHitManager::create({planes.data(), count}, 0);
    // The segment is 250 units long (200 by 150), or 25 m at the scale where 20000 units are 2 km.
    const stVector3 from = {10000, 0, 10000}, to = {10200, 0, 10150};
    stVector3 hit, n;
    size_t hits = 0;
    for (auto _ : state) {
        hits += clGroundColl::chk2Point(0, &from, &to, &hit, &n);
        benchmark::DoNotOptimize(hits);
    }
    // Removes the instance made by create, so that the next run can make one with its own count.
    // The planes vector is still alive at this point.
    delete clPlaneHitManager::getInstance();
}

BENCHMARK(BM_HeightDifferenceFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChkPointFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chk2PointPlanes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
