// screenrun PAGE [--frames N] [--shot F:FILE]... [--keys SCRIPT] [--cost C]
//                [--coins N] [--free] [--stars S] [--pin P] [--course C] [--level L] [--km]
//                [--preload LIST[,LIST...]]
// Runs racegame's set-up stage, one sequence that owns the page's widgets and
// drives them, and racegame's tear-down, in the current directory (a
// generated data tree). A shot is the picture of frame F as a binary PPM.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileCacheManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "common/SeqCache.h"
#include "common/SpriteManager.h"
#include "game/Game.h"
#include "game/GameObjectHooks.h"
#include "game/LineManager.h"
#include "game/Preload.h"
#include "game/ghost/GhostHooks.h"
#include "game/ghost/GhostManagerHooks.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/PixelScale.h"
#include "race_draw/BOManager.h"
#include "race_draw/CarData.h"
#include "race_draw/CarFBOManagerHooks.h"
#include "screenrun/ScreenPage.h"
#include "seq/AtractGame.h"
#include "seq/entry/DressupParts.h"
#include "seq/util/menu/common/MenuObjectHooks.h"
#include "system/Application.h"
#include "system/Coin.h"
#include "system/Fiber.h"
#include "system/GameHooks.h"
#include "system/Graphics.h"
#include "system/ProgramEntry.h"
#include "system/SystemSetup.h"

namespace nsScreenRun {

std::map<std::string, tdPageFactory>& Pages() {
    static std::map<std::string, tdPageFactory> pages;
    return pages;
}

std::map<std::string, tdPageFlow>& PageFlows() {
    static std::map<std::string, tdPageFlow> flows;
    return flows;
}

bool s_preloaded = false;
namespace {
constexpr int kPreloadKey = 11;  // a key the game flow does not use

// One list by name; false for an unknown name.
bool EnterList(const std::string& name) {
    clGame* game = clGame::getInstance();
    stGamePlayer* own =
        game ? &game->m_player[game->m_pcbId >= 0 && game->m_pcbId < 11 ? game->m_pcbId : 0] : nullptr;
    const enGameCarId car = own ? clGame::GetStGamePlayerCarId(own) : enGameCarId(1);
    if (name == "nitro") {
        nsSeqCache::EntrySeqNitroGet(car, kPreloadKey);
    } else if (name == "dressup") {
        // As the race flows enter it: the screen's list and the step's files.
        nsSeqCache::EntrySeqDressup(car, kPreloadKey);
        std::vector<std::string> files;
        if (GetDressupPreloadFiles(&files, game ? game->m_carProgress : 0))
            for (const std::string& f : files)
                clFileCacheManager::getInstance()->entry(f.c_str(), kPreloadKey);
    } else if (name == "car") {
        // The player's car as the race flows enter it for the after-race screens.
        if (own) {
            clCarConstructParam p;
            p.SetCarId(car);
            p.SetParts(*clGame::GetStGamePlayerParts(own));
            p.SetScreenEnv(true);
            p.SetNitro(true);
            nsSeqCache::EntryCarCache(p, true, kPreloadKey);
        }
    } else if (name == "attract") {
        nsSeqCache::EntrySeqAttruntCache(kPreloadKey);
    } else if (name == "carselect") {
        nsSeqCache::EntrySeqCarSelectCache(kPreloadKey);
    } else if (name == "pininput") {
        nsSeqCache::EntrySeqPinInputCache(kPreloadKey);
    } else if (name == "entrylist") {
        nsSeqCache::EntrySeqEntryList2DCache(kPreloadKey);
    } else if (name == "pixcamyn") {
        nsSeqCache::EntrySeqPixcamYN(kPreloadKey);
    } else if (name == "tips") {
        nsSeqCache::EntrySeqTips(false, kPreloadKey);
    } else {
        return false;
    }
    return true;
}
}  // namespace

void Preload(const stOptions& o) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (o.preload.empty() || s_preloaded || !cache) return;
    s_preloaded = true;
    std::istringstream names(o.preload);
    for (std::string name; std::getline(names, name, ',');)
        if (!EnterList(name)) std::cerr << "screenrun: no preload list " << name << "\n";
    cache->loadWait(kPreloadKey);
    cache->startLoad(clFileCacheManager::SPLIT_NONE);
    for (int i = 0; i < 20000 && cache->getLoadWaitCount() > 0; ++i) usleep(1000);
    cache->convert(255, kPreloadKey);
    std::cout << "screenrun: preloaded " << cache->getEntryCount() << " files\n";
    cache->resetMissCount();
}

}  // namespace nsScreenRun

