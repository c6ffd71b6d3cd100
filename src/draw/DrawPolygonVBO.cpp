/*
 * Fills a vertex buffer of fixed size batch by batch and draws the filled part with its own
 * material. The constructor gives the client lists their full size, AddVertex overwrites entries
 * from count onwards, and Draw uploads and draws the first count of them. Draw does not empty the
 * buffer, so the owner calls Clear before it fills a new batch. The two functions at the end walk
 * a model's node tree to find and count its meshes.
 */
#include "draw/DrawPolygonVBO.h"

#include <algorithm>
#include <vector>

#include "common/UseProgram.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {
// Clamped before the cast, since converting a float beyond the range of unsigned char is
// undefined. The fraction is cut off: 0.5 gives 127.
unsigned char ColorByte(float c) {
    return static_cast<unsigned char>(std::min(std::max(c * 255.0f, 0.0f), 255.0f));
}

// The slot's GL texture when the slot is live, else -1.
int LiveTexture(int slot) {
    if (!qv_control_texture || slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT) return -1;
    const clQVTEXCTRL& s = qv_control_texture[slot];
    return (s.refCount >= 1 && static_cast<int>(s.glTexture) > 0) ? static_cast<int>(s.glTexture) : -1;
}
}  // namespace

// A capacity of 0 becomes 1, so the lists have at least one entry. The three flags settle here
// which lists exist; AddVertex later skips arrays for lists that were not asked for.
clDrawPolygonVBO::clDrawPolygonVBO(unsigned capacity_, int primitiveType, bool useTexture, bool useColor,
                                   bool useNormal)
    : capacity(capacity_ ? capacity_ : 1),
      material(new clDrawMaterial("", nullptr, nullptr, false, false, COURSE_NONE)),
      count(0),
      attribute(MESH_ATTR_VERTEX),
      dirty(false),
      useMaterial(true) {
    mesh.init();
    if (useNormal) attribute |= MESH_ATTR_NORMAL;
    if (useColor) attribute |= MESH_ATTR_COLOR;
    if (useTexture) attribute |= MESH_ATTR_TEXTURE0;
    mesh.setAttribute(attribute);
    const int n = static_cast<int>(capacity);
    // Starting values for vertices that arrive without an array of their own: normal up, texture
    // coordinates from the vector's default, colour white.
    std::vector<clVector3> zero(capacity), up(capacity, clVector3(0, 1, 0));
    std::vector<clVector2> uv(capacity);
    std::vector<clColorRGBA> white(capacity, clColorRGBA(1, 1, 1, 1));
    mesh.setVertexList(zero.data(), n);
    if (useNormal) mesh.setNormalList(up.data(), n);
    if (useTexture) mesh.setTextureList(0, uv.data(), n);
    if (useColor) mesh.setColorList(white.data(), n);
    mesh.addPrimitive(primitiveType, n);
    mesh.transfer(false);

    clDrawMaterial& m = *material;
    m.isCull = true;
    m.cullFace = GL_BACK;
    m.isDepthTest = true;
    m.isDepthMask = false;
    m.isLighting = useNormal;
    if (useTexture) m.flags |= clDrawMaterial::FLAG_DIF;
    // Vertex colours bring alpha with them, so the material blends by it and the alpha test drops
    // fragments whose alpha is exactly 0. SetTexture with setBlend replaces these choices.
    if (useColor) {
        m.material.isBlend = true;
        m.material.blendSrc = GL_SRC_ALPHA;
        m.material.blendDst = GL_ONE_MINUS_SRC_ALPHA;
        m.isAlphaTest = true;
        m.alphaFunc = GL_NOTEQUAL;
        m.alphaRef = 0.0f;
    } else {
        m.material.isBlend = false;
        m.material.blendSrc = GL_ONE;
        m.material.blendDst = GL_ZERO;
        m.isAlphaTest = false;
    }
}

clDrawPolygonVBO::~clDrawPolygonVBO() {
    material.reset();  // releases the slot SetTexture holds
    mesh.clear();
}

bool clDrawPolygonVBO::AddVertex(unsigned n, const clVector3f* positions, const clVector2f* uvs,
                                 const clVector4f* colors, const clVector3f* normals) {
    // Checked before anything is written, which makes the append all or nothing: with capacity 6
    // and count 4, a request for 3 is refused and the 4 stay as they are.
    if (n == 0 || !positions || n > GetFreeSize()) return false;
    std::vector<clVector3>& p = mesh.getVertexList();
    std::vector<clVector3>& nl = mesh.getNormalList();
    std::vector<float>& t = mesh.getTextureList(0);
    std::vector<unsigned char>& c = mesh.getColorList();
    // count is the write position as well as the total, so it moves on with each vertex. An
    // attribute whose array is null keeps what its entry held before, possibly from an earlier
    // batch.
    for (unsigned i = 0; i < n; ++i, ++count) {
        p[count] = clVector3(positions[i].x, positions[i].y, positions[i].z);
        if ((attribute & MESH_ATTR_NORMAL) && normals)
            nl[count] = clVector3(normals[i].x, normals[i].y, normals[i].z);
        if ((attribute & MESH_ATTR_TEXTURE0) && uvs) {
            // Texture coordinates lie as two floats and colours as four bytes per vertex: vertex 3
            // has floats 6 and 7 and bytes 12 to 15.
            t[2 * count] = uvs[i].x;
            t[2 * count + 1] = uvs[i].y;
        }
        if ((attribute & MESH_ATTR_COLOR) && colors) {
            unsigned char* b = &c[4 * count];
            b[0] = ColorByte(colors[i].x);
            b[1] = ColorByte(colors[i].y);
            b[2] = ColorByte(colors[i].z);
            b[3] = ColorByte(colors[i].w);
        }
    }
    dirty = true;
    return true;
}

