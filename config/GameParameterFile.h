#pragma once

#include "core/AdJson.h"

#include <rapidjson/document.h>

/// The game-parameter file: share texts, counts, the high-score switch and the tutorial texts go into
/// the ad and share record; prices, ratios and scores into Common.
namespace GameParameterFile {

/// Every key that is present has the type its reader expects, and no price, ratio or score is
/// negative or not finite. Short tables pass: the game's fallbacks cover them.
bool isValid(const rapidjson::Value& root);

/// Applies a valid root. Present keys set their targets; a present table replaces the Common list it
/// fills, so a second parse gives the same lists as the first. Missing keys leave their targets alone.
void apply(const rapidjson::Value& root, AdJson& record);

} // namespace GameParameterFile
