/*
 * Keeps one process-wide table of layer names, indexed by layer number, and builds masks from
 * names. An empty entry is an unnamed layer; Define keeps a name on a single layer, which lets
 * NameToLayer stop at the first match.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names{"Default"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::Define(int index, std::string name) {
    if (index < 0 || index >= kCount) {
        Log::Error("Layer " + std::to_string(index) + " (\"" + name + "\") is outside 0 to 31");
        return false;
    }
    if (name.empty()) {
        Log::Error("Layer " + std::to_string(index) + " needs a name");
        return false;
    }
    int existing = NameToLayer(name);
    // Defining a layer again under its own name passes; a different unused name replaces the old
    // one.
    if (existing >= 0 && existing != index) {
        Log::Error("Layer name \"" + name + "\" is already layer " + std::to_string(existing));
        return false;
    }
    Names()[static_cast<std::size_t>(index)] = std::move(name);
    return true;
}

std::uint32_t LayerMask::Of(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = kNothing;
    for (std::string_view name : names) {
        int layer = Layers::NameToLayer(name);
        // An unknown name is logged and skipped, and the mask still gets the others.
        if (layer < 0)
            Log::Error("Unknown layer \"" + std::string(name) + "\" in a layer mask");
        else
            mask |= Of(layer);
    }
    return mask;
}

}  // namespace engine
