// The breakable street objects that a car knocks away whole (no separate
// pieces): bins, bicycle, signs, fence, cones, San Francisco street kit,
// shrub, telephone box and the letter objects. One descriptor per kind says
// what a hit changes and which model moves and draws.
#pragma once

#include <memory>

#include "race_draw/BOBase.h"

class clBO_Whole : public clBO_Base {
public:
    struct stKind;
    ~clBO_Whole() override;
    void HitMoment(const clMatrix44f& carMatrix, const clVector3f& carVelocity) override;
    void Update() override;
    void Draw() override;

    // The model the kind currently moves and shows (for tests and the manager).
    clDrawObject* ShownModel() const;

    std::unique_ptr<clDrawObject> m_afterModel;      // or the telephone's low-impact model
    std::unique_ptr<clDrawObject> m_afterModelHigh;  // telephone only
    bool m_rearmed = false;                          // shrub only

protected:
    clBO_Whole(int type, const stEditorObjectInfo& record, const clCSVObject& table);

private:
    const stKind* m_kind;
};

#define RG_BO_KIND(name)                                                              \
    class name : public clBO_Whole {                                                  \
    public:                                                                           \
        name(const stEditorObjectInfo& record, const clCSVObject& table);             \
    };
RG_BO_KIND(clBO_Bicycle)
RG_BO_KIND(clBO_BusStopSign)
RG_BO_KIND(clBO_CardBoard)
RG_BO_KIND(clBO_ConeSankaku)
RG_BO_KIND(clBO_Dust_Box01)
RG_BO_KIND(clBO_Dust_Box02)
RG_BO_KIND(clBO_Fence01)
RG_BO_KIND(clBO_Guard_Pipe)
RG_BO_KIND(clBO_GuidePost)
RG_BO_KIND(clBO_RoadWay_Sign01)
RG_BO_KIND(clBO_RoadWay_Sign02)
RG_BO_KIND(clBO_RoadWay_Sign03)
RG_BO_KIND(clBO_San_SBench)
RG_BO_KIND(clBO_San_SGPipe)
RG_BO_KIND(clBO_San_SGuard)
RG_BO_KIND(clBO_San_SPole)
RG_BO_KIND(clBO_San_SRoof)
RG_BO_KIND(clBO_Shruddery)
RG_BO_KIND(clBO_Telephone_Room)
#undef RG_BO_KIND

class clBO_Exclamation : public clBO_Whole {
public:
    clBO_Exclamation(const stEditorObjectInfo& record, const clCSVObject& table, int type);
};
