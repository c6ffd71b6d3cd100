// screenrun under test: a work folder with the generated data and a sound
// device of its own, a page run with an optional key script and a shot at
// chosen frames, and each shot's pixels and sprite entries.
// RG_KEEP_SHOTS=DIR keeps every shot there (page name + shot name).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PictureWords.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace nsTest {

// One sprite entry of a shot's frame: image and first corner, the drawn box
// (the corners' bounds, y from the top) and the alpha it is drawn with.
struct stShotEntry {
    int image = 0;
    float x = 0, y = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float alpha = 1;
};

struct stShot {
    int w = 0, h = 0;  // in layout units
    int divisor = 1;   // layout units per pixel each way (a flow run's reduced target)
    std::string rgb;
    std::vector<stShotEntry> entries;
    std::map<int, int> images;  // the entries counted by image

    bool ok() const {
        return w > 0 && rgb.size() == static_cast<size_t>(w / divisor) * (h / divisor) * 3;
    }
    bool has(int image) const { return images.count(image) > 0; }
    // The pixel under layout point (x, y), y from the top.
    nsMkdata::stRGBA at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y / divisor) * (w / divisor) + x / divisor) * 3;
        return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]),
                static_cast<uint8_t>(rgb[i + 2]), 255};
    }
    // Pixels of the rectangle (clipped to the shot), every `step`-th in each
    // direction, for which `pick(pixel)` holds.
    template <class Pick>
    int count(int x0, int y0, int x1, int y1, int step, Pick pick) const {
        if (!ok()) return 0;
        int n = 0;
        for (int y = y0; y < y1 && y < h; y += step)
            for (int x = x0; x < x1 && x < w; x += step) n += pick(at(x, y)) ? 1 : 0;
        return n;
    }
    // Entries of `image` whose corner lies in the rectangle.
    int entriesIn(int image, float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (const stShotEntry& e : entries)
            n += e.image == image && e.x >= x0 && e.x < x1 && e.y >= y0 && e.y < y1;
        return n;
    }
};

// A shot's picture (binary PPM) and, beside it, its ".entries" list; the
// picture of a target reduced by `divisor` is read in layout units.
inline stShot ReadShot(const std::string& ppm, int divisor = 1) {
    stShot s;
    s.divisor = divisor;
    const std::string bytes = ReadFile(ppm);
    int maxval = 0, used = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &s.w, &s.h, &maxval, &used) == 3 && maxval == 255 &&
        static_cast<size_t>(used) < bytes.size())
        s.rgb = bytes.substr(static_cast<size_t>(used) + 1);
    s.w *= divisor;
    s.h *= divisor;
    std::istringstream in(ReadFile(ppm + ".entries"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        stShotEntry e;
        if (!(fields >> e.image >> e.x >> e.y)) continue;
        if (!(fields >> e.x0 >> e.y0 >> e.x1 >> e.y1 >> e.alpha))
            e.x0 = e.x1 = e.x, e.y0 = e.y1 = e.y, e.alpha = 1;
        s.entries.push_back(e);
        ++s.images[e.image];
    }
    return s;
}

// The word pictures of a shot (those the sample data writes words into) whose
// drawn boxes leave the w x h window or overlap another word picture's box
// by more than `slack` pixels each way; one line each. Pictures drawn
// transparent (fading, hidden) do not count, nor one word drawn in layers.
inline std::vector<std::string> WordBoxProblems(const stShot& shot, int w = 1360, int h = 768,
                                                float slack = 2) {
    std::vector<const stShotEntry*> words;
    for (const stShotEntry& e : shot.entries)
        if (e.alpha > 0.05f && e.x1 > e.x0 && e.y1 > e.y0 && !nsMkdata::PictureText(e.image).empty())
            words.push_back(&e);
    std::vector<std::string> out;
    const auto box = [](const stShotEntry& e) {
        std::ostringstream s;
        s << e.image << " \"" << nsMkdata::PictureText(e.image) << "\" (" << e.x0 << ", " << e.y0 << ")-("
          << e.x1 << ", " << e.y1 << ")";
        std::string t = s.str();
        for (char& c : t)
            if (c == '\n') c = ' ';
        return t;
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const stShotEntry& a = *words[i];
        if (a.x0 < -slack || a.y0 < -slack || a.x1 > w + slack || a.y1 > h + slack)
            out.push_back(box(a) + " leaves the window");
        for (size_t j = i + 1; j < words.size(); ++j) {
            const stShotEntry& b = *words[j];
            const float dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0),
                        dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            // One word drawn in layers (letters over their outline, a picture twice): the same text in the
            // same box.
            const bool same = std::abs(a.x0 - b.x0) < 1 && std::abs(a.y0 - b.y0) < 1 &&
                              std::abs(a.x1 - b.x1) < 1 && std::abs(a.y1 - b.y1) < 1 &&
                              nsMkdata::PictureText(a.image) == nsMkdata::PictureText(b.image);
            if (dx > slack && dy > slack && !same) out.push_back(box(a) + " overlaps " + box(b));
        }
    }
    return out;
}

