/*
 * Shows the operator's counters on three pages, exports them from page 1 and moves between the
 * pages. A page's constructor copies its counters out of the store, so those stay as they were on
 * entry, while times, play count and database sizes are read again in each Draw. Run ends by
 * setting one of two flags in the store; SeqBookKeepingRun reads and clears them to pick the next
 * page or to leave. The export works on a thread of its own, and until that thread is joined Run
 * ignores ENTER and leaves the power-on counting alone.
 */
#include "testmode_screen/SeqTestModeBookKeeping.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "common/ScreenSize.h"
#include "game/ghost/GhostManager.h"
#include "system/PlatformSetting.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeExport.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {

// The pass that collects a result already counts as 1 and the 51st clears the message, so it stays
// up for 50 passes of the loop.
constexpr int kExportFrames = 50;
int l_csv_draw_count = 0;

const stMenuEntry* Table(int page) { return page == 1 ? BKMenu : page == 2 ? BKMenu2 : BKMenu3; }

int PlayCount() {
    const clTestMode* s = clTestMode::getInstance();
    return s ? s->m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] : 0;
}

// A ratio's divisor: the live play count, 1 when there is none.
float Divisor() {
    const int d = PlayCount();
    return d > 0 ? static_cast<float>(d) : 1.0f;
}

void Value(const stMenuEntry& row, float dx, const char* format, int v) {
    DrawFontNum(COLOR_WHITE, clPoint2f(row.x + dx, row.y), 3, format, v);
}

// What the export reads above the store: the game clock, the platform's
// serial number and stick, the player database.
clTestMode::stExportSource ExportSource() {
    clTestMode::stExportSource src;
    if (const clApplication* app = clApplication::getInstance()) {
        const clDateTime now = app->GetDate();
        src.year = now.getYear();
        src.month = now.getMonth();
        src.day = now.getDay();
        src.timeOfDay = now.getTotalSecond();
    }
    src.serial = nsPlatformSetting::Get().serial_number;
    src.device = nsPlatformSetting::Get().usb_device;
    src.uid = static_cast<unsigned>(::getuid());
    if (const clGhostManager* ghosts = clGhostManager::getInstance()) {
        src.pinPlayers = static_cast<int>(ghosts->getPinPlayerSize());
        for (int c = 0; c < 4; ++c) src.nonPinPlayers[c] = static_cast<int>(ghosts->getNonPinPlayerSize(c));
        // The lambda holds the bare pointer, so the ghost manager must outlive the source and its
        // copies.
        src.dump = [ghosts](const std::string& path) { return ghosts->dump(path.c_str()); };
    }
    return src;
}

}  // namespace

void (*nsTestMode::pExportSourceHook)(clTestMode::stExportSource& source) = nullptr;

// Starts again from the base in m_bookKeeping7 on each call, so repeated visits to page 1 do not
// add the same players twice. With no store, no manager or no PINs it returns early and m_carCount
// keeps what it had.
void nsTestMode::RecountCarCount() {
    clTestMode* s = clTestMode::getInstance();
    const clGhostManager* ghosts = clGhostManager::getInstance();
    if (!s || !ghosts) return;
    const std::vector<tdPinCode> pins = ghosts->getPinCodeList();
    if (pins.empty()) return;
    int histogram[8] = {};
    stGhostPinPlayerData player;
    player.Init();
    for (const tdPinCode& pin : pins) {
        if (!ghosts->searchByPin(pin, player)) continue;
        int cars = 0;
        for (const stGhostCustom& c : player.m_custom)
            if (c.m_count >= 1u) ++cars;
        // A player with three cars adds one to histogram[2], which goes to slot 4 below. Players
        // with no car, or more than eight, fall into no class.
        if (cars >= 1 && cars <= 8) ++histogram[cars - 1];
    }
    for (int k = 0; k < 8; ++k) {
        s->m_carCount[2 * k] = s->m_bookKeeping7[2 * k];
        clTestMode::AddCount(s->m_carCount[2 * k], histogram[k]);
    }
    s->m_carCount[1] = s->m_bookKeeping7[1];
    clTestMode::AddCount(s->m_carCount[1], static_cast<int64_t>(ghosts->getPinPlayerSize()));
}

