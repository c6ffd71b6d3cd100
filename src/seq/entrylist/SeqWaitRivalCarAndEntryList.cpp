/*
 * Plays the entry list screen as a fiber. The constructor reads the layout and cue frames from CSV
 * tables, builds the menu and lamps and blacks the picture; Run then goes through eight numbered
 * steps, from the stereoscopic scene start over the wait for the other cabinets to the closing
 * shutter. Its frame waits go through the class's own Yield, which updates menu and lamps before
 * the fiber gives up the frame. The destructor sets fader, application and monitor back, also
 * after an early end. The ghost log is separate work, done once at construction when the config
 * asks for it.
 */
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"

#include <cstdio>
#include <fstream>

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "seq/entrylist/EntryListCarDisp.h"
#include "seq/select/SelectCommon.h"
#include "seq/select/SelectTables.h"
#include "seq/util/menu/racer_list/RacerList.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Graphics.h"
#include "system/LampPack.h"

using namespace nsSeqWaitRivalCarAndEntryList;

namespace {

constexpr int kTitleFile = 97;
constexpr int kJoinList = 19;

// The cell of `line` under `header` within a section; false when either is missing.
bool SectionCell(const clCSVObject& csv, const char* begin, const char* end, const char* line,
                 const char* header, int* x, int* y) {
    if (!csv.isOpen()) return false;
    // getColumnNo finds a line and getRowNo a cell across it, so the first gives y and the second
    // x.
    const int first = csv.getColumnNo(begin, 0, 0, 0, 0);
    if (first < 0) return false;
    int last = csv.getColumnNo(end, 0, unsigned(first), 0, 0);
    if (last < 0) last = int(csv.getSheet().size());
    const unsigned n = unsigned(last - first);
    *y = csv.getColumnNo(line, 0, unsigned(first), 0, n);
    *x = csv.getRowNo(header, 0, unsigned(first), 0, n);
    // Either result may be negative here, so callers use x and y only after a true return.
    return *x >= 0 && *y >= 0;
}

const clCSVObject* Table(const char* path) {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    return csvs ? csvs->LoadObject(path) : nullptr;
}

stRacerListParam ReadListParam() {
    stRacerListParam p;
    const clCSVObject* csv = Table("data/csv/load_csv/seq_car_mat.csv");
    int x = 0, y = 0;
    if (csv && SectionCell(*csv, "<<car_mat_data>>", "<<end_car_mat_data>>", "Wait Rival Car and Entry List",
                           "AXIS_X", &x, &y)) {
        // The values are taken by their distance from the AXIS_X cell, and the cell at +2 is
        // passed over. Moving a column in the table therefore means changing these offsets. When
        // the section or line is missing, the zeros of stRacerListParam stay.
        nsSeqSelect::CellFloat(*csv, x, y, &p.tilt);
        nsSeqSelect::CellFloat(*csv, x + 1, y, &p.turn);
        nsSeqSelect::CellFloat(*csv, x + 3, y, &p.offsetX);
        nsSeqSelect::CellFloat(*csv, x + 4, y, &p.offsetY);
    }
    return p;
}

bool Shown(const clSpriteAnime& a) { return !nsSeqSelect::Ended(a); }

const char* PlayerTypeName(int kind) {
    static const char* const names[] = {"USER",    "PCBID_1", "PCBID_2", "PCBID_3",
                                        "PCBID_4", "TARGET",  "OTHER"};
    // Kinds count from 1 and the table from 0, so kind 1 gives USER and kind 7 gives OTHER.
    return kind >= 1 && kind <= 7 ? names[kind - 1] : "???";
}

const char* GhostTypeName(int type) {
    static const char* const names[] = {"---",           "VIP", "MATE",   "NEAR (PIN)",
                                        "NEAR (NO PIN)", "PIN", "NO PIN", "DEFAULT"};
    return type >= 0 && type <= 7 ? names[type] : "";
}

std::string LogPath(const std::string& date, const char* ext) {
    char path[255];
    // The number in the name is fixed at 0, so the date string alone tells two logs apart.
    std::snprintf(path, sizeof path, "save1/tmp/ghost-%s-No%lu.%s", date.c_str(), 0ul, ext);
    return path;
}

}  // namespace

