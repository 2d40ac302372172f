/*
 * Keeps one process-wide sink pointer, which is borrowed and not deleted here.
 */
#include "engine/audio/AudioSink.h"

namespace engine {
namespace {

AudioSink* installed = nullptr;

}  // namespace

void AudioSink::Install(AudioSink* sink) {
    installed = sink;
}

AudioSink* AudioSink::Installed() {
    return installed;
}

}  // namespace engine
