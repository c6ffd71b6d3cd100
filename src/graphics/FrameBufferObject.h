// clFrameBufferObject: one off-screen render target, one or two framebuffers
// with colour textures (or 4-sample renderbuffers), an optional depth (and
// stencil) attachment and up to three extra colour targets. Binding pushes the
// target on the chain of bound targets; unbinding restores the previous target
// and its viewport.
#pragma once

#include <memory>

// Fixed to int: the table lookups refuse ids outside it, negative ones too.
enum emFrameBufferID : int {
    FBO_MAIN_SCREEN = 0,  // the full-screen picture of the presentation
    FBO_RACE_RENDER = 1,  // race effect pipeline
    FBO_RACE_SMALL = 2,   // race effect pipeline, 2 x 2
    FBO_RACE_SUB = 3,     // race effect pipeline
    FBO_REDUCTION_0 = 4,  // reduction buffers
    FBO_REDUCTION_1 = 5,
    FBO_REDUCTION_2 = 6,
    FBO_BLUR = 7,  // blur
    FBO_512x256 = 8,
    FBO_128x64 = 9,
    FBO_BLOOM = 10,       // bloom
    FBO_MENU_MODEL = 11,  // menu 3D model scenes and car displays
    FBO_MENU_BLUR = 12,   // menu blurred backgrounds
    FBO_MENU_BLUR_HALF = 13,
    FBO_MENU_MODEL_MS = 14,  // menu 3D model scenes, multisampled with FSAA
    FBO_RACE_512_A = 15,     // race effect pipeline
    FBO_RACE_512_B = 16,
    FBO_MAX = 17,
};

struct stFrameBufferObjectParam {
    int width;
    int height;
    unsigned pixel_format;     // glTexImage2D format of the colour textures
    unsigned internal_format;  // colour textures and colour renderbuffers
    unsigned wrap_s;
    unsigned wrap_t;
    unsigned min_filter;
    unsigned mag_filter;
    unsigned pixel_type;
    bool depth;
    bool double_buffer;  // two complete buffers and a current index that swap flips
    bool mipmap;
    int extra_color_count;  // 0 to 3, colour attachments 1..3
    bool stencil;           // depth is a depth-stencil texture, also the stencil attachment
    bool multisample;       // 4-sample renderbuffers instead of textures
};

class clFrameBufferObject {
public:
    enum { MAX_EXTRA_COLORS = 3 };

    // The innermost bound target; null while drawing goes to the window.
    static clFrameBufferObject* sm_Current;

    explicit clFrameBufferObject(const stFrameBufferObjectParam& param);  // owns its GL objects
    // A view of the manager's target; throws std::out_of_range for an id it does not hold.
    explicit clFrameBufferObject(emFrameBufferID id);
    ~clFrameBufferObject();  // must be unbound
    clFrameBufferObject(const clFrameBufferObject&) = delete;
    clFrameBufferObject& operator=(const clFrameBufferObject&) = delete;

    void bind(bool use3DViewRate = false);
    void unbind();
    void change(clFrameBufferObject* next);
    clFrameBufferObject* swap();

    int setupDrawBuffers();
    void clearDrawBuffers();
    void setDrawBuffer(int i);
    void clearBuffer();
    unsigned getBufferBit() const;

    void attachDepth(unsigned texture);
    void attachBackDepth(unsigned texture);
    void initiliazeBuffer(int i);
    void initiliazeMultisampleBuffer(int i);
    bool checkError();

    const stFrameBufferObjectParam& getParam() const;
    int getWidth() const;
    int getHeight() const;
    int getCurrentIndex() const;
    bool isBound() const;
    bool isOwner() const;
    // GL names at the current index, or at buffer i.
    unsigned getFrameBuffer() const;
    unsigned getColorTexture() const;
    unsigned getDepthTexture() const;
    unsigned getExtraColorTexture(int j) const;
    unsigned getFrameBuffer(int i) const;
    unsigned getColorTexture(int i) const;
    unsigned getDepthTexture(int i) const;

    // Where bind(true) takes the stereoscopic view's size rate from (view size
    // over render size); false or no source leaves the full size.
    using tdViewRateSource = bool (*)(float rate[2]);
    static void setViewRateSource(tdViewRateSource source);

    void setId(int id);  // the table id, for messages; -1 for other targets

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
