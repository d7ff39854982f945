/*
 * Keeps a bounded history of the play, stop and volume requests made to the headless output, and
 * holds the output and channel volumes that sources share. Requests pass through Record into a
 * ring; events() unrolls it into time order, and lines() words that copy as text. The map of clip
 * names by source lets a stop or a volume change name its clip.
 */
#include "engine/audio/AudioOutput.h"

#include <cstdio>

namespace engine {

void RecordingAudioOutput::Record(Event event) {
    if (events_.size() < kMaxEvents) {
        events_.push_back(std::move(event));
        return;
    }
    // Once full, the new event takes the oldest one's slot and the next slot becomes the oldest.
    // With oldest_ at 999, the step gives 1000 % 1000 = 0.
    events_[oldest_] = std::move(event);
    oldest_ = (oldest_ + 1) % kMaxEvents;
}

std::vector<RecordingAudioOutput::Event> RecordingAudioOutput::events() const {
    std::vector<Event> ordered(events_.begin() + static_cast<std::ptrdiff_t>(oldest_),
                               events_.end());
    // Until the ring fills, oldest_ is 0 and this adds nothing.
    ordered.insert(ordered.end(), events_.begin(),
                   events_.begin() + static_cast<std::ptrdiff_t>(oldest_));
    return ordered;
}

void RecordingAudioOutput::Play(SourceId source, const ClipPtr& clip, bool loop, float volume) {
    const std::string& name = clip ? clip->name() : std::string();
    playing_[source] = name;
    Record({Event::Kind::Play, source, name, loop, volume});
}

void RecordingAudioOutput::Stop(SourceId source) {
    // A source with no noted clip leaves no event.
    auto found = playing_.find(source);
    if (found == playing_.end()) return;
    Record({Event::Kind::Stop, source, found->second});
    // Erased after Record, whose event copies the name from this entry.
    playing_.erase(found);
}

void RecordingAudioOutput::SetVolume(SourceId source, float volume) {
    auto found = playing_.find(source);
    if (found == playing_.end()) return;
    Record({Event::Kind::Volume, source, found->second, false, volume});
}

std::vector<std::string> RecordingAudioOutput::lines() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const Event& e : events()) {
        switch (e.kind) {
            case Event::Kind::Play:
                out.push_back("played " + e.clip);
                break;
            case Event::Kind::Stop:
                out.push_back("stopped " + e.clip);
                break;
            case Event::Kind::Volume: {
                char volume[16];
                std::snprintf(volume, sizeof volume, "%.2f", e.volume);
                out.push_back("volume " + e.clip + " " + volume);
                break;
            }
        }
    }
    return out;
}

RecordingAudioOutput& Audio::recording() {
    static RecordingAudioOutput instance;
    return instance;
}

AudioOutput& Audio::output() {
    return output_ ? *output_ : recording();
}

void Audio::SetOutput(AudioOutput* output) {
    output_ = output;
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = ClampVolume(volume);
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = ClampVolume(volume);
}

}  // namespace engine
