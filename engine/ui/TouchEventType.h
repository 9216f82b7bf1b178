#pragma once

namespace engine {

/// What a widget tells its handler about a touch it holds. A touch that began on it ends as Ended only
/// when it is lifted inside the widget; lifted outside, taken over by a scroll view, or cut short by the
/// system or by the widget being switched off, it ends as Cancelled.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

} // namespace engine
