// The stereoscopic display's peers over the effect hub and the nitro table.
#include <sys/stat.h>

#include "draw/Monitor3DPeers.h"
#include "race_draw/EffectManager.h"
#include "race_draw/EffectNitroData.h"

namespace {

class clEffectMonitor3DPeers : public clMonitor3DPeers {
public:
    void ResetMultiBuffer(int count, int width, int height) override {
        if (clEffectManager* hub = clEffectManager::getInstance()) hub->ResetMultiBuffer(count, width, height);
    }
    bool LoadNitro(bool firstView, stNitroEffectParam* nitro, stDOFEffectParam* dof) override {
        clEffectNitroData data;
        data.Load();
        if (nitro) *nitro = data.GetNitroParam(firstView);
        if (dof) *dof = data.GetNitroDOFParam(firstView);
        struct stat st;
        return stat(clEffectNitroData::PATH, &st) == 0;
    }
    bool SaveNitro(bool firstView, const stNitroEffectParam& nitro, const stDOFEffectParam& dof) override {
        // A fresh read: the other view keeps what the file holds, not the other menu's edits.
        clEffectNitroData data;
        data.Load();
        data.SetNitroParam(nitro, firstView);
        data.SetNitroDOFParam(dof, firstView);
        return data.Save();
    }
    void SetNitro(bool firstView, const stNitroEffectParam& nitro, const stDOFEffectParam& dof) override {
        clEffectManager* hub = clEffectManager::getInstance();
        if (!hub) return;
        hub->SetNitroEffectParam(&nitro, firstView);
        hub->SetNitroDOFParameter(&dof, firstView);
    }
};

clEffectMonitor3DPeers s_peers;

}  // namespace

namespace nsEffectHooks {
void InstallMonitor3DPeers() { clMonitor3DPeers::set(&s_peers); }
}  // namespace nsEffectHooks
