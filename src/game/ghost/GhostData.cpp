/*
 * Builds the file names under which player records, runs and photos are stored, and those of the
 * built-in runs. The id overloads branch on the id's type and return an empty string for a type
 * that has no such file, so a caller can get an empty name back. Course parts of a name come from
 * CourseName.
 */
#include "game/ghost/GhostData.h"

#include <cstdio>

#include "game/Game.h"

namespace nsGhostData {

// Short codes for the file part of a built-in run's name; the directory part uses CourseName
// instead. Index 0 stands for no course.
const char* const course_name_for_default_trail[5] = {"NONE", "ch", "ln", "sf", "ny"};

const char* CourseName(int course) {
    const clGame* game = clGame::getInstance();
    // Only values of the enumeration are handed on: the current course stands for the rest.
    if (course < 0 || course > 4) course = game ? int(game->m_course) : 0;
    if (game) return game->GetCourseName(enGameCourseId(course));
    return (course >= 0 && course <= 4) ? nsGameNameTable::kCourseNames[course]
                                        : nsGameNameTable::kCourseNames[0];
}

// A PPL name carries no course, since one such record holds the runs of all four; NPL and LST
// names differ per course.
std::string GetGhostFileName(const clGhostId& id, int course) {
    switch (id.m_type) {
        case clGhostId::PPL:
            return "ghost/player/pinplayer/" + id.getFileName() + ".gst";
        case clGhostId::NPL:
            return "ghost/player/nonpinplayer/" + id.getFileName() + "_" + CourseName(course) + ".gst";
        case clGhostId::LST:
            return "ghost/player/last/" + id.getFileName() + "_" + CourseName(course) + ".gst";
        default:
            return std::string();
    }
}

std::string GetTrailFileName(const clGhostId& id, int course) {
    if (id.m_type != clGhostId::PPL && id.m_type != clGhostId::NPL) return std::string();
    return "ghost/trail/" + id.getFileName() + "_" + CourseName(course) + ".bin";
}

std::string GetPhotoFileName(const clGhostId& id, int course) {
    switch (id.m_type) {
        case clGhostId::PPL:
            return "ghost/camera/" + id.getFileName() + "_Camera.bin";
        case clGhostId::NPL:
            return "ghost/camera/" + id.getFileName() + "_" + CourseName(course) + "_Camera.bin";
        default:
            return std::string();
    }
}

// Number 3, course 1, level 5 ends in "/ch03_Lv5.bin". The cuts keep at most three digits of the
// number and one of the level.
std::string GetTrailFileName(int number, int course, int level) {
    if (course < 0 || course > 4) return std::string();
    char num[16], lv[16];
    std::snprintf(num, sizeof num, "%02d", number);
    std::snprintf(lv, sizeof lv, "%d", level);
    return std::string("data/ghost/default_trail/") + CourseName(course) + "/" +
           course_name_for_default_trail[course] + std::string(num).substr(0, 3) + "_Lv" +
           std::string(lv).substr(0, 1) + ".bin";
}

}  // namespace nsGhostData