// The cap touches the hours alone, while minutes and seconds run on: 3725 gives "0001:02:05", and
// 36000000, which is 10000 hours, gives "9999:00:00".
std::string nsTestMode::BookKeepingTime(int64_t seconds) {
    int64_t hours = seconds / 3600;
    if (hours >= 9999) hours = 9999;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d:%02d:%02d", static_cast<int>(hours),
                  static_cast<int>((seconds % 3600) / 60), static_cast<int>(seconds % 60));
    return buffer;
}

struct clSeqTestModeBookKeepingPage::stPimpl {
    int page = 1, rows = 15, nextRow = 13, exitRow = 14;
    int cursor = 14;
    stBlink blink;
    // One colour per menu row, sized for page 3 with its 19 rows; a longer page needs a larger
    // array.
    int colour[19] = {};
    // Page copies, capped for display on pages 1 and 2.
    int copy[12] = {};
    bool exportShown = false;
    int exportResult = 0;
    // The export's file work runs on a thread of its own, so the page keeps
    // drawing through it (tens of seconds with a full database).
    std::thread exporter;
    // The worker writes exportOutcome first and sets this last, so once the page sees true the
    // outcome is complete and can be read without a lock.
    std::atomic<bool> exportDone{false};
    int exportOutcome = 0;
    // A thread stays joinable after its function has returned, so a finished export still counts
    // as running until EndExport joins it.
    bool Exporting() const { return exporter.joinable(); }
    void EndExport() {
        if (!Exporting()) return;
        exporter.join();
        exportDone = false;
    }
    stRepeat repeat;
    stPowerCount power;
};

clSeqTestModeBookKeepingPage::clSeqTestModeBookKeepingPage(int page, int rows, int nextRow)
    : m_p(new stPimpl), m_state(&clSeqTestModeBookKeepingPage::selectMain) {
    stPimpl& p = *m_p;
    p.page = page;
    p.rows = rows;
    p.nextRow = nextRow;
    p.exitRow = p.cursor = nextRow + 1;
    for (int& c : p.colour) c = COLOR_WHITE;
    if (page == 1) RecountCarCount();
    const clTestMode* s = clTestMode::getInstance();
    if (!s) return;
    if (page == 1) {
        // The order is fixed by DrawPage1: entries 0 and 1 go to rows 3 and 4, entries 2 and 3 to
        // rows 6 and 7, and entries 4 to 7 to the mode rows 9 to 12.
        const int values[8] = {s->m_bookKeeping2[clTestMode::BK2_PLAY_COUNT],
                               s->m_bookKeeping1[clTestMode::BK1_CONTINUE_COUNT],
                               s->m_bookKeeping1[clTestMode::BK1_TOTAL_COIN],
                               s->m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE],
                               s->m_bookKeeping2[clTestMode::BK2_SINGLE],
                               s->m_bookKeeping2[clTestMode::BK2_VS2],
                               s->m_bookKeeping2[clTestMode::BK2_VS3],
                               s->m_bookKeeping2[clTestMode::BK2_VS4]};
        std::copy(values, values + 8, p.copy);
    } else if (page == 2) {
        p.copy[0] = s->m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT];
        p.copy[1] = s->m_bookKeeping2[clTestMode::BK2_PIN_ID_COUNT];
        p.copy[2] = s->m_bookKeeping4[clTestMode::BK4_PIN_USE_PICTURE];
        p.copy[3] = s->m_bookKeeping4[clTestMode::BK4_PIN_NONUSE_PICTURE];
    } else {
        for (int car = 0; car < 8; ++car) p.copy[car] = s->m_bookKeeping3[2 * car];
        // The store counts New York, Chicago, San Francisco, London; the
        // page lists London first.
        const int course[4] = {19, 16, 17, 18};
        for (int i = 0; i < 4; ++i) p.copy[8 + i] = s->m_bookKeeping3[course[i]];
    }
}

