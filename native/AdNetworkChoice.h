#pragma once

#include <vector>

/// The weighted choice between the two advertisement networks, for interstitials, banners and
/// rectangles alike: rates[0] weighs AdMob, rates[1] Ad Generation. An empty list weighs 50 and 50; a
/// missing or non-finite rate weighs 0. Draws one integer k from 0 to (int)(w0 + w1), both included,
/// from the engine's shared random source; true (AdMob) when k is below w0.
bool isAdmobDrawn(const std::vector<float>& rates);
