// The whole operator test mode walked in one screenrun run: the real menu and
// screens under the test mode's own loop, the cabinet's switches pressed by a
// key script, each screen's texts read from the text trace and a few pixels
// from its screenshot. RG_KEEP_SHOTS=DIR keeps the screenshots.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScreenShots.h"

namespace {

struct stText {
    int x = 0, y = 0, anchor = 0;
    std::string colour, text;
};
struct stFrame {
    long number = 0;
    std::vector<stText> texts;
    bool has(const std::string& text, const char* colour = nullptr) const {
        for (const stText& t : texts)
            if (t.text == text && (!colour || t.colour == colour)) return true;
        return false;
    }
    std::string title() const {
        for (const stText& t : texts)
            if (t.x == 680 && t.y == 40) return t.text;
        return "";
    }
};

std::vector<stFrame> ReadTrace(const std::string& text) {
    std::vector<stFrame> frames;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) {
            frames.emplace_back();
            frames.back().number = std::stol(line.substr(6));
            continue;
        }
        if (frames.empty()) continue;
        std::istringstream ls(line);
        stText t;
        if (!(ls >> t.x >> t.y >> t.anchor >> t.colour)) continue;
        ls.get();
        std::getline(ls, t.text);
        frames.back().texts.push_back(t);
    }
    return frames;
}

const char* const kRed = "FF0000FF";
const char* const kWhite = "FFFFFFFF";
const char* const kGreen = "00FF00FF";
const char* const kYellow = "FFFF00FF";

class TestModeWalkTest : public nsTest::clScreenRunTest {
protected:
    // Appends a key `after` frames after the last one; a shot named `shot`
    // `settle` frames later when given.
    void Key(int after, const std::string& key, const std::string& shot = "", int settle = 6) {
        m_at += after;
        m_keys << m_at << " " << key << "\n";
        if (!shot.empty()) Shot(settle, shot);
    }
    void Shot(int after, const std::string& name) {
        m_shots[name] = m_at + after;
        m_at += after;
    }
    int m_at = 0;
    std::ostringstream m_keys;
    std::map<std::string, int> m_shots;
};