int clDrawPolygonVBO::SetTexture(int textureIndex, bool setBlend) {
    clDrawMaterial& m = *material;
    // The material holds one reference on the slot it names. The new one is
    // taken before the old one goes, so naming the held slot again keeps it.
    const int texture = LiveTexture(textureIndex);
    if (texture > 0) ++qv_control_texture[textureIndex].refCount;
    if (m.difSlot != -1) clQVTEXCTRL::releaseTexture(m.difSlot);
    m.difSlot = texture > 0 ? static_cast<int16_t>(textureIndex) : int16_t(-1);
    m.difTexture = texture;
    if (!setBlend) return texture;
    // A cut-out texture is drawn without blending and keeps just the fragments above the alpha
    // reference. A slot that is not live takes the blending path below and also yields 1, so with
    // setBlend the result does not tell whether a texture was found.
    if (texture > 0 && qv_control_texture[textureIndex].alphaCutout) {
        m.material.isBlend = false;
        m.material.blendSrc = GL_ONE;
        m.material.blendDst = GL_ZERO;
        m.isAlphaTest = true;
        m.alphaFunc = GL_GREATER;
        m.alphaRef = 0.99607843f;
        return 0;
    }
    m.material.isBlend = true;
    m.material.blendSrc = GL_SRC_ALPHA;
    m.material.blendDst = GL_ONE_MINUS_SRC_ALPHA;
    m.isAlphaTest = true;
    m.alphaFunc = GL_NOTEQUAL;
    m.alphaRef = 0.0f;
    return 1;
}

// The lists keep their size and old contents; the next batch writes over them from the start.
void clDrawPolygonVBO::Clear() {
    count = 0;
    dirty = false;
}

void clDrawPolygonVBO::Draw() {
    if (count == 0) return;
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    if (!rs || !ms) return;
    // Uploads the filled part alone. A second Draw with no AddVertex in between reuses what is
    // already in the buffer.
    if (dirty) {
        mesh.transfer2(attribute, static_cast<int>(count));
        dirty = false;
    }
    const bool savedUseShader = dm ? dm->useShader : false;
    rs->Push();
    if (dm) {
        // The flag is lowered before material setup, so this batch goes through the fixed
        // pipeline; the saved value is put back after the draw.
        dm->useShader = false;
        dm->endShader();
    }
    if (useMaterial) material->setup(1.0f, 0, true);
    mesh.setup();
    rs->Setup();
    ms->SetRenderMatrix();
    mesh.draw(static_cast<int>(count));
    mesh.cancel();
    if (useMaterial) {
        material->cancel(false);
        if (dm) dm->endMaterial();
    }
    if (dm) {
        dm->useShader = savedUseShader;
        if (!savedUseShader) dm->endShader();
    }
    rs->Pop();
    clMeshVBO::forcibly_cancel();
}

int GetMeshNode(const MDLNode* start, MDLNode* node, MDLMesh* mesh) {
    if (!start || !*start) return 0;
    int total = 0;
    // Depth first without recursion: a node's own meshes, then its children in order.
    std::vector<MDLNode> pending = {*start};
    while (!pending.empty()) {
        const MDLNode n = pending.back();
        pending.pop_back();
        for (int i = 0; i < n.meshCount(); ++i) {
            ++total;
            if (mesh && !*mesh) {
                *mesh = n.mesh(i);
                if (node) *node = n;
            }
        }
        // Pushed last to first because the stack hands back the newest entry: children A, B, C go
        // on as C, B, A, and A is visited next with its whole subtree before B.
        for (int i = n.childCount() - 1; i >= 0; --i) pending.push_back(n.child(i));
    }
    return total;
}

// The roots share the same node and mesh outputs, so a mesh found under an earlier root stays
// while later roots add to the count alone.
int GetMesh(const MDLRoot* root, MDLNode* node, MDLMesh* mesh) {
    if (!root || !*root) return 0;
    int total = 0;
    for (int i = 0; i < root->rootNodeCount(); ++i) {
        const MDLNode n = root->rootNode(i);
        total += GetMeshNode(&n, node, mesh);
    }
    return total;
}
