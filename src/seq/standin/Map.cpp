/*
 * Shows a course as its bare ground triangles in one grey, with a plain sky quad behind. The
 * constructor copies the triangles out of the collision data into flat arrays, and Draw sends them
 * to GL in one call. The area methods divide the course line into rows by distance and tell which
 * one the own car is in. The sky relies on the depth buffer, so it has to be drawn after the
 * ground to fill only the gaps.
 */
#include "seq/standin/Map.h"

#include <cmath>
#include <set>
#include <vector>

#include "common/GroundColl.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/GL.h"
#include "graphics/RenderState.h"
#include "race_draw/standin/StandinLog.h"
#include "seq/WarmupCameras.h"
#include "seq/standin/MapData.h"

struct clMap::stPimpl {
    enGameCourseId course;
    std::vector<float> vertices;  // x, y, z per corner
    std::vector<float> normals;
    int areaMax = 1;
    std::vector<float> odo;  // course-line distance at each point, closed
};

namespace {

// Every ground triangle of the layer once: cells share triangles that overlap them.
void CollectGround(const stGroundCollHeader* h, std::vector<float>* v, std::vector<float>* n) {
    // No collision data leaves the arrays empty, and Draw then returns before touching GL.
    if (!h) return;
    std::set<const stGroundCollPlane*> seen;
    stGroundColl* cells = clGroundColl::cells(h);
    const long count = static_cast<long>(h->columns) * h->rows;
    for (long c = 0; c < count; ++c) {
        const stGroundColl& cell = cells[c];
        if (cell.planes == 0) break;
        stGroundCollPlane* planes = clGroundColl::planes(h, &cell);
        for (int i = 0; i < cell.planeCount; ++i) {
            const stGroundCollPlane* t = &planes[i];
            if (t->attribute & 0x80000000u) continue;  // wall polygons stand upright: not road
            // Triangles are told apart by address: one reached through a second cell has the same
            // pointer and is skipped.
            if (!seen.insert(t).second) continue;
            float nx = t->a, ny = t->b, nz = t->c;
            // Turns the normal upwards so the ground is lit from above: (0, -1, 0) becomes (0, 1,
            // 0). The commas keep all three sign changes under the one condition.
            if (ny < 0) nx = -nx, ny = -ny, nz = -nz;
            for (int k = 0; k < 3; ++k) {
                v->push_back(t->p[k].x);
                v->push_back(t->p[k].y);
                v->push_back(t->p[k].z);
                n->push_back(nx);
                n->push_back(ny);
                n->push_back(nz);
            }
        }
    }
}

}  // namespace

clMap::clMap(enGameCourseId course, bool attract) : m_p(new stPimpl) {
    m_p->course = course;
    clMapData data(course, attract);
    CollectGround(data.GetGrdHeader(), &m_p->vertices, &m_p->normals);
    // One more than the course's area count: a count of 5 gives 6, and rows 0 to 4. Any other
    // course keeps 1, for which DrawArea rejects every row and GetAreaIndex returns -1.
    if (course >= 1 && course <= 4) m_p->areaMax = AREA_DATA[course - 1].m_count + 1;
    nsStandinLog::Add("clMap::clMap");
}

clMap::~clMap() { nsStandinLog::Add("clMap::~clMap"); }

void clMap::Update() { nsStandinLog::Add("clMap::Update"); }

void clMap::Draw() {
    nsStandinLog::Add("clMap::Draw");
    if (m_p->vertices.empty()) return;
    // The course's map light reaches GL through the render state.
    if (clRenderState* rs = clRenderState::getInstance()) rs->Setup();
    const GLboolean material = glIsEnabled(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glDisable(GL_TEXTURE_2D);
    // Turning a normal over does not reorder the corners, so triangles may wind either way; with
    // culling on, some could vanish.
    glDisable(GL_CULL_FACE);
    glColor4f(0.55f, 0.55f, 0.55f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_p->vertices.data());
    glNormalPointer(GL_FLOAT, 0, m_p->normals.data());
    // Three floats make a corner: two triangles are 18 floats and 6 corners.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_p->vertices.size() / 3));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (!material) glDisable(GL_COLOR_MATERIAL);
}

// The sky colour wherever nothing was drawn: a quad on the far plane passes
// only where the depth buffer still holds its clear value.
void clMap::DrawSkydoom() {
    nsStandinLog::Add("clMap::DrawSkydoom");
    // The attribute stack does not hold the matrices themselves, so both are pushed separately and
    // popped again below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
    // With identity matrices, z = 1 lands on depth 1.0, the usual clear value. GL_LESS would
    // reject that equal depth and no sky would appear.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glColor4f(0.55f, 0.7f, 0.9f, 1.0f);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(-1, -1, 1), glVertex3f(1, -1, 1), glVertex3f(-1, 1, 1), glVertex3f(1, 1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void clMap::DrawArea(int row) {
    // The highest row is the maximum less 2. A valid row draws the whole ground, as the triangles
    // are not split by area.
    if (row < 0 || row > GetAreaIndexMax() - 2) return;
    nsStandinLog::Add("clMap::DrawArea");
    Draw();
}

int clMap::GetAreaIndexMax() const { return m_p->areaMax; }

// Gives -1 when there is no line, game or active point for the own car, or when the line has no
// length.
int clMap::GetAreaIndex() const {
    const clLineManager* line = clLineManager::getInstance();
    const clGame* game = clGame::getInstance();
    if (!line || !game || line->m_pointCount == 0) return -1;
    const clLineManager::stPoint* p = line->GetPointData(game->m_pcbId);
    if (!p || !p->active || p->pointIndex < 0 || static_cast<uint32_t>(p->pointIndex) >= line->m_pointCount)
        return -1;
    // The distances are worked out on first use and again when the point count changes. The table
    // has one entry more than there are points; the last, reached by wrapping back to point 0, is
    // the full lap.
    if (m_p->odo.size() != line->m_pointCount + 1) {
        m_p->odo.assign(line->m_pointCount + 1, 0.0f);
        for (uint32_t i = 0; i < line->m_pointCount; ++i) {
            const clVector3f& a = line->m_points[i].pos;
            const clVector3f& b = line->m_points[(i + 1) % line->m_pointCount].pos;
            m_p->odo[i + 1] = m_p->odo[i] + std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                                      (b.z - a.z) * (b.z - a.z));
        }
    }
    const float total = m_p->odo.back();
    const int rows = GetAreaIndexMax() - 1;
    if (!(total > 0) || rows <= 0) return -1;
    // On a square of four points 100 apart the lap is 400; at point 2 with 5 rows, 200 / 400 * 5 =
    // 2.5 gives row 2. The next line holds the result within 0 to rows - 1.
    int a = static_cast<int>(m_p->odo[p->pointIndex] / total * rows);
    return a < 0 ? 0 : (a >= rows ? rows - 1 : a);
}
