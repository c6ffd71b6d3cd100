// The generated vertex streams of a mesh record, shared by the draw meshes and
// the primitive models: unit normals (made in place in the pooled file when
// the record has them, from the faces when not) and tangents with handedness.
#pragma once

#include <vector>

#include "common/Vector.h"
#include "draw/ModelFormat.h"

std::vector<clVector3> MakeMeshNormals(const MDLMesh& m);
std::vector<clVector4> MakeTangents(const MDLMesh& m, const std::vector<clVector3>& normals);
