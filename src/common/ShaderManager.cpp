/*
 * Builds one shader object per table row, then checks them all, and either ends the program or
 * keeps them until the manager is destroyed. Building calls OpenGL, so a context must be current
 * before the manager is constructed.
 */
#include "common/ShaderManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

clShaderManager::clShaderManager() {
    for (int id = 0; id < SHADER_MAX; ++id) m_objects[id] = new clShaderObject(ShaderData[id]);
    // The game cannot draw without its programs: every failed row is named,
    // with its files and log, before the program ends.
    bool failed = false;
    for (int id = 0; id < SHADER_MAX; ++id) {
        if (m_objects[id]->isOpen()) continue;
        failed = true;
        const stShaderParam& r = ShaderData[id];
        std::string log = m_objects[id]->getLog();
        while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
        // Line breaks inside the log become spaces, which keeps the report at one line per row.
        for (char& c : log)
            if (c == '\n') c = ' ';
        // The log can be empty, for example when a row names a geometry shader.
        std::fprintf(stderr, "shader %d (%s, %s): %s\n", id, r.vertex, r.fragment,
                     log.empty() ? "did not build" : log.c_str());
    }
    if (failed) std::exit(1);
}

clShaderManager::~clShaderManager() {
    for (clShaderObject*& o : m_objects) {
        delete o;
        o = nullptr;
    }
}

clShaderObject* clShaderManager::getShader(emShaderID id) const {
    return id >= 0 && id < SHADER_MAX ? m_objects[id] : nullptr;
}
