#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What one key of the save may hold. The getters read a value outside it as the nearest value
/// inside, counters stop at its top, and whatever imports a save can check each value against it.
struct SavedRange {
    double defaultValue = 0;
    double low = 0;
    double high = 0;
    /// When not empty, the only values the key takes, ascending; low and high are the first and last.
    std::span<const int> only;
    /// Saved with two decimals (setDataDouble) rather than as a whole number (setDataInt).
    bool fractional = false;

    /// The allowed value nearest to `value`; between two equally near ones, the lower.
    double nearest(double value) const;
};

/// The range of a saved key, the per-kind keys of kinds 1..35 included; null for any other text.
const SavedRange* savedRangeOf(std::string_view key);

/// Every key of the save, the per-kind keys of every kind included.
std::vector<std::string> savedKeys();
