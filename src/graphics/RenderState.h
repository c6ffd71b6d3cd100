// clRenderState: the one owner of the fixed-function GL state. Drawing code
// copies a record, changes it, hands it back and calls Setup, which sends GL
// only what differs from what it was last given; Push/Pop nest changes.
#pragma once

#include <memory>

#include "common/Singleton.h"

struct stTextureUnitState {
    struct {
        unsigned char is_gen_s : 1;
        unsigned char is_gen_t : 1;
        unsigned char is_gen_r : 1;
    } b;
    bool enable;
    int bind_type;
    int bind_id;
    int tex_env;
    float filter_bias;
    int gen_mode_s, gen_mode_t, gen_mode_r;
};

struct stTextureState {
    enum { UNIT_COUNT = 6 };
    stTextureUnitState unit[UNIT_COUNT];
    stTextureUnitState& operator[](int i) { return unit[i]; }
    const stTextureUnitState& operator[](int i) const { return unit[i]; }
};

struct stTextureCombine {
    int combine_rgb;
    int source0_rgb, source1_rgb, source2_rgb;
    int operand0_rgb, operand1_rgb, operand2_rgb;
    int combine_alpha;
    int source0_alpha, source1_alpha, source2_alpha;
    int operand0_alpha, operand1_alpha, operand2_alpha;
    float env_color[4];
};

struct stWriteState {
    struct {
        unsigned char is_cull : 1;
        unsigned char is_alpha_test : 1;
        unsigned char is_depth_test : 1;
        unsigned char is_color_mask_r : 1;
        unsigned char is_color_mask_g : 1;
        unsigned char is_color_mask_b : 1;
        unsigned char is_color_mask_a : 1;
        unsigned char is_depth_mask : 1;
    } b;
    int cull_face;
    int alpha_func;
    float alpha_clamp;
    int depth_func;
    int shade_model;
};

struct stColorState {
    struct {
        unsigned char is_color_blend : 1;
        unsigned char is_color_material : 1;
    } b;
    bool is_blend_separate;
    float color[4];
    float blend_color[4];
    int blend_func_src, blend_func_dst;
    int blend_func_src_rgb, blend_func_dst_rgb, blend_func_src_alpha, blend_func_dst_alpha;
    int blend_equation;
    int color_material_front, color_material_back;
};

struct stLightEntry {
    bool enable;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];
    float constant_attenuation;
    float linear_attenuation;
    float quadratic_attenuation;
};

struct stLightState {
    struct {
        unsigned char is_lighting : 1;
    } b;
    stLightEntry light[2];
};

struct stRenderState {
    stTextureState texture;
    stTextureCombine combine[stTextureState::UNIT_COUNT];
    stWriteState write;
    stColorState color;
    stLightState light;

    stRenderState();  // GL's initial values, with lighting and depth test on
};

class clRenderState : public teSingleton<clRenderState> {
public:
    enum { PUSH_LEVELS = 64 };

    clRenderState();  // needs the GL context: sets the default material
    ~clRenderState();

    const stTextureState& GetTextureState() const;
    const stTextureCombine& GetTextureCombineState(int unit) const;  // unit clamped to 0..5
    const stWriteState& GetWriteState() const;
    const stColorState& GetColorState() const;
    const stLightState& GetLightState() const;
    const stRenderState& GetRenderState() const;

    void SetTextureState(const stTextureState& s);
    void SetTextureCombineState(int unit, const stTextureCombine& s);  // unit outside 0..5 ignored
    void SetWriteState(const stWriteState& s);
    void SetColorState(const stColorState& s);
    void SetLightState(const stLightState& s);
    void SetRenderState(const stRenderState& s);
    // Switches GL_LIGHTING alone at the next Setup, without resending lights.
    void SetLighting(bool on);

    void Push();
    void Pop();  // restores what was set since the matching Push; no GL call

    void Setup();
    void BindTextureState();
    void BindCombineState(int unit);  // the caller has selected the unit
    void BindWriteState();
    void BindColorState();
    void BindLightState();

    void SetActiveTexture(int unit);  // GL_TEXTURE0 + n, through the cache
    void SetTexParameter(int texture, int target, int pname, float value);
    void SetTexEnv(int texture, int target, int pname, float value);
    void Clear();  // drops changes not yet sent
    void Dump(const char* path) const;

    int GetPushDepth() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};

// Selects unit only when it differs from last; returns the unit now selected.
int SetLateActiveTexture(int unit, int last);
