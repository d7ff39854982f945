#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 physics layers of the game (GameObject::layer()), numbered 0 to 31 and optionally named.
// Layer 0 is "Default". Names are project settings: they are global and survive scene loads.
class Layers {
  public:
    static constexpr int kCount = 32;

    // The layer with `name`, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of `layer`; empty when it has none or is outside 0 to 31.
    static std::string LayerToName(int layer);
    // Names layer `index` (replacing its old name). An index outside 0 to 31, an empty name, or a
    // name another layer already has is logged as an error and changes nothing (returns false).
    static bool Define(int index, std::string name);
};

// Bit sets of layers (bit n = layer n) for queries.
class LayerMask {
  public:
    static constexpr std::uint32_t kNothing = 0;
    static constexpr std::uint32_t kEverything = 0xffffffffu;

    // The mask of one layer; nothing for a layer outside 0 to 31.
    static constexpr std::uint32_t Of(int layer) {
        return layer >= 0 && layer < Layers::kCount ? 1u << layer : kNothing;
    }
    // The mask of the named layers. An unknown name is logged as an error and adds nothing.
    static std::uint32_t Of(std::initializer_list<std::string_view> names);
    static constexpr bool Contains(std::uint32_t mask, int layer) {
        return (mask & Of(layer)) != 0;
    }
};

}  // namespace engine
