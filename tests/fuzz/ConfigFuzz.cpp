// The splash scene's configuration files on arbitrary bytes: read as each file, checked, and a valid
// one applied to the shared variables and the ad and share record, twice to the same result.
#include "FuzzScratch.h"
#include "config/AdSettingsFile.h"
#include "config/ConfigJson.h"
#include "config/GameParameterFile.h"

namespace {

bool sameRecord(const AdJson& a, const AdJson& b) {
    return a.dispHighScore == b.dispHighScore && a.interstitialRates == b.interstitialRates &&
           a.bannerRates == b.bannerRates && a.tutorialMessages == b.tutorialMessages &&
           a.interstitialDispCount == b.interstitialDispCount && a.movieBoostCount == b.movieBoostCount &&
           a.shareURL == b.shareURL && a.shareWord == b.shareWord;
}

template <class IsValid, class Apply>
void applyTwice(const rapidjson::Value& root, IsValid isValid, Apply apply) {
    if (!isValid(root)) {
        return;
    }
    AdJson once;
    apply(root, once);
    AdJson twice = once;
    apply(root, twice);
    fuzz::require(sameRecord(once, twice), "a second parse of a file gives the record of the first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::writeFile("config.json", fuzz::text(data, size));
    const std::optional<rapidjson::Document> document = ConfigJson::readObject(path);
    if (!document) {
        return 0;
    }
    fuzz::require(document->IsObject(), "a read configuration has an object at its root");
    applyTwice(*document, GameParameterFile::isValid, GameParameterFile::apply);
    applyTwice(*document, AdSettingsFile::isValid, AdSettingsFile::apply);
    return 0;
}