clSeqWaitRivalCarAndEntryListThread::clSeqWaitRivalCarAndEntryListThread() {
    const float per = nsSeqSelect::FramePer();
    const stRacerListParam param = ReadListParam();
    clMatrix44f camera;
    // Elements 12 to 14 of the matrix hold the translation, so this is 100 units along z.
    camera[14] = 100.0f;
    if (const clGame* g = clGame::getInstance()) m_battleBits = g->m_battlePcbBits;
    if (const clCSVObject* csv = Table("data/csv/adjust_2d/menu_param.csv")) {
        // These are header names across the line "EntryList", in the same order as the targets in
        // out.
        const char* rows[3] = {"shutter_play_frame", "shutter_word_frame", "shutter_seq_exit_frame"};
        int* out[3] = {&m_cueFrame1, &m_cueFrame2, &m_endFrames};
        for (int i = 0; i < 3; ++i) {
            int x = 0, y = 0;
            if (SectionCell(*csv, "<<menu_param>>", "<<end_menu_param>>", "EntryList", rows[i], &x, &y))
                nsSeqSelect::CellInt(*csv, x, y, out[i]);
        }
        // Only the closing wait is counted in real frames and needs the frame factor: 40 at a
        // factor of 0.5 becomes 20. The two cue frames are compared with the shutter animation's
        // own frame number and stay as they are in the table.
        m_endFrames = clCSVObject::cellFloatToInt(float(m_endFrames) * per);
    }
    m_menu = std::make_unique<cl2DMenuForCarDisp>(camera, param);
    m_lamps = std::make_unique<clLampPack>();
    m_lamps->SetType(clLampPack::TYPE_GAME_MENU);
    const clConfig* config = clConfig::getInstance();
    if (config && config->USE_GHOST_LOG && clGhostManager::getInstance()) WriteGhostLog();
    // Holds the picture black until Run has started the monitor's scene and opens the fader again.
    if (clFader* f = nsSeqSelect::Fader()) f->setFade(0.0f, 0.0f, 0.0f, true);
}

clSeqWaitRivalCarAndEntryListThread::~clSeqWaitRivalCarAndEntryListThread() {
    // Leaves the fader open and drawing switched on for whatever comes next; Run turns m_draw off
    // in its last step, and an early end may come while the picture is still black.
    if (clFader* f = nsSeqSelect::Fader()) f->setFade(1.0f, 1.0f, 0.0f, true);
    if (clApplication* app = clApplication::getInstance()) app->m_draw = true;
    // Ended early by the frame loop: the stereoscopic scene start is closed all the same.
    if (m_step != 8)
        if (clMonitor3D* m = GetGraphicsMonitor3D()) m->SceneStartExit();
    m_lamps.reset();
    m_menu.reset();
}

void clSeqWaitRivalCarAndEntryListThread::Step(int step) {
    m_step = step;
    m_stepFrames = 0;
}

void clSeqWaitRivalCarAndEntryListThread::Yield() {
    // The update comes before the fiber gives up control, so the frame drawn next shows the new
    // state. The step's frame count is raised here too, so after the first wait of a step it reads
    // 1.
    m_menu->Update();
    m_lamps->Update();
    ++m_stepFrames;
    clFiber::Yield();
}

