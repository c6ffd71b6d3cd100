/*
 * Keeps one non-owning pointer to the installed table and falls back to a static default object
 * while it is null, so a caller of get() needs no null check.
 */
#include "audio/clAudioEnvSoundPeers.h"

namespace nsAudio {

namespace {
clAudioEnvSoundPeers l_default;
clAudioEnvSoundPeers* l_installed = nullptr;
}  // namespace

clAudioEnvSoundPeers::~clAudioEnvSoundPeers() = default;

clAudioEnvSoundPeers& clAudioEnvSoundPeers::get() { return l_installed ? *l_installed : l_default; }
void clAudioEnvSoundPeers::set(clAudioEnvSoundPeers* peers) { l_installed = peers; }

}  // namespace nsAudio
