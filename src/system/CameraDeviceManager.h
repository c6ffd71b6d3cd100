// clCameraDeviceManager: the program's one camera. It brings the UVC camera up
// step by step while screens keep running, starts and stops the picture, and
// every frame turns it into a render target with the cropped, mirrored live
// picture and a 640 x 480 RGB copy in memory, from which GetBuffer cuts the
// player photo. The frame loop calls Update; screens drive the rest.
#pragma once

#include <memory>

#include "common/Singleton.h"

class clCameraDeviceManager : public teSingleton<clCameraDeviceManager> {
public:
    clCameraDeviceManager();  // needs the GL context
    ~clCameraDeviceManager();

    void Init();
    bool WaitInit();
    void Release();
    bool Start(int x, int y, int w, int h);
    void SetCamPos(int x, int y, int w, int h);
    void Stop();
    void Update();
    void Clear();

    unsigned GetTexture() const;  // the shown picture
    bool IsDevice() const;
    bool IsError() const;
    // A region (x, y, w, h) of the shown picture in crop-window pixels, y from
    // the bottom, scaled to dstW x dstH RGB into dst; nothing is written when
    // dst holds fewer than dstW x dstH x 3 bytes.
    void GetBuffer(char* dst, int size, int dstW, int dstH, int x, int y, int w, int h);
    void GetBufferSize(int* x, int* y, int* w, int* h) const;
    void TextureSubImage();
    void CopyBuffer(int half);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
