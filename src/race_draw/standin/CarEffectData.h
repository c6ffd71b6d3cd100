// Stand-in of a car's effect data (replaced by the car effects issue): only
// the tail-light placements the light slots read, in a table tests and the
// scenes set themselves.
#pragma once

class clCarLight {
public:
    enum emTailNodeId { TR_L1, TR_L2, TR_L3, TR_L4, TR_R1, TR_R2, TR_R3, TR_R4, TAIL_NODE_NUM };
};

class clCarEffectData {
public:
    struct stTailLightParam {
        float RotX = 0, RotY = 0, ScaleX = 1, ScaleY = 1, TransX = 0, TransY = 0, TransZ = 0;
    };

    // Nodes outside 0..7 read and change a shared spare entry.
    const stTailLightParam& GetTailLightParam(clCarLight::emTailNodeId node) const {
        return node >= 0 && node < clCarLight::TAIL_NODE_NUM ? m_tail[node] : m_spare;
    }
    void SetTailLightParam(clCarLight::emTailNodeId node, const stTailLightParam& p) {
        if (node >= 0 && node < clCarLight::TAIL_NODE_NUM) m_tail[node] = p;
    }

private:
    stTailLightParam m_tail[clCarLight::TAIL_NODE_NUM];
    stTailLightParam m_spare;
};
