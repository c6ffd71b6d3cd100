// The player's finished run written beside the frames: the race's end hands
// its recorder over and goes on while the file is written whole on a thread
// of its own. Whatever reads or replaces the run waits for it first: a load,
// the next race's start and the end of the process.
#pragma once

#include <memory>

namespace ek {

class CSampler;

namespace RunSaver {

// Takes the recorder (reset and closed) and writes its file (CSampler::Save).
void Post(std::unique_ptr<CSampler> sampler);
// Waits until every run handed over is in its file; false when a write
// failed since the last wait.
bool Wait();

}  // namespace RunSaver

}  // namespace ek
