// The default players' runs of the generated data tree: each was recorded by
// the engine, loads as a run file, is graded at its level, and races as a
// target car on its course. The trees are the ones the run's other tests
// share (tests/support/DataTree.h), which nsMkdata::WriteAll writes: made
// once a run, not once here.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/ekCSampler.h"
#include "engine/ekSeqTable.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "racerun/RaceRun.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"

namespace {

struct stDefaultRun {
    int course, level;
    std::string path;
};

// Every run the tables name, once, with its course and level.
std::vector<stDefaultRun> TableRuns(const std::string& root) {
    std::map<std::string, stDefaultRun> runs;
    for (int c = 1; c <= 4; ++c)
        for (int r = 0; r < 80; ++r) {
            const stGhostDefaultTableRow& row = g_default_data_list[c - 1][r];
            const std::string rel = nsGhostData::GetTrailFileName(row.trail, c, row.level);
            runs[rel] = {c, row.level, root + "/" + rel};
        }
    std::vector<stDefaultRun> out;
    for (const auto& kv : runs) out.push_back(kv.second);
    return out;
}

TEST(DefaultTrailRuns, WriteAllRecordsEveryRunTheTablesNameAndEachRacesAsATarget) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;

    // Exactly the named files, no scratch recording left behind.
    namespace fs = boost::filesystem;
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir.file("data/ghost/default_trail")))
        if (fs::is_regular_file(e.path())) found.push_back(e.path().string().substr(dir.path().size() + 1));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, nsMkdata::DefaultTrailFiles());

    const std::vector<stDefaultRun> runs = TableRuns(dir.path());
    ASSERT_EQ(runs.size(), 79u);
    std::map<int, std::vector<std::string>> byCourse;
    for (const stDefaultRun& r : runs) {
        ek::CSampler s;
        s.Reset(r.path.c_str());
        ASSERT_TRUE(s.Load()) << r.path << " step " << s.nLastError;
        EXPECT_EQ(s.eStage, r.course) << r.path;
        // The game grades the run at the default player's level.
        EXPECT_EQ(ek::GetPlayerSkill(static_cast<enGameCourseId>(r.course), s.GetLapTime()), r.level)
            << r.path << " lap " << s.GetLapTime();
        byCourse[r.course].push_back(r.path);
    }

    // Seven targets a race behind a player who never starts, without the band
    // so that each drives its recording unchanged. A target whose recorded lap
    // is inside the race's time limit reaches the goal at that lap time; the
    // slower levels are still on the course when the race times up.
    int goals = 0;
    for (const auto& kv : byCourse)
        for (size_t first = 0; first < kv.second.size(); first += 7) {
            nsRaceRun::stOptions o;
            o.course = kv.first;
            o.input = nsRaceRun::enInput::Idle;
            o.bandOff = true;
            o.maxFrames = 60 * 215;
            for (size_t i = first; i < kv.second.size() && i < first + 7; ++i)
                o.targets.push_back(kv.second[i]);
            const nsRaceRun::stResult res = nsRaceRun::Run(o);
            ASSERT_TRUE(res.initOk) << res.trace;
            EXPECT_EQ(res.initStatusLoad | res.initStatusCourse, 0) << kv.second[first];
            const std::string endLine = res.trace.substr(res.trace.rfind("end "));
            const std::string lastSecond = res.trace.substr(res.trace.rfind("t="));
            for (size_t i = 0; i < o.targets.size(); ++i) {
                const std::string tag = " T" + std::to_string(i + 1);
                ek::CSampler s;
                s.Reset(o.targets[i].c_str());
                ASSERT_TRUE(s.Load());
                EXPECT_NE(lastSecond.find(tag + "="), std::string::npos)
                    << o.targets[i] << ": " << lastSecond;
                const size_t at = endLine.find(tag + " goal=");
                goals += at != std::string::npos;
                if (at != std::string::npos)
                    EXPECT_NEAR(std::stof(endLine.substr(at + tag.size() + 6)), s.GetLapTime(), 0.1f)
                        << o.targets[i] << ": " << endLine;
                else
                    EXPECT_GT(s.GetLapTime(), res.timeLimit) << o.targets[i] << ": " << endLine;
            }
        }
    // Levels 1 and 2 lap inside every course's limit.
    EXPECT_GE(goals, 20);
}

TEST(DefaultTrailRuns, TheSkipListLeavesTheRunsOut) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
    EXPECT_FALSE(boost::filesystem::exists(dir.file("data/ghost/default_trail")));
    EXPECT_TRUE(boost::filesystem::exists(dir.file("data/hit")));
}

}  // namespace
