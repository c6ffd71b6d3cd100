#include "testmode/TestModeFile.h"

#include "common/FileSaveSystem.h"

namespace nsTestModeFile {

bool clWriter::save(const std::string& name) const {
    return clFileSaveSystem::writeWithRetry(name, m_bytes.data(), static_cast<unsigned>(m_bytes.size()));
}

bool clReader::load(const std::string& name, size_t layoutSize) {
    // The reads below run to the layout's end: a short payload leaves zeros.
    m_bytes.assign(layoutSize, 0);
    m_pos = 0;
    clFileSaveSystem file(name, "rb");
    if (!file.isOpen()) return false;
    file.read(m_bytes.data(), 1, static_cast<unsigned>(layoutSize));
    file.close();
    return true;
}

}  // namespace nsTestModeFile