void clSeqWaitRivalCarAndEntryListThread::Run(void*) {
    clApplication* app = clApplication::getInstance();
    clNet* net = clNet::getInstance();
    // Both references point into m_menu, which has to outlive Run; the destructor is the one place
    // here that resets it.
    clRacerTitle& title = *m_menu->title;
    clRacerShutter& shutter = *m_menu->shutter;

    Step(1);
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor) {
        monitor->SceneStartWait();
        monitor->SceneStartLerp();
    }
    if (clFader* f = nsSeqSelect::Fader()) f->setFade(1.0f, 1.0f, 0.0f, true);
    nsSeqSelect::SetJoinState(kJoinList);

    Step(2);
    while (Shown(*title.anime)) Yield();

    Step(3);
    title.anime->setAnime(kTitleFile, 6, 30, 50, 1);
    nsSeqSelect::Oneshot(191);
    nsSeqSelect::SetJoinState(kJoinList);
    // Thirty seconds in frames: 1800 at a rate of 60, which is also assumed without an application
    // system.
    const int failFrames =
        30 * (clAppSystem::getInstance() ? clAppSystem::getInstance()->getFrameRate() : 60);
    // Negative means the group is not complete yet.
    int countdown = -1;
    for (int frames = 0;; ++frames) {
        // The state is announced again in each frame of the hold, so a cabinet that arrives late
        // still sees it.
        if (net) net->setJoinState(kJoinList);
        if (countdown < 0) {
            int members = 0, ready = 0;
            for (int k = 0; k < 4; ++k) {
                // Bit k stands for cabinet k: bits 0011 make cabinets 0 and 1 the members. With no
                // bits set, 0 equals 0 and the countdown starts in the first pass.
                if (!(m_battleBits & (1u << k))) continue;
                ++members;
                if (net && (net->isJoinState(k, 19) || net->isJoinState(k, 20) || net->isJoinState(k, 21)))
                    ++ready;
            }
            // Once started, the countdown no longer looks at the members, so one that moves on
            // cannot stop it. From 16 it gives 16 waits: one in this pass and 15 more before it
            // reaches 0.
            if (members == ready) countdown = HOLD_COUNTDOWN;
        } else if (--countdown <= 0) {
            break;
        }
        // Raising the error does not leave the loop; the screen goes on updating until the group
        // is complete or the fiber is ended from outside.
        if (frames > failFrames && app) app->m_link_force_error = true;
        Yield();
    }

    Step(4);
    // 1.8 / 0.016 is 112.5, so the list stands for 112 frames and the 113th subtraction drops
    // below 0. The step is not scaled by the frame factor.
    for (float t = 1.8f;;) {
        t -= 0.016f;
        if (t <= 0.0f) break;
        Yield();
    }

    Step(5);
    title.Decide();
    while (Shown(*title.anime)) Yield();

    Step(6);
    shutter.AppearFirst();
    nsAudio::SNDStreamFadeOut(3000);
    nsSeqSelect::Oneshot(193);
    bool cue1 = false, cue2 = false;
    while (Shown(*shutter.anime)) {
        const int frame = shutter.anime->getFrame();
        // Tested with "greater than" and a flag, so a cue still plays exactly once when the
        // animation skips over its frame. A cue frame beyond the end of the animation stays
        // silent.
        if (!cue1 && frame > m_cueFrame1) nsSeqSelect::Oneshot(27), cue1 = true;
        if (!cue2 && frame > m_cueFrame2) nsSeqSelect::Oneshot(24), cue2 = true;
        Yield();
    }

    Step(7);
    for (int i = 0; i < m_endFrames; ++i) Yield();

    // Nothing yields between here and SceneStartExit, so the destructor can take step 8 as a sign
    // that the scene start is already closed.
    Step(8);
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(false);
    if (app) {
        app->m_next_seq = 0;
        app->m_draw = false;
    }
    if (monitor) monitor->SceneStartExit();
}

