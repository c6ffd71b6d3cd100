// clDrawManager: model drawing's shared state. It owns the draw shader
// permutations, remembers the material and program applied now so that
// meshes of one material skip repeated state work, queues the meshes of
// blended materials for drawing after the opaque geometry (in queue order),
// and computes the road reflection's texture matrix.
#pragma once

#include <map>

#include "common/Matrix.h"
#include "common/Singleton.h"
#include "common/Vector.h"

class clDrawMaterial;
class clDrawMesh;
class clDrawShader;

class clDrawManager : public teSingleton<clDrawManager> {
public:
    enum { ALPHA_MAX = 1024, MASK_COUNT = 8192 };
    enum { ALPHA_LIGHTING = 0x1, ALPHA_SHADER = 0x2 };

    struct stAlphaMesh {
        clDrawMesh* mesh;
        float modelView[16];
        float matrix3[16];
        float alpha;
        int lightSet;
        clVector3f offsetColor;
        bool mirror;
        unsigned long materialMask;
    };

    clDrawManager();  // builds the permutations when draw shaders are configured
    ~clDrawManager();

    // Whether a mask is one of the built permutations.
    static bool isBuiltMask(int mask);

    void clrAlphaMesh();
    void addAlphaMesh(clDrawMesh* mesh, const clVector3f& offsetColor, float alpha,
                      unsigned long materialMask);
    void drawAlphaMesh();
    clMatrix44f* getRoadReflectMatrix();

    // Ends the current material (its cancel(true)) and clears it.
    void endMaterial();
    // Makes no program current and clears currentShader.
    void endShader();

    clDrawMaterial* currentMaterial;
    float currentAlpha;
    std::map<int, clDrawShader*> shaderMap;
    clDrawShader* currentShader;
    bool useShader;
    bool useLDRScale;
    bool shadow;
    bool mirror;
    bool fog;
    bool fixedFog;
    // The fixed-function fog the game flow sets up at its start when map
    // shaders are off (linear, these values; the colour halved on request).
    // Defaults as the draw shaders' own starting fog.
    float fogStart = 1.0f;
    float fogEnd = 1000000.0f;
    float fogColor[3] = {0.0f, 0.0f, 0.0f};
    bool fogHalfColor = false;
    // The depth-write default for new materials; the attract demo saves it,
    // switches it off for its showcase and puts it back.
    bool depthWriteDefault = true;
    clVector3f reflectDirection;
    clMatrix44f roadReflectMatrix;
    int alphaCount;
    unsigned alphaFlags[ALPHA_MAX];
    stAlphaMesh alphaMesh[ALPHA_MAX];
};