namespace {

// What the page read from disk after its preload: a count, then each path.
void ReportMisses() {
    const clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (!cache || !nsScreenRun::s_preloaded) return;
    std::cout << "screenrun: preload misses " << cache->getMissCount() << "\n";
    for (const std::string& p : cache->getMissedPaths()) std::cout << "screenrun: missed " << p << "\n";
}

using namespace nsScreenRun;

// The last shown picture. The sequence target's other half holds it (the
// presentation swaps halves after showing one); the window's front buffer
// cannot always be read back under a software GL, so it is only the fallback.
bool WriteShot(const std::string& path) {
    const clGraphics* graphics = clGraphics::getInstance();
    const clFrameBufferObject* target = graphics ? graphics->getBuffer() : nullptr;
    const bool halves = target && target->getParam().double_buffer;
    const int w = halves ? target->getWidth() : nsPixelScale::ToPixels(SCREEN_W),
              h = halves ? target->getHeight() : nsPixelScale::ToPixels(SCREEN_H);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (halves) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, target->getColorTexture(target->getCurrentIndex() ^ 1));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_FRONT);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int y = h - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(y) * w * 3]), w * 3);
    return static_cast<bool>(out);
}

// The entries the screens' own managers drew in this frame so far (the
// default manager's list is read when the shot's entries are written).
std::vector<clSpriteManager::stDrawEntry> s_ownManagerEntries;

void WatchOwnManagers(const clSpriteManager& sm) {
    if (&sm == clSpriteManager::getDefault()) return;
    for (int i = 0; i < sm.getDrawCount(); ++i)
        if (const clSpriteManager::stDrawEntry* e = sm.getDrawEntry(i)) s_ownManagerEntries.push_back(*e);
}

bool WriteEntries(const std::string& path) {
    const clSpriteManager* sm = clSpriteManager::getDefault();
    std::vector<const clSpriteManager::stDrawEntry*> entries;
    for (const clSpriteManager::stDrawEntry& e : s_ownManagerEntries) entries.push_back(&e);
    for (int i = 0; sm && i < sm->getDrawCount(); ++i) entries.push_back(sm->getDrawEntry(i));
    std::ofstream out(path);
    for (const clSpriteManager::stDrawEntry* e : entries) {
        // First corner, then the drawn box (the corners' bounds) and the alpha.
        float x0 = e->corner[0][0], y0 = e->corner[0][1], x1 = x0, y1 = y0;
        for (const auto& c : e->corner) {
            x0 = std::min(x0, c[0]), x1 = std::max(x1, c[0]);
            y0 = std::min(y0, c[1]), y1 = std::max(y1, c[1]);
        }
        out << e->image << " " << e->corner[0][0] << " " << e->corner[0][1] << " " << x0 << " " << y0 << " "
            << x1 << " " << y1 << " " << e->modulateColor[3] << "\n";
    }
    return static_cast<bool>(out);
}

struct stKey {
    int frame;
    std::string key;
};

class clSeqScreenRunThread;

// A shot's entries are written once the frame's draw fibers have all drawn:
// the screens a page registers draw after the page's own fiber. The frame
// loop calls the menu objects' hook right after the last draw fiber, so the
// hook runs the due writes first, then the menu objects as before.
clSeqScreenRunThread* s_entriesPage = nullptr;
void (*s_menuObjectsDraw)() = nullptr;
void WriteDueEntries();

void DrawEntriesThenMenuObjects() {
    WriteDueEntries();
    if (s_menuObjectsDraw) s_menuObjectsDraw();
}

class clSeqScreenRunThread : public clFiber {
public:
    // The page loads its pictures here, on the main thread that holds the GL
    // context, before the sequence's own thread starts (as a screen's set-up).
    clSeqScreenRunThread(const stOptions* o, std::vector<stKey>* keys)
        : m_o(o),
          m_keys(keys),
          m_page(Pages().at(o->page)(*o)),
          m_byFrame(PageFlows().count(o->page) > 0),
          m_written(o->shots.size()) {
        s_entriesPage = this;
    }
    ~clSeqScreenRunThread() override {
        if (s_entriesPage == this) s_entriesPage = nullptr;
    }
    void Run(void*) {
        for (int frame = 0; m_o->frames <= 0 || frame < m_o->frames; ++frame) {
            m_frame = frame;
            for (const stKey& k : *m_keys)
                if (k.frame == frame) m_page->Key(k.key);
            m_page->Update(frame);
            Yield();
        }
        m_ended = true;
        clApplication::getInstance()->m_next_seq = 1;
    }
    // Draw runs on the main thread, which holds the GL context; the window's
    // front buffer then holds the previous frame.
    void Draw() override {
        // Beside a flow the fiber also steps in the frame loop's passes between
        // screens, which draw nothing: its shots count its own frames, and
        // each is the last picture drawn up to that frame.
        std::vector<bool> due(m_o->shots.size());
        for (size_t i = 0; i < due.size(); ++i) {
            if (!m_byFrame) {
                due[i] = m_o->shots[i].first + 1 == m_drawn;
            } else if (!m_written[i] && m_o->shots[i].first < m_frame) {
                due[i] = m_written[i] = true;
            }
        }
        for (size_t i = 0; i < due.size(); ++i)
            if (due[i] && !WriteShot(m_o->shots[i].second))
                std::cerr << "screenrun: cannot write " << m_o->shots[i].second << "\n";
        ++m_drawn;
        s_ownManagerEntries.clear();
        if (!m_ended) m_page->Draw();
        m_dueEntries = due;
    }
    // The sprite entries of this frame, the page's and its screens', one line
    // each: image, then the first corner.
    void WriteEntriesDue() {
        for (size_t i = 0; i < m_dueEntries.size(); ++i)
            if (m_dueEntries[i] && !WriteEntries(m_o->shots[i].second + ".entries"))
                std::cerr << "screenrun: cannot write " << m_o->shots[i].second << ".entries\n";
        m_dueEntries.clear();
    }

private:
    const stOptions* m_o;
    std::vector<stKey>* m_keys;
    std::unique_ptr<clScreenPage> m_page;
    int m_drawn = 0;
    bool m_ended = false;
    bool m_byFrame;
    std::vector<bool> m_written;
    std::vector<bool> m_dueEntries;
    int m_frame = 0;
};

