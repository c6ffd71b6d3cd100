// clEffectNitroData: the nitro screen effect's settings file
// (data/csv/effect/nitro.csv) in memory: the depth-of-field values and the
// timelines of the first-person ("<<1stview>>") and third-person
// ("<<3rdview>>") views. Load reads it, Save writes edited values back into
// the cells they came from.
#pragma once

#include <memory>
#include <string>

#include "draw/NitroEffectParam.h"

class clCSVObject;

class clEffectNitroData {
public:
    static constexpr const char* PATH = "data/csv/effect/nitro.csv";

    clEffectNitroData();
    ~clEffectNitroData();
    clEffectNitroData(const clEffectNitroData&) = delete;
    clEffectNitroData& operator=(const clEffectNitroData&) = delete;

    // A missing or unreadable file leaves every value as it was.
    void Load();
    // Reads the values of a table already parsed; `file` names it in the report.
    void Load(const clCSVObject& csv, const char* file);
    // Writes the nitro and nitro DOF sets into the file's cells. False, with
    // the old file untouched, when it cannot be read, written or replaced.
    bool Save() const;
    // The file's text with the values written in; false when the table has no lines.
    bool SaveText(const clCSVObject& csv, std::string* text) const;

    void SetDOFParam(const stDOFEffectParam& p, bool firstPerson) const;
    const stDOFEffectParam& GetDOFParam(bool firstPerson) const;
    void SetNitroDOFParam(const stDOFEffectParam& p, bool firstPerson) const;
    const stDOFEffectParam& GetNitroDOFParam(bool firstPerson) const;
    void SetNitroParam(const stNitroEffectParam& p, bool firstPerson) const;
    void SetNitroParam(const stNitroEffectParam* p, bool firstPerson) const;  // null: nothing
    const stNitroEffectParam& GetNitroParam(bool firstPerson) const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_p;
};
