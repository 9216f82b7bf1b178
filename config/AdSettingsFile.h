#pragma once

#include "core/AdJson.h"

#include <rapidjson/document.h>

/// The ad file: the weights of the two networks for interstitials and for banners, AdMob first.
namespace AdSettingsFile {

/// "ad_spots", its kinds, their "ads" and every spot are objects where present; a present spot has a
/// "rate" that is a finite number not below 0.
bool isValid(const rapidjson::Value& root);

/// Applies a valid root. Both rate lists are rebuilt from this file, so a second parse gives the same
/// lists as the first; a missing spot adds nothing.
void apply(const rapidjson::Value& root, AdJson& record);

} // namespace AdSettingsFile
