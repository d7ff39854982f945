/*
 * Turns a component's settings into calls on the current output and tracks by the clock whether
 * its clip still runs. Play takes a snapshot of the loop flag, start time, length and volume.
 * isPlaying judges from that snapshot, and OnUpdate uses it to notice the end and to pass on
 * volume changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
SourceId NextSourceId() {
    static SourceId next = 1;
    return next++;
}
}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

AudioSource::~AudioSource() {
    if (playing_) Audio::output().Stop(id_);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("Audio source on " + gameObject().name() + " has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source on " + gameObject().name() + " cannot play while inactive");
        return;
    }
    AudioOutput& output = Audio::output();
    playing_ = true;
    looping_ = loop;
    startedAt_ = Time::unscaledTime();
    length_ = output.Length(*clip);
    sentVolume_ = OutputVolume();
    output.Play(id_, clip, looping_, sentVolume_);
}

void AudioSource::Stop() {
    if (isPlaying()) Audio::output().Stop(id_);
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // A 2 s clip started at 10 counts as playing until 12; a length of 0 never runs out.
    return looping_ || length_ <= 0 || Time::unscaledTime() - startedAt_ < length_;
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnUpdate() {
    if (!playing_) return;
    if (!isPlaying()) {
        playing_ = false;  // the output ended the clip by itself
        return;
    }
    float now = OutputVolume();
    // Sent only on a difference, so a steady volume makes no calls.
    if (now != sentVolume_) {
        sentVolume_ = now;
        Audio::output().SetVolume(id_, now);
    }
}

float AudioSource::OutputVolume() const {
    float channel = isMusic ? Audio::musicVolume() : Audio::effectsVolume();
    return ClampVolume(volume) * channel;
}

}  // namespace engine
