// The USB camera through Video4Linux2: brought up in steps that never block,
// memory-mapped streaming with two driver buffers, and one frame at a time
// converted from YUYV into a 640 x 480 RGB picture buffer. One camera; the
// camera device manager is its only user. No locking: main thread and fibers.
#pragma once

constexpr int DR_UVCCAMERA_WIDTH = 640;
constexpr int DR_UVCCAMERA_HEIGHT = 480;

// The converted picture: trim_width x trim_height RGB pixels, rows back to back.
extern unsigned char dr_uvccamera_rgbimage_buffer[DR_UVCCAMERA_WIDTH * DR_UVCCAMERA_HEIGHT * 3];

void drUVCCameraInit();
int drUVCCameraInitProgress();  // 0 call again, 1 finished (success or failure)
int drUVCCameraGetInitComplete();
int drUVCCameraGetError();  // 1 while the device is closed
void drUVCCameraStartStreaming();
void drUVCCameraStopStreaming();
int drUVCCameraGetStreaming();
void drUVCCameraCapture();
void drUVCCameraSetCaptureTrim(int left, int top, int width, int height);
void drUVCCameraExit();

// YUYV to RGB of one window of a 640-pixel-wide frame, as the capture converts it.
void drUVCCameraConvert(const unsigned char* yuyv, unsigned char* rgb, int left, int top, int width,
                        int height);
