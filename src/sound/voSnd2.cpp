/*
 * Brings the voice layer and the sound core up and down together. Initialize points the core's
 * heap at this library's memory hooks before starting it, fills in a file layer, prepares the
 * descriptor and generator managers and puts the reverb into slot 0 of effect bus 0. Release needs
 * the hooks still in place, since the reverb buffer goes back through them.
 */
#include "sound/voSnd2.h"

#include "sound/VoSound2File.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreFxFrvb.h"

namespace {
void* CoreAlloc(uint32_t size) { return voSound2MemAlloc(size); }
void CoreFree(void* p) { voSound2MemFree(p); }
}  // namespace

voSINT32 voSnd2::Initialize(void* pDependentData) {
    klarCoreSetHeapAllocFunc(CoreAlloc);
    klarCoreSetHeapFreeFunc(CoreFree);
    klarCoreInitEx(pDependentData);
    // An open function that is already set means the caller supplied its own file layer. The flag
    // makes Release clear only functions installed here.
    if (!voSound2GetFileOpenFunc()) {
        voSound2FileInit_linux();
        voSound2SetFileOpenFunc(voSound2FileOpen_linux);
        voSound2SetFileCloseFunc(voSound2FileClose_linux);
        voSound2SetFileReadFunc(voSound2FileRead_linux);
        voSound2SetFileSeekFunc(voSound2FileSeek_linux);
        voSound2SetFileCancelFunc(voSound2FileCancel_linux);
        m_bDefaultFileLayer = true;
    }
    m_Global.MemMgr.Initialize(&m_Global);
    m_Global.VGMgr.Initialize(&m_Global.MemMgr);
    m_pFRVBBuffer = voSound2MemAlloc(klarCoreFxFRVBGetBufferSize());
    // The core has already been started at this point, so Release is still needed after a 0.
    if (!m_pFRVBBuffer) return 0;
    klarCoreFxFRVBInit(m_pFRVBBuffer, nullptr);
    klarCoreFxBusSetFx(0, 0, KlarFourCC("FRVB"), m_pFRVBBuffer);
    return 1;
}

void voSnd2::Release() {
    m_Global.VGMgr.Release();
    m_Global.MemMgr.Release();
    if (m_bDefaultFileLayer) {
        voSound2FileQuit_linux();
        voSound2SetFileOpenFunc(nullptr);
        voSound2SetFileCloseFunc(nullptr);
        voSound2SetFileReadFunc(nullptr);
        voSound2SetFileSeekFunc(nullptr);
        voSound2SetFileCancelFunc(nullptr);
        m_bDefaultFileLayer = false;
    }
    klarCoreQuit();
    if (m_pFRVBBuffer) {
        klarCoreFxFRVBQuit(m_pFRVBBuffer);
        voSound2MemFree(m_pFRVBBuffer);
        m_pFRVBBuffer = nullptr;
    }
}
