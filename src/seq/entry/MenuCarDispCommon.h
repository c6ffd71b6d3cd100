// What the menu car displays share: the matrices in the drawing's order,
// the bounded reads of their settings tables, the mirror matrix of the
// reflection pass, and the passes' render-state steps.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"
#include "game/CarParts.h"
#include "race_draw/CourseLight.h"
#include "system/LightControl.h"

class clCarDisp2;
class clCSVObject;
class clDrawObject;
class clFrameBufferObject;
class clMenuModelScene;
class clRenderState;

namespace nsMenuCarDisp {

float FramePer();  // 1 at 60 frames a second

// The product with b applied to points first (clMatrix44f's operator*
// applies its left operand first).
inline clMatrix44f Mul(const clMatrix44f& a, const clMatrix44f& b) { return b * a; }
clMatrix44f Translation(float x, float y, float z);
clMatrix44f RotY(float rad);  // elements 0, 10 cos; 2 sin; 8 -sin
clMatrix44f RotX(float rad);  // elements 5, 10 cos; 6 -sin; 9 sin

// Height of a car's origin above the mirror floor (3.1 for an unknown car).
float TireOffsetY(int carId);
// The car's mirror image in the floor: y axis negated, its origin
// 2 x `tireOffset` below the car's.
clMatrix44f MirrorMatrix(const clMatrix44f& m, float tireOffset);

// Parts held to the ranges of the part enumerations; a value outside becomes 1.
stCarParts ClampParts(const stCarParts& parts);

// The line `offset` lines below the one holding `key` in the section
// "<<car_mat_data>>" of the table (through the table cache): `n` values from
// the column of the section's "AXIS_X" cell. True when the key, the line and
// the header lie inside the section; cells that hold no number keep `out`.
bool ReadCarMatLine(const char* path, const char* key, int offset, float* out, int n);
// `n` values of the line holding `key` in "<<camera_data>>", from the column
// of its "POS_X" cell (eye xyz, target xyz, eye height). As ReadCarMatLine.
bool ReadCameraLine(const char* path, const char* key, float* out, int n);
// The light of the line `offset` below `key` in "<<section>>": twelve values
// from the "ambient" column (ambient, diffuse, specular RGB, position xyz),
// alphas 1, w 0, attenuation (1, 0, 0). False when the line or header is not
// inside the section; `light` then stays as it was.
bool ReadLightLine(const clCSVObject& csv, const char* section, const char* key, int offset, clLight* light);
// The default light of the displays at `position` (w 1).
clLight DefaultMenuLight(const clVector3f& position);
// A light into the light control's record (its colours by role).
void StoreLight(clLightControl::stLight& out, const clLight& in);
// The display's two lights into lights 0 and 1 of the current set, enabled,
// with lighting on.
void ApplyMenuLights(const clLight (&lights)[2]);

// Depth test and write, smooth shading, colour material: kept after Draw.
void PrepareMenuDraw(clRenderState& rs);
// Clears the model scene's target with depth write on.
void ClearModelScene(clMenuModelScene& scene, clRenderState& rs);
// Lays the reflection's colour into the bound target at a fifth of its alpha.
void DrawReflectionQuad(const clFrameBufferObject& reflection);
void SetSeparateBlend(clRenderState& rs, int srcRgb, int dstRgb, int srcAlpha, int dstAlpha);

// The car's three passes, in order.
void DrawCarPasses(clCarDisp2* car);
// The draw manager's queued translucent meshes.
void DrawAlphaMeshes();
// Binds the reflection target and clears it to transparent black.
void BeginReflection(clFrameBufferObject& reflection);
// The car shadows blended over what is drawn (their alpha kept); the render
// state is as it was after.
void DrawMenuShadows(clRenderState& rs);
// The smoke billboard at `alpha` and `matrix`, blended over the picture
// without the draw shader and the LDR scale (both as they were after), then
// the translucent meshes it queued.
void DrawMenuSmoke(clRenderState& rs, clDrawObject& smoke, float alpha, const clMatrix44f& matrix);

}  // namespace nsMenuCarDisp