void WriteDueEntries() {
    if (s_entriesPage) s_entriesPage->WriteEntriesDue();
}

int Usage(int code) {
    std::cerr << "usage: screenrun PAGE [--frames N] [--shot F:FILE] [--keys SCRIPT] [--cost C] [--coins N] "
                 "[--free] [--stars S] [--pin P] [--course C] [--level L] [--km] [--goal F] [--place P] "
                 "[--preload LIST[,LIST]]\npages:";
    for (const auto& kv : Pages()) std::cerr << " " << kv.first;
    std::cerr << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    stOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "-h" || a == "--help") return Usage(0);
        if (a == "--free") {
            o.freePlay = true;
        } else if (a == "--frames" && (v = next())) {
            o.frames = std::atoi(v);
        } else if (a == "--shot" && (v = next())) {
            const std::string s = v;
            const size_t colon = s.find(':');
            if (colon == std::string::npos) return Usage(2);
            o.shots.emplace_back(std::atoi(s.substr(0, colon).c_str()), s.substr(colon + 1));
        } else if (a == "--keys" && (v = next())) {
            o.keys = v;
        } else if (a == "--cost" && (v = next())) {
            o.cost = std::atoi(v);
        } else if (a == "--coins" && (v = next())) {
            o.coins = std::atoi(v);
        } else if (a == "--stars" && (v = next())) {
            o.stars = std::atoi(v);
        } else if (a == "--pin" && (v = next())) {
            o.pin = std::atoll(v);
        } else if (a == "--course" && (v = next())) {
            o.course = std::atoi(v);
        } else if (a == "--level" && (v = next())) {
            o.level = std::atoi(v);
        } else if (a == "--preload" && (v = next())) {
            o.preload = v;
        } else if (a == "--goal" && (v = next())) {
            o.goal = std::atoi(v);
        } else if (a == "--place" && (v = next())) {
            o.place = std::atoi(v);
        } else if (a == "--km") {
            o.km = true;
        } else if (a[0] != '-' && o.page.empty()) {
            o.page = a;
        } else {
            std::cerr << "screenrun: bad argument " << a << "\n";
            return Usage(2);
        }
    }
    if (o.page.empty() || !Pages().count(o.page)) return Usage(2);
    std::vector<stKey> keys;
    if (!o.keys.empty()) {
        std::ifstream in(o.keys);
        if (!in) {
            std::cerr << "screenrun: cannot read " << o.keys << "\n";
            return 2;
        }
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            stKey k;
            if (ls >> k.frame >> k.key) keys.push_back(k);
        }
    }

    // As racegame's start.
    nsGhostManagerHooks::Install();
    nsGameObjectHooks::Install();
    nsGhostHooks::Install();
    nsCarFBOManagerHooks::Install();
    nsMenuObjectHooks::Install();
    s_menuObjectsDraw = nsGameHooks::pMenuObjectsDraw;
    nsGameHooks::pMenuObjectsDraw = &DrawEntriesThenMenuObjects;
    clSpriteManager::setDrawWatcher(&WatchOwnManagers);
    nsProgramEntry::CreateSaveDirectories(std::cout);
    ExchangeImageFileNames();
    clAtractGame::InstallHooks();
    nsGameHooks::pInitializeBreakObjects = &clBOManager::Initialize;
    nsGameHooks::pInitializeLines = &clLineManager::Initialize;
    if (nsSystemSetup::SetupStage(false, false) != nsSystemSetup::SETUP_OK) return 1;

    clApplication* app = new clApplication;
    if (clCoin* coin = clCoin::getInstance()) {
        coin->setFreePlay(o.freePlay);
        if (o.cost >= 0) coin->setCost(COIN_COST_GAME, o.cost);
        if (o.coins >= 0) coin->setServiceOnly(o.coins, 0);
    }
    const auto flow = PageFlows().find(o.page);
    if (flow == PageFlows().end()) {
        app->RunSequence<clSeqScreenRunThread>(&o, &keys);
    } else if (clSeqScreenRunThread* page = app->CreateFiber<clSeqScreenRunThread>(&o, &keys)) {
        app->RegisterDrawFiber(page);
        std::cout << "screenrun: the flow ended with " << flow->second() << "\n";
    }
    ReportMisses();
    // Screens a page started run fibers of their own: end and reap them in
    // frame passes, as the game flow's next sequence would.
    app->KillAll();
    for (int pass = 0; pass < 3; ++pass) app->Run();
    delete app;

    nsSystemSetup::TearDownStage();
    return 0;
}