// The worker writes through a reference into *m_p, so it must have ended before m_p is freed;
// destroying a std::thread that is still joinable would also end the program.
clSeqTestModeBookKeepingPage::~clSeqTestModeBookKeepingPage() { m_p->EndExport(); }

void clSeqTestModeBookKeepingPage::selectMain() {
    stPimpl& p = *m_p;
    // Only NEXT PAGE and EXIT take the cursor: every move toggles.
    int index = p.cursor - p.nextRow;
    const int old = p.cursor;
    if (MoveCursor(&index, 2, p.repeat.step(20))) {
        p.cursor = p.nextRow + index;
        p.colour[old] = COLOR_WHITE;
        p.blink.count = 0;
    }
}

// Each pass collects a finished export, handles ENTER, moves the cursor, refreshes colours and
// copies, and then yields. ENTER is tested before the move, so it acts on the row that was
// highlighted in the pass before.
void clSeqTestModeBookKeepingPage::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    clTestMode* store = clTestMode::getInstance();
    for (;;) {
        // While the export reads the store, the page leaves its counters as they are.
        const bool exporting = p.Exporting();
        if (exporting && p.exportDone) {
            p.EndExport();
            p.exportResult = p.exportOutcome;
            p.exportShown = true;
            l_csv_draw_count = 0;
        }
        if (p.page == 1 && store && !exporting) store->SetPowerOnTimes();
        if (!exporting && p.cursor == p.nextRow && Pressed(BUTTON_ENTER)) {
            if (store) store->m_bookKeepingNextPage = 1;
            break;
        }
        if (!exporting && p.cursor == p.exitRow) {
            // Holding both buttons turns ENTER on EXIT into the export. While they are held the
            // branch that leaves is out of reach, so the combination cannot also close the page.
            if (p.page == 1 && Held(BUTTON_NITRO) && Held(BUTTON_SERVICE)) {
                if (Pressed(BUTTON_ENTER)) {
                    // The export removes its own staging files; nothing is
                    // deleted on the stick or in the save folders afterwards.
                    p.exportShown = false;
                    p.exportResult = 0;
                    clTestMode::stExportSource source = ExportSource();
                    if (pExportSourceHook) pExportSourceHook(source);
                    // Cleared before the thread starts, because a quick worker could set it at
                    // once and a later clear would lose that signal.
                    p.exportDone = false;
                    // source is copied, since this block ends while the export may still run; p
                    // can be held by reference because the destructor joins the thread before
                    // freeing it.
                    p.exporter = std::thread([&p, store, source] {
                        p.exportOutcome = store ? store->OutCsvFile(source) : 2;
                        p.exportDone = true;
                    });
                }
            } else if (Pressed(BUTTON_ENTER)) {
                if (store) store->m_bookKeepingLeave = 1;
                break;
            }
        }
        if (p.page == 1 && p.exportShown && ++l_csv_draw_count > kExportFrames) {
            p.exportShown = false;
            l_csv_draw_count = 0;
        }
        (this->*m_state)();
        p.blink.advance();
        for (int i = 0; i < p.rows; ++i) p.colour[i] = COLOR_WHITE;
        p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        // The cap touches the page's copies and not the store, and keeps the drawn counts to six
        // digits. Page 3 is left out; it draws shares and no raw counts.
        if (p.page != 3)
            for (int& v : p.copy) v = std::min(v, BOOKKEEPING_CAP);
        if (!p.Exporting()) p.power.tick();
        Yield();
    }
    EndScreen();
}

