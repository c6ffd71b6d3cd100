// data/csv/adjust_2d/menu_param.csv: per-screen adjustments, one line per
// user under a header line naming the columns. The race-ready camera pulls
// back about 27 m at the start of the count and glides in over 2.5 s; the
// photo shot counts down from 3. The race HUD's start voices, effects and
// sign beeps fall inside the segments of its sample animations; the section
// starts a few lines into the file.
#include "mkdata/Mkdata.h"

namespace {

bool WriteMenuParam(const std::string& root, std::string& error) {
    const std::string text =
        "// menu and HUD adjustments\n"
        "\n"
        "<<menu_param>>\n"
        "name,distance,remain_time,scale_magni,sllow_change\n"
        "RaceReadyCamera,200.0,2.5,0.4,0.6\n"
        "name,start_count\n"
        "PixcamShot,3\n"
        "name,voice_ready_frame,voice_set_frame,voice_go_frame\n"
        "RaceReadyVoice,20,140,240\n"
        "name,spurt_feet,nitro_caution_chicago,nitro_caution_london,nitro_caution_sanfrancisco,"
        "nitro_caution_newyork\n"
        "race_console,2000,3000,2500,3000,2500\n"
        "name,se_course,se_course_2\n"
        "RaceReady,10,60\n"
        "name,sign_blue_frame,sign_yellow_frame,sign_red_frame,sign_exclamation_frame\n"
        "Sign2D,10,110,210,310\n"
        "name,shutter_play_frame,shutter_word_frame,shutter_seq_exit_frame\n"
        "EntryList,20,60,30\n"
        "<<end_menu_param>>\n";
    return nsMkdata::WriteDataFile(root, "data/csv/adjust_2d/menu_param.csv", text, error);
}

}  // namespace

MKDATA_WRITER("csv/menu_param", WriteMenuParam);
