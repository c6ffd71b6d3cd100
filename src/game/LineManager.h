// The course line: a closed chain of points along a course with a small
// attribute per point (tunnel, bright building). It tracks up to eleven race
// entries along the line: each frame the point nearest to each entry, its
// laps and the leading entry. The race scene constructs it for its course.
//
// Line files are read once at start-up (`Initialize`) and parsed from memory;
// a file too short for its point count gives an empty line, as a missing one.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Singleton.h"
#include "common/Vector.h"
#include "game/GameEnum.h"

class clCSVObject;

class clLineManager : public teSingleton<clLineManager> {
public:
    enum emAttribute { emAttributeTunnel = 1, emAttributeBrightBuilding = 2 };

    struct stLinePoint {
        uint8_t attribute;  // emAttribute bits
        clVector3f pos;
    };

    struct stPoint {
        uint8_t active;
        uint8_t searchAll;     // the whole line each frame instead of a window
        uint8_t passedHalf;    // crossed the half-way point since its last lap
        uint8_t skipLapCheck;  // the next Update only searches
        int32_t pointIndex;
        int32_t lap;
        clVector3f pos;
    };

    static constexpr int ENTRY_MAX = 11;

    // Reads the four line files into the start-up cache.
    static void Initialize();
    // Becomes the instance; the destructor clears it when it still is.
    explicit clLineManager(enGameCourseId course);
    ~clLineManager();

    bool EntryPoint(int entry, bool searchAll);  // entry 0..10, not yet active
    void SetPos(int entry, const clVector3f& pos);
    void Update();
    void ResearchAll();
    int SearchPoint(const clVector3f& pos, int start, int back, int forward) const;
    int SearchPointAll(const clVector3f& pos) const;
    // Outside 0..n-1 (or without points): the zero vector and 0.
    const clVector3f& GetPos(int i) const;
    uint8_t GetAttribute(int i) const;
    // Entry 0..10 (active or not); else the empty entry.
    const stPoint* GetPointData(int entry) const;
    const stPoint* GetTopPointData() const;

    // Writes the course's line file; a course below 1 has none.
    static void SaveLines(enGameCourseId course, const stVector3* points, unsigned n, bool flag);
    // ORs the attribute into the ranges of the CSV section "<<name>>".
    static bool LoadCSVAttribute(stLinePoint* points, unsigned n, const clCSVObject* csv, const char* name,
                                 uint8_t attribute);
    static const char* LineFileName(int course);
    static const char* AttributeFileName(int course);

    stPoint m_entry[ENTRY_MAX];
    stLinePoint* m_points = nullptr;
    uint32_t m_pointCount = 0;  // read directly by the rival markers and breakable objects
    uint8_t m_flag = 0;         // kept with the line, written back by SaveLines
    int32_t m_topEntry = 0;

private:
    // Parses a line file's bytes; false (nothing kept) when they are too short.
    bool parse(const std::vector<uint8_t>& bytes);
    int nearest(const clVector3f& pos, int from, int count, int fallback) const;
    const stPoint* empty() const;
};
