// The merge screen of the boot's merge pass: the title, each cabinet's state
// (or, while records are sent, its counts against the plan), the warning not
// to enter the test mode or switch off, and the time left.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/ScreenSize.h"
#include "common/SpriteFont.h"
#include "network/Net.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/Graphics.h"

namespace {
const float kWhite[4] = {1, 1, 1, 1};
const float kRed[4] = {1, 0.3f, 0.3f, 1};

// Builds a sprite font for this one string and draws nothing when the graphics object or its
// sprite manager is absent. colour must point to four floats.
void Text(float x, float y, int datum, const float* colour, const std::string& s) {
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    if (!manager) return;
    clSpriteFont f(manager);
    f.setFontType(6);
    f.setDatrums(static_cast<DATRUMS_ID>(datum));
    f.setModulateColor(colour[0], colour[1], colour[2], colour[3]);
    f.setPosition(x, y);
    f.setString(s, false);
    f.draw();
}
}  // namespace

void clSeqGhostMergeThread::DrawStateTitle() { Text(480, 192, 0, kWhite, "MERGE"); }

// Outside the transfer step each of the four rows shows a state word. During the transfer a row
// shows counts for a party member and stays empty for the others.
void clSeqGhostMergeThread::DrawState() {
    static const char* const status[4] = {" ", "CHECKING...", "MERGE OK", "MERGE NG"};
    clNet* net = clNet::getInstance();
    for (int i = 0; i < 4; ++i) {
        const float y = 224.0f + 32.0f * i;
        if (m_step != STEP_TRANSFER) {
            // A state outside 0..3 falls back to the blank word, which keeps the index within the
            // table.
            const int s = m_screen[i] >= 0 && m_screen[i] <= 3 ? m_screen[i] : 0;
            Text(480, y, 0, kWhite, status[s]);
        } else if (m_party[i] && net) {
            const int32_t* c = net->GetMergeDispTargetCounts(i);
            char line[96];
            // Three counts and the plan's total with a PIN, then three counts and the total
            // without. PublishLinkCounts passes sent, received and stored counts in the same
            // grouping.
            std::snprintf(line, sizeof line, "%04d.%04d/%04d.%04d %03d.%03d/%03d.%03d", c[0], c[1], c[2],
                          m_pinInPlan, c[3], c[4], c[5], m_nonPinInPlan);
            Text(480, y, 0, kWhite, line);
        }
    }
}

void clSeqGhostMergeThread::DrawMessage() {
    if (m_message == 2)
        Text(static_cast<float>(SCREEN_W / 2), 384, 4, kRed,
             "データ照合中はテストモードには入れません。\n電源を切らないでください。");
    else
        Text(static_cast<float>(SCREEN_W / 2), 384, 4, kRed, " ");
}

void clSeqGhostMergeThread::DrawTime() {
    const float t = std::max(0.0f, m_dispTimer);
    char timer[32];
    // The timer is divided by 60 for display: 90 units show as 001.50 and 18000 as 300.00.
    std::snprintf(timer, sizeof timer, "%03d.%02d", static_cast<int>(t / 60),
                  static_cast<int>(t * 100 / 60) % 100);
    Text(1120, 656, 0, kWhite, timer);
}

// The steps' own screens show nothing beyond the common rows.
void clSeqGhostMergeThread::DrawDecideParty() {}
void clSeqGhostMergeThread::DrawSyncTargetList() {}
void clSeqGhostMergeThread::DrawMergeTarget() {}

void clSeqGhostMergeThread::Draw() {
    // A boot pass that has started and not yet ended is drawn; an attract pass runs without this
    // screen.
    if (m_mode != MODE_BOOT || !m_start || m_done) return;
    const clGraphics* g = clGraphics::getInstance();
    if (!g || !g->getSpriteManager()) return;
    DrawStateTitle();
    DrawState();
    DrawMessage();
    DrawTime();
}