void clSeqTestModeBookKeepingPage::Draw() {
    const stPimpl& p = *m_p;
    const float cx = static_cast<float>(SCREEN_W / 2);
    char title[32];
    std::snprintf(title, sizeof title, "BOOKKEEPING (%d/3)", p.page);
    DrawTitle(title);
    DrawHelp();
    if (const clApplication* app = clApplication::getInstance()) {
        const clDateTime now = app->GetDate();
        char date[512];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d\t%s %02d:%02d:%02d", now.getYear(), now.getMonth(),
                      now.getDay(), now.getWdayStr(), static_cast<int>(now.getHour()),
                      static_cast<int>(now.getMinute()), static_cast<int>(now.getSecond()));
        DrawFontNum(COLOR_WHITE, clPoint2f(cx - 250, 690), 3, "%s", date);
    }
    DrawFontNum(COLOR_WHITE, clPoint2f(cx - 400, 690), 3, "%s", "DATE");
    DrawFontNum(COLOR_WHITE, clPoint2f(cx - 400, 720), 3, "%s", "S/N");
    DrawFontNum(COLOR_WHITE, clPoint2f(cx - 250, 720), 3, "%s", nsPlatformSetting::Get().serial_number.c_str());
    const stMenuEntry* table = Table(p.page);
    for (int i = 0; i < p.rows; ++i)
        DrawFont(clPoint2f(table[i].x, table[i].y), table[i].text, p.colour[i], table[i].anchor, 5);
    if (p.page == 1) DrawPage1();
    if (p.page == 2) DrawPage2();
    if (p.page == 3) DrawPage3();
}

void clSeqTestModeBookKeepingPage::DrawPage1() const {
    const stPimpl& p = *m_p;
    const clTestMode* s = clTestMode::getInstance();
    const uint64_t on = s ? s->m_powerOnSeconds : 0;
    const int32_t play = s ? static_cast<int32_t>(s->m_totalPlaySeconds) : 0;
    const stMenuEntry* t = BKMenu;
    DrawFontNum(COLOR_WHITE, clPoint2f(t[0].x + 400, t[0].y), 3, "%s",
                BookKeepingTime(static_cast<int64_t>(on)).c_str());
    DrawFontNum(COLOR_WHITE, clPoint2f(t[1].x + 400, t[1].y), 3, "%s", BookKeepingTime(play).c_str());
    const float ratio = (play <= 0 || on == 0) ? 0.0f : static_cast<float>(play) * 100.0f / static_cast<float>(on);
    DrawFontNum(COLOR_WHITE, clPoint2f(t[2].x + 400, t[2].y), 3, "%.1f%%", static_cast<double>(ratio));
    for (int i = 0; i < 2; ++i) Value(t[3 + i], 400, "%d", p.copy[i]);
    const int plays = PlayCount();
    // The fraction is cut: 1000 s over 3 plays gives 333 s, drawn as 00:05:33.
    const int average = plays > 0 ? static_cast<int>(static_cast<float>(play) / static_cast<float>(plays)) : 0;
    char ave[32];
    std::snprintf(ave, sizeof ave, "%02d:%02d:%02d", average / 3600, (average % 3600) / 60, average % 60);
    DrawFontNum(COLOR_WHITE, clPoint2f(t[5].x + 400, t[5].y), 3, "%s", ave);
    Value(t[6], 400, "%d", p.copy[2]);
    Value(t[7], 400, "%d", p.copy[3]);
    const float d = Divisor();
    for (int i = 0; i < 4; ++i) {
        const int count = p.copy[4 + i];
        Value(t[9 + i], 200, "%d", count);
        // Each share is cut to a whole number, so the four can add up to less than 100: one play
        // in three shows 33%.
        Value(t[9 + i], 300, "%d%%", static_cast<int>(static_cast<float>(count) * 100.0f * (1.0f / d)));
    }
    if (p.exportShown && (p.exportResult == 1 || p.exportResult == 2))
        DrawFont(clPoint2f(t[14].x + 400, t[14].y), p.exportResult == 1 ? "Complete!" : "It Failed.", COLOR_WHITE,
                 3, 5);
}

