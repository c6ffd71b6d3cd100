/*
 * Draws logged frame times as line strips over a frame with axes, rate marks and area names. Begin
 * saves the colour, render state and matrices and sets up plain screen-pixel drawing; the Draw
 * calls belong between it and End, which puts the saved values back. Frame, strips and averages
 * share the X and Y mappings, so they line up for logs of the same length.
 */
#include "debug/PerformanceGraph.h"

#include <cstring>
#include <string>

#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/SpriteFont.h"
#include "common/SpriteManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"
#include "system/TestModeFont.h"

namespace {

constexpr float kGuideY = 200.0f;  // where one frame time of fps lies

void Line(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

void Label(clSpriteManager* sprites, int datum, float x, float y, const std::string& text, float r, float g,
           float b) {
    clSpriteFont f(sprites);
    f.setFontType(0);
    f.setPosition(x, y);
    f.setDatrums(datum);
    f.setModulateColor(r, g, b, 1);
    f.setString(text, false);
    f.draw();
    // Rounds 0..1 to 0..255, so 0.5 gives 128. The unsigned result matters: 255 shifted left by 24
    // would not fit a signed int. Cyan (0, 1, 1) is packed as 0x00FFFFFF.
    auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
    nsTestMode::AddFrameText({text, x, y, datum, byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | 0xFFu});
}

// The GL state the graph draws in: screen pixels, y downwards, untextured,
// unlit, no blending or depth, alpha above 0 passes.
void ApplyState() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (ms) {
        clMatrix44f ortho;
        CreateOrthoMatrix(&ortho, 0, static_cast<float>(SCREEN_W), static_cast<float>(SCREEN_H), 0, -0.1f,
                          100);
        ms->LoadMatrix(MATRIX_PROJECTION, ortho);
        ms->LoadIdentity(MATRIX_VIEW);
        ms->LoadIdentity(MATRIX_MODEL);
        ms->SetRenderMatrix();
    }
    if (rs) {
        // The states are copied, changed and set back, so fields not named here keep their current
        // values.
        stTextureState t = rs->GetTextureState();
        stWriteState w = rs->GetWriteState();
        stColorState c = rs->GetColorState();
        stLightState l = rs->GetLightState();
        for (int u = 0; u < 3; ++u) t[u].enable = false;
        l.b.is_lighting = 0;
        c.b.is_color_blend = 0;
        c.b.is_color_material = 0;
        w.b.is_cull = 0;
        w.b.is_depth_test = 0;
        w.b.is_alpha_test = 1;
        w.alpha_func = GL_NOTEQUAL;
        w.alpha_clamp = 0.0f;
        w.shade_model = GL_FLAT;
        rs->SetTextureState(t);
        rs->SetWriteState(w);
        rs->SetColorState(c);
        rs->SetLightState(l);
        rs->Setup();
    }
}

}  // namespace

clPerformanceGraph::clPerformanceGraph() : m_sprite(new clSpriteManager(128)) {}
clPerformanceGraph::~clPerformanceGraph() = default;

// Scales so that one frame time reaches the guide line: with fps 60, 1000/60 ms gives a factor of
// 1 and y = 200. Longer times lie higher and are not cut off.
float clPerformanceGraph::Y(float ms) const { return bottom - ms * fps / 1000.0f * (bottom - kGuideY); }
// Index 0 lies at left and index n at right, so the last sample ends one step short of the edge.
// An empty log gives left instead of a division by zero.
float clPerformanceGraph::X(int i, int n) const { return n > 0 ? left + (right - left) / n * i : left; }

void clPerformanceGraph::Begin() {
    // Saved separately because the Draw calls change the current colour directly through
    // glColor4f.
    glGetFloatv(GL_CURRENT_COLOR, m_colour);
    if (clRenderState* rs = clRenderState::getInstance()) rs->Push();
    LayoutViewport(0, 0, SCREEN_W, SCREEN_H);
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->PushAll();
    ApplyState();
}

void clPerformanceGraph::End() {
    glColor4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
    if (clMatrixStack* ms = clMatrixStack::getInstance()) {
        ms->PopAll();
        ms->SetRenderMatrix();
    }
    if (clRenderState* rs = clRenderState::getInstance()) {
        rs->Pop();
        rs->Setup();
    }
}

