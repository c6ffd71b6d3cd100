// The two texture compositions of a displayed car, drawn once into the
// buffers it borrowed from clCarFBOManager (never per frame):
// - body: (vinyl x vinyl alpha + colour x (1 - vinyl alpha)) x shadow;
// - wheel: the car's own low wheel texture with the chosen wheel's quarter
//   (u, v in 0.5..1) laid over it.
// Source textures are taken from the texture table by path and released again.
#pragma once

class clCarData;
class clFrameBufferObject;

namespace nsCarTextureMerge {

// Nothing without a buffer. Ends with the buffer's mipmaps.
void MergeBodyTextures(const clCarData& data, clFrameBufferObject* body);

// Returns the texture the car's wheel materials use: the compressed copy for a
// race car when the pool exists and "USE_INDEX_MESH" is off, else the buffer's
// own texture; 0 without a buffer. When the passes cannot run (a path empty, a
// texture not taken) the buffer is cleared to opaque grey, so a buffer lent
// anew never shows the previous car's wheel.
unsigned MergeWheelTextures(const clCarData& data, clFrameBufferObject* wheel);

}  // namespace nsCarTextureMerge
