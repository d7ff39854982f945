/*
 * Turns the text of the music file into playable clips. A theme's notes are split into tokens,
 * each token becomes a pitch and a length, the notes are gathered into voices, and the voices go
 * to the engine to be made into one tune. The first bad voice or note abandons its theme and gives
 * a null clip, while the other theme is still read. Finished clips stay in a static map shared by
 * later loads.
 */
#include "Scripts/Data/MusicContent.h"

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;
using Reader = ContentReader;

namespace {

constexpr float kMaxBeats = 64;

// "A4" is 440 Hz; sharps with '#', flats with 'b'; octaves 0 to 8.
std::optional<float> Frequency(const std::string& name) {
    // Semitones above C, indexed by the letter minus 'A'. A and B come first yet hold the largest
    // values, because an octave starts at C.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t at = 1;
    // The accidental is optional and moves `at` on to the octave. The test below then wants
    // exactly one character left, so "A#" and "A10" both fail, and it checks the length before it
    // reads the digit.
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69, the reference for 440 Hz, and every 12 steps double the frequency.
    // F#3 gives 12 * 4 + 6 = 54, which is 15 steps lower, or about 185 Hz. A flat may cross the
    // octave: Cb4 gives 59, the same as B3.
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12);
}

// One token: a note or "-" (a rest), with ":BEATS" when it lasts other than one beat.
std::optional<engine::Note> ReadNote(const std::string& token) {
    const std::size_t colon = token.find(':');
    // Without a colon, find() gives npos and substr() takes the whole token as the pitch.
    const std::string pitch = token.substr(0, colon);
    engine::Note note;
    if (colon != std::string::npos) {
        std::istringstream beats(token.substr(colon + 1));
        // The eof() test refuses anything after the number, as in "E4:2x", and "E4:" fails for
        // want of a number. Zero, negative lengths and lengths above kMaxBeats are refused as
        // well.
        if (!(beats >> note.beats) || !beats.eof() || !(note.beats > 0) || note.beats > kMaxBeats)
            return std::nullopt;
    }
    // Comes after the length is read, so "-:0.5" is a rest of half a beat. A rest keeps the
    // frequency a new Note starts with.
    if (pitch == "-") return note;
    std::optional<float> hz = Frequency(pitch);
    if (!hz) return std::nullopt;
    note.frequencyHz = *hz;
    return note;
}

std::optional<engine::Waveform> ReadWaveform(const std::string& name) {
    if (name == "sine") return engine::Waveform::Sine;
    if (name == "square") return engine::Waveform::Square;
    if (name == "triangle") return engine::Waveform::Triangle;
    if (name == "sawtooth") return engine::Waveform::Sawtooth;
    return std::nullopt;
}

// Gives the clip for `key`, or null after a report. The fields of one voice are checked together,
// but the first voice with a problem ends the reading, so later voices go unchecked until it is
// mended.
engine::ClipPtr ReadTheme(const Reader& reader, const json& root, const char* key) {
    static constexpr const char* kDrop = "this theme stays silent";
    auto theme = root.find(key);
    if (theme == root.end() || !theme->is_object()) {
        reader.Report(key, "expected an object with beatsPerMinute and voices, got " +
                               (theme == root.end() ? "nothing" : Reader::Describe(*theme)) + "; " +
                               kDrop);
        return nullptr;
    }
    reader.WarnUnknown(*theme, key, {"beatsPerMinute", "voices"});
    float tempo = 0;
    if (!reader.ReadFloat(*theme, key, "beatsPerMinute", 20, 400, tempo, kDrop)) return nullptr;
    auto voices = theme->find("voices");
    const std::string voicesPath = Reader::Join(key, "voices");
    if (voices == theme->end() || !voices->is_array() || voices->empty()) {
        reader.Report(voicesPath,
                      "expected a list of voices, got " +
                          (voices == theme->end() ? "nothing" : Reader::Describe(*voices)) + "; " +
                          kDrop);
        return nullptr;
    }
    std::vector<engine::Voice> tune;
    for (std::size_t v = 0; v < voices->size(); ++v) {
        const json& entry = (*voices)[v];
        const std::string path = voicesPath + "[" + std::to_string(v) + "]";
        if (!entry.is_object()) {
            reader.Report(path,
                          "expected an object, got " + Reader::Describe(entry) + "; " + kDrop);
            return nullptr;
        }
        reader.WarnUnknown(entry, path, {"waveform", "volume", "notes"});
        engine::Voice voice;
        std::string waveform, notes;
        bool ok = reader.ReadString(entry, path, "waveform", waveform, kDrop);
        ok &= reader.ReadFloat(entry, path, "volume", 0, 1, voice.volume, kDrop);
        ok &= reader.ReadString(entry, path, "notes", notes, kDrop);
        if (!ok) return nullptr;
        if (auto kind = ReadWaveform(waveform)) {
            voice.waveform = *kind;
        } else {
            reader.Report(
                Reader::Join(path, "waveform"),
                "expected sine, square, triangle or sawtooth, got \"" + waveform + "\"; " + kDrop);
            return nullptr;
        }
        std::istringstream tokens(notes);
        // Extraction splits on any run of whitespace, so notes can be spaced out or lined up
        // freely in the string.
        for (std::string token; tokens >> token;) {
            std::optional<engine::Note> note = ReadNote(token);
            if (!note) {
                reader.Report(
                    Reader::Join(path, "notes"),
                    "expected notes such as E4, F#3:2 or -:0.5, got \"" + token + "\"; " + kDrop);
                return nullptr;
            }
            voice.notes.push_back(*note);
        }
        tune.push_back(std::move(voice));
    }
    // Making a tune takes a good part of a second, and the scene that plays it is built again
    // after every battle: a theme already made from the same notes is made once.
    static std::map<std::string, engine::ClipPtr> made;
    // The full text of the theme is the map key, so a change of tempo, volume or any note makes a
    // new clip, and the theme's name is included because Tune() receives it too. Members of a JSON
    // object are kept sorted, so their order in the file makes no difference. The reference lets
    // the next line fill the null entry that operator[] has just added. Only themes that passed
    // the checks above get here.
    engine::ClipPtr& clip = made[std::string(key) + theme->dump()];
    if (!clip) clip = engine::AudioClip::Tune(tune, tempo, key);
    return clip;
}

}  // namespace

// Each theme is read on its own, so one may be null while the other plays. If the file cannot be
// opened, both stay as MusicSettings starts them.
MusicSettings MusicSettings::Load(const std::string& path) {
    MusicSettings music;
    Reader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return music;
    reader.WarnUnknown(*document, "", {"menuTheme", "battleTheme"});
    music.menuTheme = ReadTheme(reader, *document, "menuTheme");
    music.battleTheme = ReadTheme(reader, *document, "battleTheme");
    return music;
}