TEST_F(TestModeWalkTest, EveryScreenShowsItsRowsAndColours) {
    const std::string trace = m_dir.file("trace.txt");
    {
        const std::string csv = m_dir.file("data/csv/platform.csv");
        std::string platform = nsTest::ReadFile(csv);
        const size_t key = platform.find("TEXT_TRACE_FILE,,");
        ASSERT_NE(key, std::string::npos);
        platform.replace(key, 17, "TEXT_TRACE_FILE," + trace + ",");
        nsTest::WriteFile(csv, platform);
    }
    // Every screen opens on EXIT and ENTER leaves it; the menu keeps its row.
    Shot(20, "menu");
    Key(4, "enter", "coin");
    // GAME COST up to 3, FREE PLAY on; each confirmed value is saved.
    for (const char* k : {"down", "enter", "up", "enter", "down", "down", "enter", "up", "enter", "down"})
        Key(4, k);
    Key(4, "enter");
    Key(6, "enter", "coin-again");  // the menu kept its row
    Key(4, "enter");
    Key(6, "down");
    Key(4, "enter", "game");
    Key(4, "enter");
    Key(6, "down");
    Key(4, "enter", "io");
    Key(4, "up");  // I/O PCB CHECK
    Key(4, "enter", "pcb");
    Key(4, "enter");
    Key(6, "up");  // LAMP TEST
    Key(4, "enter", "lamp");
    Key(4, "enter");
    Key(6, "up");  // SWITCH TEST
    Key(4, "enter", "switch");
    Key(4, "up+enter");
    Key(6, "down", "", 0);
    Key(4, "down");
    Key(4, "down");  // EXIT
    Key(4, "enter");
    Key(6, "down");
    Key(4, "enter", "monitor");
    // Each pattern: ENTER shows it, ENTER goes back with the next row selected.
    Key(4, "down");
    Key(4, "enter", "bars");
    Key(4, "enter");
    Key(4, "enter", "grid");
    Key(4, "enter");
    Key(4, "enter", "white");
    Key(4, "enter");
    Key(4, "enter", "scroll", 4);
    Shot(1, "scroll-next");
    Key(4, "enter");
    Key(4, "enter", "3d");
    Key(4, "enter");
    Key(4, "enter");  // EXIT
    Key(6, "down");
    Key(4, "enter", "sound");
    // GAME from 10 to 12, then up to EXIT.
    for (const char* k : {"down", "enter", "up", "up", "enter", "up"}) Key(4, k);
    Key(4, "enter");
    Key(6, "down");
    Key(4, "enter", "bookkeeping");
    Key(4, "enter");
    Key(6, "down");
    Key(4, "enter", "dataclear");
    // MENU SETTING INITIALIZE: NO closes the question, YES clears.
    for (const char* k : {"down", "down", "enter", "enter", "enter", "down"}) Key(4, k);
    Key(4, "enter", "complete");
    Key(70, "down");
    Key(4, "down");
    Key(4, "down");  // EXIT
    Key(4, "enter");
    Key(6, "down");
    Key(4, "enter", "others");
    Key(4, "enter");
    Key(6, "down");  // wraps to COIN OPTIONS
    Key(4, "enter", "coin-cleared");
    Key(6, "test-off");  // from a screen
    std::vector<int> at;
    std::vector<std::string> names;
    for (const auto& s : m_shots) at.push_back(s.second), names.push_back(s.first);
    const std::vector<nsTest::stShot> shots = Shots("testmode", m_at + 20, at, m_keys.str());
    ASSERT_EQ(shots.size(), names.size());
    std::map<std::string, nsTest::stShot> shot;
    for (size_t i = 0; i < names.size(); ++i) shot[names[i]] = shots[i];

    const std::vector<stFrame> frames = ReadTrace(nsTest::ReadFile(trace));
    ASSERT_FALSE(frames.empty()) << m_out;
    // The screens in the order walked, a blank frame between two.
    std::vector<std::string> titles;
    for (const stFrame& f : frames)
        if (!f.title().empty() && (titles.empty() || titles.back() != f.title())) titles.push_back(f.title());
    const std::vector<std::string> walked = {
        "MENU",        "COIN OPTIONS",      "MENU",          "COIN OPTIONS", "MENU",      "GAME OPTIONS",
        "MENU",        "I/O TEST",          "I/O PCB CHECK", "I/O TEST",     "LAMP TEST", "I/O TEST",
        "SWITCH TEST", "I/O TEST",          "MENU",          "MONITOR TEST", "MENU",      "SOUND TEST",
        "MENU",        "BOOKKEEPING (1/3)", "MENU",          "DATA CLEAR",   "MENU",      "OTHERS",
        "MENU",        "COIN OPTIONS",      "MENU"};
    EXPECT_EQ(titles, walked) << m_out;
    // The TEST switch turned off in a screen: one more menu set-up, then 25.
    EXPECT_NE(m_out.find("the flow ended with 25\n"), std::string::npos) << m_out;

    // Each screen's first frame: its rows, the cursor red on its first row.
    const struct {
        const char* title;
        std::vector<const char*> rows;
        const char* red;
    } screens[] = {
        {"MENU",
         {"COIN OPTIONS", "GAME OPTIONS", "I/O TEST", "MONITOR TEST", "SOUND TEST", "BOOKKEEPING",
          "DATA CLEAR", "OTHERS"},
         "COIN OPTIONS"},
        {"COIN OPTIONS", {"GAME COST", "CONTINUE COST", "FREE PLAY", "DEFAULT IN GREEN"}, "EXIT"},
        {"GAME OPTIONS", {"PCB   ID", "TOTAL MACHINES", "DEFAULT IN GREEN"}, "EXIT"},
        {"I/O TEST",
         {"CAMERA SETTING", "I/F INITIALIZE (STEERING & GAS)", "SWITCH TEST", "LAMP TEST", "I/O PCB CHECK"},
         "EXIT"},
        {"I/O PCB CHECK", {"I/O PCB"}, "EXIT"},
        {"LAMP TEST", {"NITRO", "VIEW CHANGE", "RING TOP", "SEAT", "2D/3D CHANGE"}, "EXIT"},
        {"SWITCH TEST", {"COIN", "SERVICE", "STEERING", "GAS", "BRAKE", "KEYPAD", "NITRO"}, nullptr},
        {"MONITOR TEST",
         {"GRADATION PATTERN", "CROSSHATCH PATTERN", "FULL WHITE", "SCROLL PATTERN", "3D VIEW PATTERN"},
         "EXIT"},
        {"SOUND TEST", {"REQUEST SONG NO.", "GAME     (0~15)"}, "EXIT"},
        {"BOOKKEEPING (1/3)", {"POWER ON TIME", "TOTAL PLAY TIME", "TOTAL COIN", "NEXT PAGE"}, "EXIT"},
        {"DATA CLEAR",
         {"BOOKKEEPING INITIALIZE", "MENU SETTING INITIALIZE", "PHOTO DATA INITIALIZE",
          "PROFILE DATA INITIALIZE"},
         "EXIT"},
        {"OTHERS", {"MEASUREMENT", "CLOCK SETTING", "EMERGENCY MODE SETTING"}, "EXIT"},
    };
    for (const auto& c : screens) {
        const stFrame* first = nullptr;
        for (const stFrame& f : frames)
            if (f.title() == c.title) {
                first = &f;
                break;
            }
        ASSERT_NE(first, nullptr) << c.title;
        EXPECT_TRUE(first->has(c.title, kWhite)) << c.title;
        for (const char* row : c.rows) EXPECT_TRUE(first->has(row)) << c.title << ": " << row;
        if (c.red) {
            EXPECT_TRUE(first->has(c.red, kRed)) << c.title << ": " << c.red;
        }
        if (first->has("DEFAULT IN GREEN")) {
            EXPECT_TRUE(first->has("DEFAULT IN GREEN", kGreen)) << c.title;
        }
    }
    // The last frame of each visit of a screen, in the order walked.
    std::vector<const stFrame*> visits;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].title().empty()) continue;
        if (!visits.empty() && visits.back()->title() == frames[i].title() && visits.back() == &frames[i - 1])
            visits.back() = &frames[i];
        else
            visits.push_back(&frames[i]);
    }
    auto lastOf = [&](const std::string& title, int visit) -> const stFrame* {
        for (const stFrame* f : visits)
            if (f->title() == title && visit-- == 0) return f;
        return nullptr;
    };
    // COIN OPTIONS' values at the end of its visits: changed ones yellow,
    // defaults green; after MENU SETTING INITIALIZE all default again.
    const struct {
        int visit;
        const char *game, *gameColour, *freePlay, *freeColour;
    } coin[] = {{1, "3", kYellow, "ON", kYellow}, {2, "2", kGreen, "OFF", kGreen}};
    for (const auto& c : coin) {
        const stFrame* f = lastOf("COIN OPTIONS", c.visit);
        ASSERT_NE(f, nullptr) << c.visit;
        auto at = [&](int y, const char* text, const char* colour) {
            for (const stText& t : f->texts)
                if (t.x == 570 && t.y == y && t.text == text && t.colour == colour) return true;
            return false;
        };
        EXPECT_TRUE(at(130, c.game, c.gameColour)) << "GAME COST, visit " << c.visit;
        EXPECT_TRUE(at(160, "2", kGreen)) << "CONTINUE COST, visit " << c.visit;
        EXPECT_TRUE(at(190, c.freePlay, c.freeColour)) << "FREE PLAY, visit " << c.visit;
    }
    {
        const stFrame* sound = lastOf("SOUND TEST", 0);
        ASSERT_NE(sound, nullptr);
        bool game12 = false;
        for (const stText& t : sound->texts)
            game12 = game12 || (t.x == 620 && t.y == 160 && t.text == "12" && t.colour == kYellow);
        EXPECT_TRUE(game12) << "SOUND TEST GAME 12 in yellow";
    }
    auto yellow = [](nsMkdata::stRGBA c) { return c.r > 120 && c.g > 120 && c.b < 60; };
    EXPECT_GT(shot["coin-again"].count(560, 118, 600, 142, 1, yellow), 10) << "GAME COST 3 in yellow";
    EXPECT_EQ(shot["coin-cleared"].count(560, 118, 600, 142, 1, yellow), 0);
    {
        bool complete = false;
        for (const stFrame& f : frames)
            complete = complete || (f.title() == "DATA CLEAR" && f.has("COMPLETE !"));
        EXPECT_TRUE(complete) << "MENU SETTING INITIALIZE done";
    }
    for (const stFrame& f : frames)
        ASSERT_FALSE(f.has("Recovering network connections"))
            << "no link address: no wait, frame " << f.number;

    // The pictures: the title's white glyphs, the red cursor, green defaults
    // (the font's glyphs are a light blue-grey, tinted by the text colour).
    auto white = [](nsMkdata::stRGBA p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    auto red = [](nsMkdata::stRGBA p) { return p.r > 120 && p.g < 40 && p.b < 40; };
    auto green = [](nsMkdata::stRGBA p) { return p.g > 120 && p.r < 40 && p.b < 40; };
    auto black = [](nsMkdata::stRGBA p) { return p.r < 30 && p.g < 30 && p.b < 30; };
    const struct {
        const char* shot;
        int redX0, redY0, redX1, redY1;  // the cursor's row
        bool defaults;
    } pictures[] = {
        {"menu", 60, 90, 260, 112, false},        {"coin", 180, 230, 260, 252, true},
        {"game", 180, 260, 260, 282, true},       {"io", 60, 290, 140, 312, false},
        {"pcb", 160, 290, 240, 312, false},       {"lamp", 60, 410, 140, 432, false},
        {"monitor", 60, 290, 140, 312, false},    {"sound", 230, 440, 310, 462, true},
        {"dataclear", 150, 490, 230, 512, false}, {"others", 60, 470, 140, 492, false},
    };
    for (const auto& c : pictures) {
        const nsTest::stShot& p = shot[c.shot];
        ASSERT_TRUE(p.ok()) << c.shot;
        EXPECT_GT(p.count(600, 30, 760, 52, 1, white), 20) << c.shot << ": the title";
        EXPECT_GT(p.count(c.redX0, c.redY0, c.redX1, c.redY1, 1, red), 20) << c.shot << ": the cursor";
        if (c.defaults) {
            EXPECT_GT(p.count(560, 60, 800, 82, 1, green), 20) << c.shot << ": DEFAULT IN GREEN";
        }
    }

    // MONITOR TEST's patterns over the whole screen.
    const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(nsTest::Near(shot["bars"].at(85 + 170 * k, 200),
                                 {uint8_t(bars[k][0]), uint8_t(bars[k][1]), uint8_t(bars[k][2]), 255}, 12))
            << "bar " << k;
    EXPECT_LT(shot["bars"].at(20, 700).r, 40) << "the ramp's dark end";
    EXPECT_GT(shot["bars"].at(1340, 700).r, 215) << "the ramp's light end";
    EXPECT_TRUE(white(shot["grid"].at(64, 100)));
    EXPECT_TRUE(white(shot["grid"].at(100, 128)));
    EXPECT_TRUE(black(shot["grid"].at(96, 96)));
    EXPECT_EQ(shot["white"].count(0, 0, 1360, 768, 16, white),
              shot["white"].count(0, 0, 1360, 768, 16, [](auto) { return true; }));
    // The scroll pattern moves 6 pixels left a frame: the first stripe edge
    // of a row, in two frames that follow each other.
    auto edge = [](const nsTest::stShot& p) {
        for (int x = 1; x < p.w; ++x)
            if (!nsTest::Near(p.at(x, 20), p.at(x - 1, 20), 40)) return x;
        return -1;
    };
    const int edge0 = edge(shot["scroll"]), edge1 = edge(shot["scroll-next"]);
    ASSERT_GT(edge0, 0);
    EXPECT_EQ(edge0 - edge1 == 6 || edge1 - edge0 == 160 - 6, true) << edge0 << " then " << edge1;
    // Stereo off: the first eye's pattern fills the screen.
    EXPECT_GT(shot["3d"].count(0, 0, 1360, 768, 8, [&](nsMkdata::stRGBA p) { return !black(p); }), 1000);
}

}  // namespace
