/*
 * Plays the course intro and then the start sequence, as two animations driven by one Update.
 * SetAnime raises the playing flag and starts the intro; when the intro reaches its end, Update
 * drops the flag and starts the second animation. The two intro sounds are timed against the
 * intro's frame and sound only while the flag is up.
 */
#include "race_console/RaceReady.h"

#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleSound.h"

using nsRaceConsole::stReplace;

namespace {

const int kStartFile = 36;
// Intro animation by course 1..4: Chicago, London, San Francisco, New York.
const int stg_id[4] = {39, 40, 38, 37};

const stReplace START_REPLACE_TABLE[] = {
    {1145, 354}, {579, 353}, {240, 352}, {1295, 344}, {1593, 345}, {1594, 346}, {915, 357},
    {421, 356},  {165, 355}, {578, 349}, {198, 347},  {199, 350},  {301, 348},  {302, 351},
};

const stReplace STAGE_REPLACE_TABLE[] = {
    {1288, 358}, {1290, 359}, {1132, 365}, {1129, 361}, {1131, 363}, {1128, 360}, {1130, 362}, {1133, 364},
    {913, 366},  {1393, 367}, {1134, 369}, {1136, 368}, {1035, 370}, {1036, 371}, {1038, 372}, {1037, 373},
    {1034, 374}, {834, 375},  {1296, 376}, {1292, 378}, {1294, 377}, {1138, 379}, {1140, 383}, {1137, 381},
    {1143, 385}, {1144, 386}, {1141, 380}, {1142, 384}, {1139, 382}, {914, 387},  {1394, 388}, {1804, 390},
    {1806, 389}, {1772, 394}, {1776, 398}, {1769, 391}, {1773, 395}, {1771, 393}, {1775, 397}, {1770, 392},
    {1774, 396}, {1595, 399}, {1832, 400},
};

}  // namespace

clRaceReady::clRaceReady() {
    startAnime = nsRaceConsole::NewAnime(kStartFile, 2, 0, 1);
    nsRaceConsole::ApplyUV(*startAnime, START_REPLACE_TABLE);
    startAnime->loadSprite();
    // CourseId must be 1 to 4 here, as it indexes the four-entry table directly.
    introAnime = nsRaceConsole::NewAnime(stg_id[nsRaceConsole::CourseId() - 1], 2, 0, 1);
    nsRaceConsole::ApplyUV(*introAnime, STAGE_REPLACE_TABLE);
    introAnime->loadSprite();
    int frames[2];
    // Both values go through a local array, so if either read fails the two frames stay 0 and
    // neither sound plays.
    if (nsRaceConsole::ReadParamInt("RaceReady", "se_course", &frames[0]) &&
        nsRaceConsole::ReadParamInt("RaceReady", "se_course", &frames[1], 1)) {
        seFrames[0] = frames[0];
        seFrames[1] = frames[1];
    }
}

clRaceReady::~clRaceReady() {
    introAnime->freeSprite();
    startAnime->freeSprite();
}

void clRaceReady::SetAnime() {
    playing = true;
    introAnime->setAnime(4, 0, 0, 1);
}

void clRaceReady::Update() {
    // sePlayedFrame makes each sound play once. With frames 30 and 90, frame 30 passes 30 > 0 and
    // stores 30, later frames fail 30 > 30, and frame 90 passes 90 > 30. The second frame must
    // therefore be larger than the first to be heard.
    if (playing && introAnime->getFrame() >= seFrames[0] && seFrames[0] > sePlayedFrame) {
        sePlayedFrame = seFrames[0];
        nsRaceConsoleSound::OneshotPlay(34);
    }
    if (playing && introAnime->getFrame() >= seFrames[1] && seFrames[1] > sePlayedFrame) {
        sePlayedFrame = seFrames[1];
        nsRaceConsoleSound::OneshotPlay(39);
    }
    if (playing && introAnime->isBound()) {
        playing = false;
        startAnime->setAnime(5, 0, 0, 1);
    }
    startAnime->update();
    introAnime->update();
}

void clRaceReady::Draw() {
    startAnime->draw(false);
    introAnime->draw(false);
}
