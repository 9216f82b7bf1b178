/*
 * Checks a parsed ad file and turns its network weights into the two rate lists of an AdJson.
 * Checking and reading follow the same path, from ad_spots through the kind and its ads to each
 * spot's rate, with the names taken from one Kind constant per ad type. isValid must have accepted
 * a root before apply gets it, because the reading side looks up members without testing their
 * types again.
 */
#include "config/AdSettingsFile.h"

#include "config/ConfigJson.h"

#include <array>
#include <limits>

namespace AdSettingsFile {

namespace {

struct Kind {
    const char* name;
    std::array<const char*, 2> spots; // AdMob, then Ad Generation
};

constexpr Kind interstitial{"interstitial", {"admob10861", "ad_generation10836"}};
constexpr Kind banner{"banner", {"admob10837", "ad_generation10834"}};

// Rates are kept as floats: a larger one would become infinite.
bool isSpot(const rapidjson::Value& spot) {
    // The order matters: the rate is looked up only in an object, and converted only once isAmount
    // has found a number.
    return spot.IsObject() && spot.HasMember("rate") && ConfigJson::isAmount(spot["rate"]) &&
           spot["rate"].GetDouble() <= std::numeric_limits<float>::max();
}

bool isKind(const rapidjson::Value& kind, const Kind& spots) {
    if (!kind.IsObject()) {
        return false;
    }
    auto ads = kind.FindMember("ads");
    if (ads == kind.MemberEnd()) {
        return true;
    }
    if (!ads->value.IsObject()) {
        return false;
    }
    for (const char* spot : spots.spots) {
        if (!ConfigJson::absentOr(ads->value, spot, isSpot)) {
            return false;
        }
    }
    return true;
}

// Null means that some step of the path is absent, which is valid and gives an empty list.
const rapidjson::Value* ads(const rapidjson::Value& root, const char* kind) {
    auto spots = root.FindMember("ad_spots");
    if (spots == root.MemberEnd()) {
        return nullptr;
    }
    auto entry = spots->value.FindMember(kind);
    if (entry == spots->value.MemberEnd()) {
        return nullptr;
    }
    auto found = entry->value.FindMember("ads");
    return found == entry->value.MemberEnd() ? nullptr : &found->value;
}

// Entries follow the order of kind.spots, but a missing spot leaves no gap: if only the second
// network is present, its rate sits at index 0.
std::vector<float> rates(const rapidjson::Value& root, const Kind& kind) {
    std::vector<float> result;
    if (const rapidjson::Value* spots = ads(root, kind.name)) {
        for (const char* spot : kind.spots) {
            if (spots->HasMember(spot)) {
                result.push_back(static_cast<float>((*spots)[spot]["rate"].GetDouble()));
            }
        }
    }
    return result;
}

} // namespace

bool isValid(const rapidjson::Value& root) {
    if (!root.IsObject()) {
        return false;
    }
    auto spots = root.FindMember("ad_spots");
    if (spots == root.MemberEnd()) {
        return true;
    }
    const rapidjson::Value& kinds = spots->value;
    return kinds.IsObject() &&
           ConfigJson::absentOr(kinds, interstitial.name,
                                [](const auto& v) { return isKind(v, interstitial); }) &&
           ConfigJson::absentOr(kinds, banner.name, [](const auto& v) { return isKind(v, banner); });
}

void apply(const rapidjson::Value& root, AdJson& record) {
    record.interstitialRates = rates(root, interstitial);
    record.bannerRates = rates(root, banner);
}

} // namespace AdSettingsFile
