#include "mkdata/PlayerDbTree.h"

#include <sstream>

#include "common/FileSaveSystem.h"
#include "common/Gzip.h"
#include "game/ghost/GhostData.h"

namespace nsPlayerDbTree {

namespace {

clDateTime Ago(const clDateTime& now, int seconds) {
    clDateTime t = now;
    t.addSecond(-seconds, 1);
    return t;
}

}  // namespace

tdPinCode PinFromDigits(const std::string& digits) {
    tdPinCode pin;
    for (size_t i = 0; i < digits.size() && i < 12; ++i)
        if (digits[i] >= '0' && digits[i] <= '9') pin[i] = int8_t(digits[i] - '0');
    return pin;
}

stGhostPinPlayerData MakePin(int number, int pcb, const clDateTime& date, long long pinDigits) {
    stGhostPinPlayerData r;
    r.Init();
    r.m_header.m_id = clGhostId(clGhostId::PPL, number, pcb);
    r.m_history.m_date.set(date);
    r.m_history.m_count = uint16_t(number % 50 + 1);
    r.m_history.m_car = int8_t(number % 8 + 1);
    if (pinDigits >= 0) {
        long long v = pinDigits;
        for (int i = 11; i >= 0; --i, v /= 10) r.m_pin[i] = int8_t(v % 10);
    }
    for (int c = 0; c < 4; ++c) {
        r.m_trail[c].m_skill = int8_t((number + c) % 8 + 1);
        r.m_trail[c].m_valid = 1;
        r.m_trail[c].m_time = 80.0f + float(number % 100) * 0.25f;
    }
    r.m_dummy = clGhostId(clGhostId::DMY, number, pcb);
    r.m_photo.m_make = 1;
    r.m_photo.m_active = 1;
    r.m_photo.m_camera_frame = number % 10 + 1;
    return r;
}

stGhostNonPinPlayerData MakeNonPin(int number, int pcb, const clDateTime& date, int skill) {
    stGhostNonPinPlayerData r;
    r.Init();
    r.m_header.m_id = clGhostId(clGhostId::NPL, number, pcb);
    r.m_pcb = int8_t(pcb & 3);
    r.m_history.m_date.set(date);
    r.m_history.m_car = int8_t(number % 8 + 1);
    r.m_trail.m_skill = int8_t(skill);
    r.m_trail.m_valid = 1;
    r.m_trail.m_time = 90.5f;
    return r;
}

bool WritePin(const stGhostPinPlayerData& r) { return r.Save(""); }

bool WriteNonPin(const stGhostNonPinPlayerData& r, int course) {
    return r.Save(nsGhostData::CourseName(course));
}

bool WriteLast(const stGhostLastPlayData& r, int course) {
    return r.Save(nsGhostData::GetGhostFileName(clGhostId(clGhostId::LST, 0, 0), course));
}

bool WriteRaw(const std::string& name, const std::string& bytes) {
    clFileSaveSystem f(name, std::ios::out | std::ios::binary, true);
    if (!f.isOpen()) return false;
    if (!bytes.empty()) f.write(bytes.data(), unsigned(bytes.size()), 1);
    f.close();
    return !f.isError();
}

bool WriteTrail(const clGhostId& id, int course) {
    std::string raw(512, '\0');
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = char((i * 7 + id.m_number) & 0xFF);
    std::istringstream in(raw);
    std::ostringstream out;
    if (!Gzip(in, out)) return false;
    return WriteRaw(nsGhostData::GetTrailFileName(id, course), out.str());
}

bool WritePhoto(const clGhostId& id, int course) {
    std::string pixels(PHOTO_SIZE, '\0');
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = char((i + id.m_number) & 0xFF);
    return WriteRaw(nsGhostData::GetPhotoFileName(id, course), pixels);
}

bool WritePinWithFiles(const stGhostPinPlayerData& r) {
    bool ok = WritePin(r) && WritePhoto(r.GetId(), 0);
    for (int c = 1; c <= 4; ++c) ok = WriteTrail(r.GetId(), c) && ok;
    return ok;
}

bool WriteNonPinWithFiles(const stGhostNonPinPlayerData& r, int course) {
    return WriteNonPin(r, course) && WriteTrail(r.GetId(), course) && WritePhoto(r.GetId(), course);
}

stSmallTree WriteSmallTree(const clDateTime& now) {
    stSmallTree t;
    stGhostPinPlayerData p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = MakePin(i + 1, 0, Ago(now, 3600 * (i + 1)), 123456000000LL + i);
        t.pins.push_back(p[i].GetId());
    }
    // Mates: each other, and a DMY id of a guest; course mates on Chicago.
    p[0].m_mate[0] = p[1].GetId();
    p[0].m_mate[1] = clGhostId(clGhostId::DMY, 77, 1);
    p[0].m_mate[2] = p[2].m_dummy;
    p[1].m_mate[0] = p[0].GetId();
    p[0].m_course_mate[0][0].m_id = p[1].GetId();
    p[0].m_course_mate[0][0].m_count = 3;
    p[0].m_course_mate[0][1].m_id = clGhostId(clGhostId::DMY, 78, 1);
    p[0].m_course_mate[0][1].m_count = 1;
    p[2].m_pin = PinFromDigits("123456");  // six set digits
    for (auto& r : p) WritePinWithFiles(r);
    for (int c = 1; c <= 4; ++c) {
        for (int n = 0; n < 3; ++n) {
            const stGhostNonPinPlayerData r = MakeNonPin(c * 10 + n, 1, Ago(now, 600 * (n + 1)), n + 2);
            WriteNonPinWithFiles(r, c);
            t.nonPins[c - 1].push_back(r.GetId());
        }
        stGhostLastPlayData last;
        last.m_id = t.nonPins[c - 1][0];
        last.m_pcb = 1;
        last.m_date.set(Ago(now, 60));
        WriteLast(last, c);
    }
    const clGhostId orphanPin(clGhostId::PPL, 900, 0), orphanGuest(clGhostId::NPL, 901, 2);
    WriteTrail(orphanPin, 2);
    WritePhoto(orphanPin, 0);
    WriteTrail(orphanGuest, 3);
    WritePhoto(orphanGuest, 3);
    t.orphans = {nsGhostData::GetTrailFileName(orphanPin, 2), nsGhostData::GetPhotoFileName(orphanPin, 0),
                 nsGhostData::GetTrailFileName(orphanGuest, 3),
                 nsGhostData::GetPhotoFileName(orphanGuest, 3)};
    return t;
}

void WriteFullTree(const clDateTime& now, bool files, int pinCount, int chicagoCount, int otherCount) {
    // Number n was played n minutes after the oldest.
    for (int n = 0; n < pinCount; ++n) {
        const stGhostPinPlayerData r = MakePin(n, 0, Ago(now, 60 * (pinCount - n)), 100000000000LL + n);
        files ? WritePinWithFiles(r) : WritePin(r);
    }
    for (int c = 1; c <= 4; ++c) {
        const int count = c == 1 ? chicagoCount : otherCount;
        for (int n = 0; n < count; ++n) {
            // The first two of each course lie beyond the 5-day limit.
            const int age = n < 2 ? 5 * 86400 + 3600 * (2 - n) : 60 * (count - n);
            const stGhostNonPinPlayerData r = MakeNonPin(c * 1000 + n, 1, Ago(now, age), n % 8 + 1);
            files ? WriteNonPinWithFiles(r, c) : WriteNonPin(r, c);
        }
    }
}

}  // namespace nsPlayerDbTree
