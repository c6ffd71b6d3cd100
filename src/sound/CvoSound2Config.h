// The library's copy of config.bin: level settings, buses, effect buses and
// types, voice groups, output modes, compressors and microphone tables. The
// image is read once per load and never kept.
#pragma once

#include <cstddef>

#include "sound/VoSound2Types.h"

class CvoSound2Config {
public:
    CvoSound2Config();
    // Refuses a damaged image with VOD_SOUND2_NG (or the format's own codes)
    // and keeps the previous copy.
    voSINT32 SetBinData(const void* pBinData, size_t nSize);
    voSINT32 DebugSetTextData(void*) { return VOD_SOUND2_NG; }

    const VOS_SOUND2_CONFIG_COMMON_PARAM* GetCommonParam() const { return &m_sCommonParam; }
    const VOS_SOUND2_CONFIG_BUS_PARAM* GetBusParam() const { return m_sBusParam; }
    const VOS_SOUND2_CONFIG_FX_BUS_PARAM* GetFxBusParam() const { return m_sFxBusParam; }
    const VOS_SOUND2_CONFIG_FX_TYPE_PARAM* GetFxTypeParam() const { return m_sFxTypeParam; }
    const VOS_SOUND2_CONFIG_GROUP_PARAM* GetGroupPram() const { return m_sGroupParam; }
    const VOS_SOUND2_CONFIG_OUTPUTMODE_PARAM* GetOutputModeParam() const { return m_sOutputModeParam; }
    const VOS_SOUND2_CONFIG_COMP_PARAM* GetCompParam() const { return m_sCompParam; }
    const VOS_SOUND2_CONFIG_MIC_PARAM* GetMicParam() const { return m_sMicParam; }
    voSINT32 GetBusNum() const { return m_nBusNum; }
    voSINT32 GetFxBusNum() const { return m_nFxBusNum; }
    voSINT32 GetFxTypeNum() const { return m_nFxTypeNum; }
    voSINT32 GetGroupNum() const { return m_nGroupNum; }
    voSINT32 GetOutputModeNum() const { return m_nOutputModeNum; }
    voSINT32 GetCompNum() const { return m_nCompNum; }
    voSINT32 GetMicNum() const { return m_nMicNum; }

private:
    voSINT32 m_nBusNum, m_nFxBusNum, m_nFxTypeNum, m_nGroupNum, m_nOutputModeNum, m_nCompNum, m_nMicNum;
    VOS_SOUND2_CONFIG_COMMON_PARAM m_sCommonParam;
    VOS_SOUND2_CONFIG_BUS_PARAM m_sBusParam[VOD_SOUND2_BUS_NUM];
    VOS_SOUND2_CONFIG_FX_BUS_PARAM m_sFxBusParam[VOD_SOUND2_FXBUS_MAX];
    VOS_SOUND2_CONFIG_FX_TYPE_PARAM m_sFxTypeParam[VOD_SOUND2_FXTYPE_MAX];
    VOS_SOUND2_CONFIG_GROUP_PARAM m_sGroupParam[VOD_SOUND2_GROUP_MAX];
    VOS_SOUND2_CONFIG_OUTPUTMODE_PARAM m_sOutputModeParam[VOD_SOUND2_OUTPUTMODE_MAX];
    VOS_SOUND2_CONFIG_COMP_PARAM m_sCompParam[VOD_SOUND2_COMP_MAX];
    VOS_SOUND2_CONFIG_MIC_PARAM m_sMicParam[VOD_SOUND2_MIC_MAX];
};