// Fills ENTRANTS records, which the caller must provide. The counter next moves on for ghost
// entrants only: if entries 1 and 3 are ghosts, they take extracts 0 and 1. It also moves on when
// an extract is missing or free, so later ghosts keep their own slot.
void clSeqWaitRivalCarAndEntryListThread::GetGhostData(stGhostPrintData* records) {
    clGame* game = clGame::getInstance();
    clGhost* ghost = clGhost::getInstance();
    int next = 0;
    for (int e = 0; e < ENTRANTS; ++e) {
        stGhostPrintData& r = records[e];
        // Clears what the caller had in the record; entrants skipped below stay invalid.
        r = stGhostPrintData();
        if (!game) continue;
        stGamePlayer& p = game->m_player[e];
        const int kind = int(p.m_kind);
        if (kind < 1 || kind > 6) continue;
        if (kind == GAME_PLAYER_OWN) {
            if (game->CheckPinPlayerData()) {
                const stGhostPinPlayerData& pin = game->GetPinPlayerData();
                r.id = pin.GetId();
                r.date = pin.m_history.m_date.get();
                // Courses count from 1 and m_trail from 0, so course 3 reads m_trail[2]. A course
                // outside the range gives skill 0.
                const int course = int(game->m_course);
                r.skill = course >= 1 && course <= stGhostPinPlayerData::COURSE_NUM
                              ? int(pin.m_trail[course - 1].m_skill)
                              : 0;
                r.hasGhost = true;
            }
        } else if (kind == GAME_PLAYER_GHOST) {
            const stGhostExtract* x = ghost ? ghost->GetExtract(next) : nullptr;
            ++next;
            if (x && !x->IsFree()) {
                r.db = int(x->m_db);
                r.type = int(x->m_type);
                r.id = x->m_id;
                r.skill = x->m_skill;
                r.hasGhost = true;
            }
        }
        // An entrant without ghost data is still valid; the log then prints its kind and leaves
        // out the ghost lines.
        r.valid = true;
        r.player = &p;
    }
}

void clSeqWaitRivalCarAndEntryListThread::WriteGhostLog() {
    // Taken once, so the dump and the text list carry the same date in their names.
    const std::string date = clDateTime().toString();
    if (const clGhostManager* m = clGhostManager::getInstance()) m->dump(LogPath(date, "xml").c_str());
    clGame* game = clGame::getInstance();
    if (!clGhost::getInstance() || !game) return;
    std::ofstream out(LogPath(date, "txt"), std::ios::binary | std::ios::trunc);
    if (!out) return;
    // An own index outside the player range is logged as entry 0. The printed ID counts from 1.
    const int own = game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum ? game->m_pcbId : 0;
    out << "Date : " << date << "\n"
        << "Play Count : " << 0 << "\n"
        << "PCB ID : " << own + 1 << "\n"
        << "Mode : " << game->GetModeName(game->m_mode) << "\n"
        << "Course : " << game->GetCourseName(game->m_course) << "\n";
    stGhostPrintData records[ENTRANTS];
    GetGhostData(records);
    for (int e = 0; e < ENTRANTS; ++e) {
        const stGhostPrintData& r = records[e];
        if (!r.valid) continue;
        out << "[エントリー番号 : " << e << "]\n";
        if (r.player) out << "プレイヤー種類 :" << PlayerTypeName(int(r.player->m_kind)) << "\n";
        if (r.hasGhost) {
            char line[128];
            out << "分身種類 :" << GhostTypeName(r.type) << "\n";
            out << "ファイル名：" << r.id.getFileName() << "\n";
            std::snprintf(line, sizeof line, "生成日：%04d-%02d-%02d-%02d-%02d-%03d \n", r.date.getYear(),
                          r.date.getMonth(), r.date.getDay(), int(r.date.getHour()), int(r.date.getMinute()),
                          int(r.date.getSecond()));
            out << line;
            std::snprintf(line, sizeof line, "スキル値 : %d \n", r.skill);
            out << line;
        }
        out << "\n";
    }
}

void clSeqWaitRivalCarAndEntryListThread::Draw() { m_menu->Draw(); }

clFiber* CreateSeqWaitRivalCarAndEntryList() {
    clApplication* app = clApplication::getInstance();
    if (!app) return nullptr;
    // The constructor's work, the black picture included, is done here, before the fiber is first
    // resumed.
    clFiber* fiber = app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
    if (fiber) fiber->Suspend();
    return fiber;
}

int SeqWaitRivalCarAndEntryList() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqWaitRivalCarAndEntryListThread>() : 0;
}
