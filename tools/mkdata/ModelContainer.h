// Writers of the "BIKE" model and motion containers: a description of nodes,
// meshes and materials (or of motion tracks) becomes the file's bytes, with
// every record 4-byte aligned. The sample models and the tests' fixtures are
// built with these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsMkdata {

struct stXform {
    float scale[3] = {1, 1, 1};
    float rotation[3] = {0, 0, 0};
    float translation[3] = {0, 0, 0};
};

struct stMeshDesc {
    std::vector<float> positions, normals, colors, texCoords, texCoords2, texCoords3;  // per vertex
    std::vector<uint16_t> indices;                                                     // 3 per triangle
    int material = 0;
    int boneCount = 0;
    uint32_t boneMask = 0;
    std::vector<float> boneWeights;  // slot after slot
    float boundCenter[3] = {0, 0, 0};
    float boundRadius = 0;
};

struct stNodeDesc {
    std::string name;
    bool visible = true;
    stXform transform, bindTransform;
    float boundCenter[3] = {0, 0, 0};
    float boundRadius = 0;
    std::vector<stMeshDesc> meshes;
    std::vector<int> children;  // node indices
    bool named = false;         // listed in the named nodes
    bool motion = false;        // listed in the motion nodes
};

struct stMaterialDesc {
    uint32_t flags = 0;
    float diffuse[4] = {1, 1, 1, 1};
    int16_t diffuseTexture = -1;
    int16_t specularTexture = -1, reflectionTexture = -1, environmentTexture = -1, normalTexture = -1,
            colorTexture = -1;
    bool cull = true;
    bool lighting = true;
    bool alphaTest = false;
    bool depthWrite = true;  // off for light volumes, which must not hide what is drawn after them
    float shininess = 16.0f;
    bool anim = false;
    float stepU = 0, stepV = 0, cellSpeed = 0;
    int cellCount = 0;
    uint32_t blendSrc = 0, blendDst = 0;  // both non-zero: blending on with these GL factors
};

struct stBoneLinkDesc {
    int skinNode, boneNode, boneId;
};

struct stModelDesc {
    std::vector<stMaterialDesc> materials;
    std::vector<std::string> textures;
    std::vector<stNodeDesc> nodes;
    std::vector<int> roots;
    std::vector<stBoneLinkDesc> boneLinks;
};

struct stKey {
    float time, value;
};

struct stMotionNodeDesc {
    std::string name;
    stXform base;
    std::vector<stKey> tracks[9];  // empty: no track
};

struct stMotionDesc {
    float startFrame = 0, endFrame = 0, frameRate = 30;
    std::vector<stMotionNodeDesc> nodes;
};

std::string WriteModelContainer(const stModelDesc& model);
std::string WriteMotionContainer(const stMotionDesc& motion);

// Geometry helpers: a box of the given size centred at the origin (24
// vertices with normals and UVs), and a flat strip along -z in segments.
stMeshDesc BoxMesh(float sx, float sy, float sz, int material);
stMeshDesc StripMesh(float width, float length, int segments, int material);

// The samples: a car (body with four wheels, two materials), a course road
// strip, an animated two-node arm with its motion and a skinned strip.
stModelDesc SampleCar();
stModelDesc SampleRoad();
stModelDesc SampleArm();
stMotionDesc SampleArmMotion();
stModelDesc SampleSkinStrip();

}  // namespace nsMkdata
