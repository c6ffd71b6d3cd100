// The game's enumerations. Each has a name table in clGame (index = value).
// Each is fixed to int: values from files, linked cabinets and the engine's
// entry indexes (-1 for this cabinet) reach the getters, which check their
// range, and any int must be a valid value of the type for that check.
#pragma once

enum enGameMode : int {
    GAME_MODE_NONE = 0,
    GAME_MODE_SINGLE,
    GAME_MODE_BATTLE,
    GAME_MODE_TIME_ATTACK,
    GAME_MODE_DEBUG
};

enum enGameCourseId : int {
    GAME_COURSE_NONE = 0,
    GAME_COURSE_CHICAGO,
    GAME_COURSE_LONDON,
    GAME_COURSE_SAN_FRANCISCO,
    GAME_COURSE_NEW_YORK
};

enum enGameCarId : int { GAME_CAR_NONE = 0, GAME_CAR_MAX = 8 };

enum enGameTransmission : int { GAME_TRANSMISSION_NONE = 0, GAME_TRANSMISSION_AT, GAME_TRANSMISSION_MT };

enum enGameTime : int { GAME_TIME_DAYTIME = 0, GAME_TIME_NIGHT };

enum enGameType : int { GAME_TYPE_GDI = 0, GAME_TYPE_LOCA_TEST, GAME_TYPE_MASTER };

// 35 screens 0..34; only 0..15 have names.
enum enGameScene : int { GAME_SCENE_NONE = 0, GAME_SCENE_CLEARED = 33, GAME_SCENE_MAX = 34 };

// Kind of a player entry; 2 + link index marks a linked human in a battle.
enum enGamePlayer : int { GAME_PLAYER_NONE = 0, GAME_PLAYER_OWN = 1, GAME_PLAYER_GHOST = 6, GAME_PLAYER_MAX = 7 };
