// Stateless helpers on raw pixel buffers of 3 (colour) or 4 (colour and
// alpha) bytes per pixel, rows back to back: copy a window, scale by area
// averaging (integer and single-precision families), lay an RGBA picture
// over an image, draw a border. Windows must lie inside their images: that
// limit is the caller's. Any bytes-per-pixel value other than 4 means 3.
#pragma once

#include <cstdint>

void drUVCCameraUtilImageTrim(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                              uint32_t srcBpp, uint32_t srcW, uint32_t srcH, uint32_t left, uint32_t top);
void drUVCCameraUtilImageResize(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                                uint32_t srcBpp, uint32_t srcW, uint32_t srcH, bool mirrorLR, bool mirrorTB);
void drUVCCameraUtilImageTrimResize(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                                    uint32_t srcBpp, uint32_t srcW, uint32_t srcH, uint32_t left,
                                    uint32_t top, uint32_t width, uint32_t height, bool mirrorLR,
                                    bool mirrorTB);
void drUVCCameraUtilImageResizeF(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, const void* src,
                                 uint32_t srcBpp, uint32_t srcW, uint32_t srcH);
void drUVCCameraUtilImageTrimResizeF(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH,
                                     const void* src, uint32_t srcBpp, uint32_t srcW, uint32_t srcH,
                                     uint32_t left, uint32_t top, uint32_t width, uint32_t height);
void drUVCCameraUtilImageBlendRGBA(void* dst, uint32_t dstBpp, uint32_t dstW, uint32_t dstH, uint32_t left,
                                   uint32_t top, const uint32_t* overlay, uint32_t overlayW,
                                   uint32_t overlayH);
void drUVCCameraUtilImageDrawFrameLine(void* image, uint32_t bpp, uint32_t width, uint32_t height,
                                       uint32_t rows, uint32_t columns, uint32_t colour);
