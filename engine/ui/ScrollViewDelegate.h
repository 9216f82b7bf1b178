#pragma once

namespace engine {

class ScrollView;

/// Told by a scroll view whenever it moves its content: by a finger, a glide, a spring-back, an offset set
/// at once or animated. Only real moves are told (an offset set to where it is tells nothing), and
/// actions run on the container by others are not the view's moves. Not owned by the scroll view.
class ScrollViewDelegate {
public:
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    /// Scroll views here do not zoom; kept for delegates written against the pair.
    virtual void scrollViewDidZoom(ScrollView*) {}

protected:
    ~ScrollViewDelegate() = default;
};

} // namespace engine
