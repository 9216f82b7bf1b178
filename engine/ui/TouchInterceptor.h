#pragma once

#include "engine/events/EventDispatcher.h"

namespace engine {

class Touch;
class Widget;

/// A container that may take over touches held by widgets inside it (a scroll view takes a drag that
/// began on one of its buttons). The nearest one above a widget hears every phase of the widget's
/// touches, before the widget handles them.
class TouchInterceptor {
public:
    virtual void interceptTouch(TouchPhase phase, Widget* sender, Touch* touch) = 0;

protected:
    ~TouchInterceptor() = default;
};

} // namespace engine
