/*
 * Checks a parsed parameter document and copies its values into the running game. isValid runs
 * every type test through the small predicates above it; apply then calls the typed getters
 * without testing again, so a root must pass isValid before it reaches apply. The values take two
 * routes: some go into the record the caller passes in, which the caller still has to store, while
 * the lists and multipliers are written straight into Common and count at once.
 */
#include "config/GameParameterFile.h"

#include "config/ConfigJson.h"
#include "core/Common.h"

namespace GameParameterFile {

namespace {

using ConfigJson::absentOr;

bool isString(const rapidjson::Value& v) {
    return v.IsString();
}
// RapidJSON's IsInt accepts only whole numbers that fit a 32-bit int: 3 passes, but 3.0 is parsed
// as a double and fails. Negative numbers pass.
bool isInt(const rapidjson::Value& v) {
    return v.IsInt();
}

// Empty lists pass at both levels. A single page that is not a string rejects the whole value,
// because apply calls GetString on each one.
bool isMessageGroups(const rapidjson::Value& v) {
    if (!v.IsArray()) {
        return false;
    }
    for (const rapidjson::Value& group : v.GetArray()) {
        if (!group.IsArray()) {
            return false;
        }
        for (const rapidjson::Value& page : group.GetArray()) {
            if (!page.IsString()) {
                return false;
            }
        }
    }
    return true;
}

bool isPresentRatios(const rapidjson::Value& v) {
    return ConfigJson::isAmountObject(v, {"dailyBounus", "watchMovie"});
}

bool isShopCosts(const rapidjson::Value& v) {
    return ConfigJson::isAmountObject(v, {"bodySize", "moveSpeed", "growSpeed", "specialAttack"});
}

// An absent key keeps the old list, while an empty array empties it. Clearing first makes the
// file's entries the whole list: [100, 250] over three old prices leaves two.
void replaceList(const rapidjson::Value& root, const char* key, std::vector<double>& list) {
    auto member = root.FindMember(key);
    if (member == root.MemberEnd()) {
        return;
    }
    list.clear();
    for (const rapidjson::Value& entry : member->value.GetArray()) {
        list.push_back(entry.GetDouble());
    }
}

void setNumber(const rapidjson::Value& object, const char* key, double& target) {
    auto member = object.FindMember(key);
    if (member != object.MemberEnd()) {
        target = member->value.GetDouble();
    }
}

} // namespace

// IsObject stands first because absentOr calls FindMember, which needs an object; any other root
// stops the chain there.
bool isValid(const rapidjson::Value& root) {
    // "disp_highScore" takes any value: only the literal true switches it on.
    return root.IsObject() && absentOr(root, "share_URL", isString) &&
           absentOr(root, "share_Word", isString) && absentOr(root, "interstitial_dispcount", isInt) &&
           absentOr(root, "movie_boostcount", isInt) && absentOr(root, "TutorialMessage", isMessageGroups) &&
           absentOr(root, "NormalCost", ConfigJson::isAmountArray) &&
           absentOr(root, "stageReleaseRatio", ConfigJson::isAmountArray) &&
           absentOr(root, "memoryPresentRatio", isPresentRatios) &&
           absentOr(root, "baseScore", ConfigJson::isAmountArray) && absentOr(root, "shopCost", isShopCosts);
}

void apply(const rapidjson::Value& root, AdJson& record) {
    if (root.HasMember("share_URL")) {
        record.shareURL = root["share_URL"].GetString();
    }
    if (root.HasMember("share_Word")) {
        record.shareWord = root["share_Word"].GetString();
    }
    if (root.HasMember("interstitial_dispcount")) {
        record.interstitialDispCount = root["interstitial_dispcount"].GetInt();
    }
    if (root.HasMember("movie_boostcount")) {
        record.movieBoostCount = root["movie_boostcount"].GetInt();
    }
    if (root.HasMember("disp_highScore")) {
        // A present key with another value, such as 1 or "true", switches it off; an absent key
        // keeps the current setting.
        record.dispHighScore = root["disp_highScore"].IsTrue();
    }
    if (root.HasMember("TutorialMessage")) {
        record.tutorialMessages.clear();
        for (const rapidjson::Value& group : root["TutorialMessage"].GetArray()) {
            // The next emplace_back on the outer list may move its groups, so each group is filled
            // before another is added.
            std::vector<std::string>& pages = record.tutorialMessages.emplace_back();
            for (const rapidjson::Value& page : group.GetArray()) {
                // Passing the length keeps a page whole even if it contains a zero character.
                pages.emplace_back(page.GetString(), page.GetStringLength());
            }
        }
    }

    replaceList(root, "NormalCost", Common::CostTable);
    replaceList(root, "stageReleaseRatio", Common::StageReleaseRatioTable);
    if (root.HasMember("memoryPresentRatio")) {
        const rapidjson::Value& ratios = root["memoryPresentRatio"];
        setNumber(ratios, "dailyBounus", Common::dailyBounusRatio);
        setNumber(ratios, "watchMovie", Common::watchMovieRatio);
    }
    replaceList(root, "baseScore", Common::BaseScoreTable);
    if (root.HasMember("shopCost")) {
        const rapidjson::Value& costs = root["shopCost"];
        setNumber(costs, "bodySize", Common::shopBodySize);
        setNumber(costs, "moveSpeed", Common::shopMoveSpeed);
        setNumber(costs, "growSpeed", Common::shopGrowSpeed);
        setNumber(costs, "specialAttack", Common::shopSpecialAttack);
    }
}

} // namespace GameParameterFile