// Every word picture of the shot lies inside the window, apart from the others.
inline void ExpectWordsApart(const stShot& shot, const std::string& what) {
    for (const std::string& p : WordBoxProblems(shot)) ADD_FAILURE() << what << ": " << p;
}

inline bool Near(nsMkdata::stRGBA a, nsMkdata::stRGBA b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline void ExpectImages(const stShot& shot, const std::vector<int>& shown, const std::vector<int>& absent,
                         const std::string& what) {
    for (int id : shown) EXPECT_TRUE(shot.has(id)) << what << ": " << id << " missing";
    for (int id : absent) EXPECT_FALSE(shot.has(id)) << what << ": " << id << " shown";
}

class clScreenRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error)) << error;
        ASSERT_TRUE(HalfWindow(m_dir.file("data/csv/config.csv")));
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    // The shots are read from the screen's own target at the layout size, never
    // from the window: a window of half the size leaves them as they are and
    // saves the software driver the last full-size pass of every frame, and
    // the X server its copy. The cabinet's configuration is left as it is.
    static bool HalfWindow(const std::string& config) {
        std::istringstream in(ReadFile(config));
        std::string text, line;
        int changed = 0;
        while (std::getline(in, line)) {
            for (const char* key : {"VIDEO_XSIZE", "VIDEO_YSIZE"}) {
                const std::string head = std::string(key) + ",";
                const size_t cell = line.find(',', head.size());
                if (line.rfind(head, 0) != 0 || cell == std::string::npos) continue;
                const int size = std::atoi(line.c_str() + head.size());
                if (size < 2) continue;
                line = head + std::to_string(size / 2) + line.substr(cell);
                ++changed;
            }
            text += line + "\n";
        }
        if (changed != 2) return false;
        WriteFile(config, text);
        return true;
    }
    // For a test of the flow of pages, whose pixel checks are coarse: the
    // screen's targets hold half the layout each way (every coordinate, shot
    // and entry stays in layout units), a quarter of the software driver's
    // work. Before the first run.
    void FlowSize() {
        ASSERT_TRUE(SetPixelDivisor(m_dir.file("data/csv/config.csv"), 2));
        m_divisor = 2;
    }
    // screenrun with the arguments as given, in the work folder.
    stRunResult Screen(std::vector<std::string> args) {
        args.insert(args.begin(), BinDir() + "/tools/screenrun/screenrun");
        return nsTest::Run(args, m_dir.path());
    }
    // Runs `page` for `frames` frames with the key script (none when empty)
    // and the extra arguments, a shot at each frame of `at`; the shots in
    // that order. The run's output is kept in m_out.
    std::vector<stShot> Shots(const std::string& page, int frames, const std::vector<int>& at,
                              const std::string& keys = "", const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {page, "--frames", std::to_string(frames)};
        if (!keys.empty()) {
            WriteFile(m_dir.file("keys.txt"), keys);
            args.push_back("--keys"), args.push_back(m_dir.file("keys.txt"));
        }
        args.insert(args.end(), extra.begin(), extra.end());
        for (int f : at)
            args.push_back("--shot"), args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".ppm");
        const stRunResult r = Screen(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        m_out = r.out + r.err;
        std::vector<stShot> out;
        const char* keep = std::getenv("RG_KEEP_SHOTS");
        for (int f : at) {
            const std::string name = "s" + std::to_string(f) + ".ppm";
            out.push_back(ReadShot(m_dir.file(name), m_divisor));
            EXPECT_TRUE(out.back().ok()) << page << " " << f;
            if (keep) WriteFile(std::string(keep) + "/" + page + name, ReadFile(m_dir.file(name)));
            if (std::getenv("RG_WORD_BOXES"))
                for (const std::string& p : WordBoxProblems(out.back()))
                    std::printf("[word boxes] %s %s: %s\n", page.c_str(), name.c_str(), p.c_str());
        }
        return out;
    }
    clTempDir m_dir;
    clGameSound m_sound;
    std::string m_out;
    int m_divisor = 1;
};

}  // namespace nsTest