void clSeqTestModeBookKeepingPage::DrawPage2() const {
    const stPimpl& p = *m_p;
    const stMenuEntry* t = BKMenu2;
    const float d = Divisor();
    const int q = p.copy[0];
    Value(t[0], 300, "%d", q);
    Value(t[1], 300, "%d%%", static_cast<int>((100.0f / d) * static_cast<float>(q)));
    Value(t[2], 300, "%d", p.copy[1]);
    const clGhostManager* ghosts = clGhostManager::getInstance();
    Value(t[3], 300, "%d/1000", ghosts ? static_cast<int>(ghosts->getPinPlayerSize()) : 0);
    // course is the index the ghost manager takes, which differs from the store's order on page 3:
    // LD is 1, CH 0, NY 3 and SF 2.
    static const struct {
        float dx;
        const char* format;
        int course;
    } kCourses[4] = {{300, "LD    %d/200", 1}, {500, "CH    %d/200", 0}, {700, "NY    %d/200", 3}, {900, "SF    %d/200", 2}};
    for (const auto& c : kCourses)
        Value(t[4], c.dx, c.format, ghosts ? static_cast<int>(ghosts->getNonPinPlayerSize(c.course)) : 0);
    const int u = p.copy[2], v = p.copy[3];
    Value(t[6], 300, "%d", u);
    Value(t[6], 400, "%d%%", (u * 100) / (q > 0 ? q : 1));
    Value(t[7], 300, "%d", v);
    // Plays without a PIN. The play count is live and q is a capped copy, so the difference can
    // reach zero or below; the next line then divides by 1.
    const int rest = PlayCount() - q;
    Value(t[7], 400, "%d%%", static_cast<int>((100.0f / static_cast<float>(rest > 0 ? rest : 1)) * static_cast<float>(v)));
}

void clSeqTestModeBookKeepingPage::DrawPage3() const {
    const stPimpl& p = *m_p;
    const int plays = PlayCount();
    const float d = plays == 0 ? 1.0f : static_cast<float>(plays);
    // Row 0 and rows 9 to 12 get no number. A car with 25 of 200 plays shows 12%, the half being
    // cut.
    const int carRows[8] = {1, 2, 3, 4, 5, 6, 7, 8}, courseRows[4] = {13, 14, 15, 16};
    for (int i = 0; i < 8; ++i)
        Value(BKMenu3[carRows[i]], 300, "%d%%",
              static_cast<int>(static_cast<float>(p.copy[i]) * (100.0f * (1.0f / d))));
    for (int i = 0; i < 4; ++i)
        Value(BKMenu3[courseRows[i]], 300, "%d%%",
              static_cast<int>((static_cast<float>(p.copy[8 + i]) * 100.0f) * (1.0f / d)));
}

int SeqTestModeBookKeeping1() {
    return RunScreen<clSeqTestModeBookKeeping1Thread>("clSeqTestModeBookKeeping1Thread");
}
int SeqTestModeBookKeeping2() {
    return RunScreen<clSeqTestModeBookKeeping2Thread>("clSeqTestModeBookKeeping2Thread");
}
int SeqTestModeBookKeeping3() {
    return RunScreen<clSeqTestModeBookKeeping3Thread>("clSeqTestModeBookKeeping3Thread");
}

// Runs one page per pass. A page leaves its choice in the store's flags, and the next pass reads
// them before it starts a screen; each flag is cleared as it is read, so it acts once.
int SeqBookKeepingRun() {
    clTestMode* store = clTestMode::getInstance();
    int page = 1;
    for (;;) {
        if (store && store->m_bookKeepingNextPage) {
            store->m_bookKeepingNextPage = 0;
            ++page;
        }
        if (store && store->m_bookKeepingLeave) {
            store->m_bookKeepingLeave = 0;
            return 0;
        }
        int result = 0;
        if (page == 1) result = SeqTestModeBookKeeping1();
        if (page == 2) result = SeqTestModeBookKeeping2();
        if (page == 3) result = SeqTestModeBookKeeping3();
        // NEXT PAGE on page 3 makes page 4, which matches no screen: result stays 0, page goes
        // back to 1 and the next pass shows it.
        if (page > 3) page = 1;
        if (result != 0) return result;
        // Without the store no flag can tell NEXT PAGE from EXIT, so one page is shown and the
        // cycle ends.
        if (!store) return 0;
    }
}