// Drops the name's first five characters and breaks the rest to a width of d pixels, at 6 per
// character after a margin of 10. With d = 40 five fit, so ten remaining characters give two
// lines. Below 16 pixels nothing fits, and returning there also avoids a division by zero.
std::vector<std::string> clPerformanceGraph::AreaLines(const char* name, float d) {
    std::vector<std::string> lines;
    const size_t len = name ? std::strlen(name) : 0;
    if (len <= 5) return lines;
    const int c = static_cast<int>((d - 10.0f) / 6.0f);
    if (c < 1) return lines;
    const std::string rest(name + 5);
    for (size_t at = 0, j = 0; j <= (len - 5) / static_cast<size_t>(c); ++j, at += static_cast<size_t>(c)) {
        if (at >= rest.size()) break;
        lines.push_back(rest.substr(at, static_cast<size_t>(c < 15 ? c : 15)));
    }
    return lines;
}

void clPerformanceGraph::DrawFrame(const tdLog& log) {
    glColor4f(1, 1, 1, 1);
    Line(left, bottom, left, top);
    Line(left, bottom, right, bottom);
    glColor4f(0, 1, 1, 1);
    Line(left, kGuideY, right, kGuideY);
    // A lower rate means a longer frame, so its mark lies above the guide: with fps 60, the line
    // for 58 is 60/58, about 1.034 times, as far from the bottom.
    const float y2 = bottom - (bottom - kGuideY) * fps / (fps - 2);
    const float y5 = bottom - (bottom - kGuideY) * fps / (fps - 5);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    Line(left, y2, right, y2);
    Line(left, y5, right, y5);
    glDisable(GL_LINE_STIPPLE);

    m_sprite->begin();
    char text[32];
    const struct {
        int rate;
        float y;
    } labels[3] = {{fps, kGuideY}, {fps - 2, y2}, {fps - 5, y5}};
    for (const auto& l : labels) {
        std::snprintf(text, sizeof text, "%dfps", l.rate);
        Label(m_sprite.get(), 5, left - 10, l.y, text, 0, 1, 1);
    }

    // Areas: a tick where the own car's area changes, the ended area's name
    // under its stretch when it fits.
    const int n = static_cast<int>(log.size());
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && log[i].area == log[i - 1].area) continue;
        // A name is drawn once its area ends, at the next change; the stretch still open at the
        // end of the log gets a tick but no name.
        if (i > 0) {
            const float xg = X(start, n), d = X(i, n) - xg;
            char name[16];
            std::memcpy(name, log[start].area_name, sizeof name);
            // Cuts the name to 15 characters and guarantees an end even if the logged bytes have
            // none.
            name[15] = '\0';
            const std::vector<std::string> lines = AreaLines(name, d);
            for (size_t j = 0; j < lines.size(); ++j)
                Label(m_sprite.get(), 4, xg + d / 2, bottom + 6 + 12.0f * j, lines[j], 1, 1, 1);
        }
        start = i;
    }
    m_sprite->end();
    m_sprite->draw(0, 0, 0, 0);
    // The ticks need the graph's own state again, whatever the sprite drawing left set.
    ApplyState();
    glColor4f(1, 1, 1, 1);
    for (int i = 0; i < n; ++i)
        if (i == 0 || log[i].area != log[i - 1].area) Line(X(i, n), bottom, X(i, n), bottom + 50);
}

// The member pointer picks the time to plot, so all five curves share this loop.
void clPerformanceGraph::Strip(const tdLog& log, const clVector4f& colour,
                               float clPerformanceLogger::stLog::*field) {
    const int n = static_cast<int>(log.size());
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) glVertex2f(X(i, n), Y(log[i].*field));
    glEnd();
}

void clPerformanceGraph::DrawTotal(const tdLog& log, const clVector4f& c) {
    Strip(log, c, &clPerformanceLogger::stLog::total);
}
void clPerformanceGraph::DrawJob(const tdLog& log, const clVector4f& c) {
    Strip(log, c, &clPerformanceLogger::stLog::job);
}
void clPerformanceGraph::DrawDraw(const tdLog& log, const clVector4f& c) {
    Strip(log, c, &clPerformanceLogger::stLog::draw);
}
void clPerformanceGraph::DrawSwap(const tdLog& log, const clVector4f& c) {
    Strip(log, c, &clPerformanceLogger::stLog::swap);
}
void clPerformanceGraph::DrawMap(const tdLog& log, const clVector4f& c) {
    Strip(log, c, &clPerformanceLogger::stLog::map);
}

// Averages separate blocks of count samples and puts each point at its block's last sample. With
// 100 samples and count 30 the points lie at 29, 59 and 89, and the last 10 samples give none. A
// count below 1 is refused, as 0 would break the remainder.
void clPerformanceGraph::DrawTotalAverage(const tdLog& log, const clVector4f& colour, int count) {
    if (count < 1) return;
    const int n = static_cast<int>(log.size());
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_LINE_STRIP);
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += log[i].total;
        if ((i + 1) % count == 0) {
            glVertex2f(X(i, n), Y(sum / count));
            sum = 0;
        }
    }
    glEnd();
}
