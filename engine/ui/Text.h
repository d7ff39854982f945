#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A stretch of text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into coloured runs by its `<color=name>`, `<color=#rrggbb>` and
// `<color=#rrggbbaa>` tags (the value may be quoted; names ignore case). Text outside tags takes
// `base`; a tagged colour's alpha is multiplied by base's, so fading a label fades all of it.
// Nested tags restore the outer colour on `</color>`; a tag left open colours the rest. Anything
// else that looks like a tag (unknown colour, malformed value, stray `</color>`, other tags) is
// kept as literal text. Neighbouring runs of one colour are merged; empty runs are dropped.
std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base);
// The same into `runs`, whose strings are reused.
void ParseColorMarkup(std::string_view text, Color base, std::vector<TextRun>& runs);

// A label. Its text may carry colour markup (see ParseColorMarkup); color is the colour of
// untagged text.
class Text : public Graphic {
  public:
    // Width and height of `plain` (markup already removed), in reference pixels.
    using MeasureFunction =
        std::function<Vec2(const std::string& plain, float fontSize, bool bold)>;

    Text() : Graphic(false) {}

    float fontSize = 40;  // reference pixels, also the line height
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    // Breaks lines at blanks where they would grow wider than the rect, as it is drawn; a word
    // wider than the rect keeps a line of its own. PreferredSize() measures the unbroken text.
    bool wrap = false;

    const std::string& text() const { return text_; }
    // Copies into the label's own room, so a text no longer than one shown before allocates
    // nothing.
    void setText(std::string_view text);

    // The text split by its markup (ParseColorMarkup with color as the base), parsed again only
    // after the text or the colour changed.
    const std::vector<TextRun>& runs() const;
    // The text as shown: markup removed.
    std::string plainText() const;
    // The size the text needs, from the measure function in use; measured again only after the
    // text, font size, boldness, screen size (real metrics depend on it) or function changed.
    Vec2 PreferredSize() const;

    // Backends with real font metrics plug them in here; an empty function restores the estimate.
    static void SetMeasure(MeasureFunction measure) {
        measure_ = std::move(measure);
        ++measureGeneration_;
    }
    // The estimate used without a backend: 0.55 x fontSize per character of the longest line,
    // fontSize per line.
    static Vec2 EstimateSize(const std::string& plain, float fontSize, bool bold);

  private:
    std::string text_;
    // runs() for text_ in runsColor_, while runsFresh_.
    mutable std::vector<TextRun> runs_;
    mutable Color runsColor_;
    mutable bool runsFresh_ = false;
    // What PreferredSize() last measured, and for what.
    struct SizeKey {
        float fontSize;
        bool bold;
        Vec2 screen;
        unsigned generation;
        bool operator==(const SizeKey&) const = default;
    };
    mutable std::string plain_;  // the text PreferredSize() measured, its storage reused
    mutable Vec2 preferredSize_;
    mutable SizeKey sizeKey_{};
    mutable bool sizeFresh_ = false;
    static inline MeasureFunction measure_;
    static inline unsigned measureGeneration_ = 0;
};

}  // namespace engine
