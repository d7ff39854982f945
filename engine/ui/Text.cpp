/*
 * Turns a label's marked-up text into coloured runs and measures the size it needs. Text::runs()
 * feeds text_ and color to ParseColorMarkup, and PreferredSize() joins those runs into plain text
 * for the plugged-in measure function or for EstimateSize. Both results are cached in mutable
 * members: setText marks them stale, while changes to public fields such as color or fontSize are
 * noticed by comparing them with the values last used.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/input/Screen.h"

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// The names must stay lower case, because ParseColorValue lowers the tag's value before comparing
// it with them.
constexpr std::array kNamedColors{
    NamedColor{"aqua", 0x00ffff},      NamedColor{"black", 0x000000},
    NamedColor{"blue", 0x0000ff},      NamedColor{"brown", 0xa52a2a},
    NamedColor{"cyan", 0x00ffff},      NamedColor{"darkblue", 0x0000a0},
    NamedColor{"fuchsia", 0xff00ff},   NamedColor{"gray", 0x808080},
    NamedColor{"green", 0x008000},     NamedColor{"grey", 0x808080},
    NamedColor{"lightblue", 0xadd8e6}, NamedColor{"lime", 0x00ff00},
    NamedColor{"magenta", 0xff00ff},   NamedColor{"maroon", 0x800000},
    NamedColor{"navy", 0x000080},      NamedColor{"olive", 0x808000},
    NamedColor{"orange", 0xffa500},    NamedColor{"purple", 0x800080},
    NamedColor{"red", 0xff0000},       NamedColor{"silver", 0xc0c0c0},
    NamedColor{"teal", 0x008080},      NamedColor{"white", 0xffffff},
    NamedColor{"yellow", 0xffff00},
};

// Returns -1 for anything that is no hex digit, so the caller has to test the sign before
// combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb", "#rrggbbaa" or a colour name.
std::optional<Color> ParseColorValue(std::string_view value) {
    // The size test keeps a value of one lone quote from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1, so six digits give an opaque colour. Each pair fills one channel:
        // "80" is 8 * 16 + 0 = 128, or about 0.502.
        std::array<float, 4> channels{0, 0, 0, 1};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    std::string lower(value);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedColor& named : kNamedColors)
        if (named.name == lower) return Color::Hex(named.rgb);
    return std::nullopt;
}

}  // namespace

void ParseColorMarkup(std::string_view text, Color base, std::vector<TextRun>& runs) {
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    // Colours to restore, innermost last; kept from call to call, so parsing allocates nothing
    // once the runs have grown to the text's.
    static thread_local std::vector<Color> outer;
    outer.clear();
    Color current = base;
    std::size_t count = 0;  // runs[count] is the next one to overwrite
    // Opens a run only when a character arrives in a new colour, which is why tags with nothing
    // between them leave no empty run and equal neighbours merge.
    auto append = [&](char c) {
        if (count == 0 || runs[count - 1].color != current) {
            if (count == runs.size()) runs.emplace_back();
            runs[count].text.clear();
            runs[count].color = current;
            ++count;
        }
        runs[count - 1].text += c;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view rest = text.substr(i);
        // With no colour to restore, a closing tag falls through and is appended character by
        // character.
        if (rest.starts_with(kClose) && !outer.empty()) {
            current = outer.back();
            outer.pop_back();
            i += kClose.size();
            continue;
        }
        // Without a '>' or a valid colour, only the '<' is appended below and scanning resumes
        // right after it, so a valid tag further on is still found.
        if (rest.starts_with(kOpen)) {
            std::size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                if (auto tagged = ParseColorValue(rest.substr(kOpen.size(), end - kOpen.size()))) {
                    outer.push_back(current);
                    current = *tagged;
                    // With a base alpha of 0.5, a tag alpha of 0.8 becomes 0.4.
                    current.a *= base.a;
                    i += end + 1;
                    continue;
                }
            }
        }
        append(text[i++]);
    }
    // Drops runs left over from an earlier, longer result.
    runs.resize(count);
}

std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    ParseColorMarkup(text, base, runs);
    return runs;
}

void Text::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    runsFresh_ = false;
    sizeFresh_ = false;
}

const std::vector<TextRun>& Text::runs() const {
    if (!runsFresh_ || runsColor_ != color) {
        ParseColorMarkup(text_, color, runs_);
        runsColor_ = color;
        runsFresh_ = true;
    }
    return runs_;
}

std::string Text::plainText() const {
    std::string plain;
    for (const TextRun& run : runs()) plain += run.text;
    return plain;
}

Vec2 Text::PreferredSize() const {
    // The generation stands in for the measure function, since std::function objects cannot be
    // compared. The text is not in the key; sizeFresh_ covers it.
    const SizeKey key{fontSize, bold, {Screen::width(), Screen::height()}, measureGeneration_};
    if (!sizeFresh_ || !(key == sizeKey_)) {
        plain_.clear();
        for (const TextRun& run : runs()) plain_ += run.text;
        preferredSize_ =
            measure_ ? measure_(plain_, fontSize, bold) : EstimateSize(plain_, fontSize, bold);
        sizeKey_ = key;
        sizeFresh_ = true;
    }
    return preferredSize_;
}

// "ab\ncde" at font size 40 has 2 lines and a longest line of 3, giving 66 by 80. An empty text
// still counts one line: 0 by 40.
Vec2 Text::EstimateSize(const std::string& plain, float fontSize, bool /*bold*/) {
    int lines = 1, characters = 0, longest = 0;
    for (unsigned char c : plain) {
        if (c == '\n') {
            ++lines;
            characters = 0;
        } else if ((c & 0xC0) != 0x80) {  // count UTF-8 code points, not bytes
            longest = std::max(longest, ++characters);
        }
    }
    return {0.55f * fontSize * static_cast<float>(longest), fontSize * static_cast<float>(lines)};
}

}  // namespace engine
