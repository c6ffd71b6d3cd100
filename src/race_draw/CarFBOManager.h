// clCarFBOManager: the fixed pool of off-screen buffers every displayed car
// composes its textures into: 11 body buffers (1024 x 1024 RGB) and 8 wheel
// buffers (256 x 256 RGBA), each wheel buffer with a DXT1 texture its picture
// can be copied into. All GL objects exist from start-up, so building a car
// creates none; lending and returning only flip an in-use flag. A buffer keeps
// its last picture when it is lent anew. GL-context thread only, no lock.
#pragma once

#include <memory>

#include "common/Singleton.h"

class clFrameBufferObject;

class clCarFBOManager : public teSingleton<clCarFBOManager> {
public:
    enum { BODY_COUNT = 11, WHEEL_COUNT = 8 };

    clCarFBOManager();  // needs the GL context and clRenderState
    ~clCarFBOManager();
    clCarFBOManager(const clCarFBOManager&) = delete;
    clCarFBOManager& operator=(const clCarFBOManager&) = delete;

    // The lowest free buffer, now lent; null when all are lent.
    clFrameBufferObject* CreateBodyFBO();
    clFrameBufferObject* CreateWheelFBO();
    // A buffer that is not one of that kind is ignored.
    void ReleaseBodyFBO(clFrameBufferObject* fbo);
    void ReleaseWheelFBO(clFrameBufferObject* fbo);
    // Body buffers have no compressed copy: always 0.
    unsigned CreateCompressedBodyFBO(clFrameBufferObject* fbo);
    // Copies a lent wheel buffer's RGB into its DXT1 texture and returns that
    // texture; 0 for null or a buffer that is not a lent wheel buffer.
    unsigned CreateCompressedWheelFBO(clFrameBufferObject* fbo);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
