/*
 * Reads the amounts each chest can pay and the wait between free chests. Load starts from the
 * defaults in ChestSettings, opens the file through a ContentReader and fills the six lists one by
 * one with ReadAmounts. The lists do not depend on each other, so a bad one is left empty alone; a
 * file that cannot be opened gives the default interval and six empty lists.
 */
#include "Scripts/Data/ChestContent.h"

#include <optional>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;

namespace {

constexpr int kMaxAmount = 100'000'000;
constexpr std::size_t kMaxAmounts = 1000;
// A free chest is free again after at least a second and at most a year.
constexpr int kMaxIntervalSeconds = 366 * 24 * 60 * 60;

// One bad entry empties the whole list: [10, 0, 50] reports element [1] and returns an empty list,
// not {10, 50}.
std::vector<int> ReadAmounts(const ContentReader& reader, const json& root, const char* key) {
    static constexpr const char* kDrop = "this list stays empty and its chest pays the other kind";
    auto list = root.find(key);
    if (list == root.end()) {
        reader.Report(key, std::string("missing; ") + kDrop);
        return {};
    }
    if (!list->is_array() || list->empty() || list->size() > kMaxAmounts) {
        reader.Report(key, "expected a list of 1 to " + std::to_string(kMaxAmounts) +
                               " amounts, got " + ContentReader::Describe(*list) + "; " + kDrop);
        return {};
    }
    std::vector<int> amounts;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& amount = (*list)[i];
        // Compared as double before any narrowing, so 4294967301 is refused and does not wrap
        // round to 5. The type test guards get<double>, which throws on a value that is not a
        // number.
        if (!amount.is_number_integer() || amount.get<double>() < 1 ||
            amount.get<double>() > kMaxAmount) {
            reader.Report(std::string(key) + "[" + std::to_string(i) + "]",
                          "expected an integer from 1 to " + std::to_string(kMaxAmount) + ", got " +
                              ContentReader::Describe(amount) + "; " + kDrop);
            return {};
        }
        // The range test above makes this narrowing lossless.
        amounts.push_back(static_cast<int>(amount.get<std::int64_t>()));
    }
    return amounts;
}

}  // namespace

ChestSettings ChestSettings::Load(const std::string& path) {
    ChestSettings chests;
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return chests;
    // A field read below must be listed here too, or a correct file would be told that the field
    // is unknown and ignored.
    reader.WarnUnknown(
        *document, "",
        {"freeChestIntervalSeconds", "cardboardGoldPossibilities", "cardboardEnergyPossibilities",
         "goldBoxGoldPossibilities", "goldBoxEnergyPossibilities", "legendaryBoxGoldPossibilities",
         "legendaryBoxEnergyPossibilities"});
    // Files from before free chests had an interval keep the day without a word.
    if (document->contains("freeChestIntervalSeconds"))
        reader.ReadInt(*document, "", "freeChestIntervalSeconds", 1, kMaxIntervalSeconds,
                       chests.freeChestIntervalSeconds);
    chests.cardboardGoldPossibilities =
        ReadAmounts(reader, *document, "cardboardGoldPossibilities");
    chests.cardboardEnergyPossibilities =
        ReadAmounts(reader, *document, "cardboardEnergyPossibilities");
    chests.goldBoxGoldPossibilities = ReadAmounts(reader, *document, "goldBoxGoldPossibilities");
    chests.goldBoxEnergyPossibilities =
        ReadAmounts(reader, *document, "goldBoxEnergyPossibilities");
    chests.legendaryBoxGoldPossibilities =
        ReadAmounts(reader, *document, "legendaryBoxGoldPossibilities");
    chests.legendaryBoxEnergyPossibilities =
        ReadAmounts(reader, *document, "legendaryBoxEnergyPossibilities");
    return chests;
}
