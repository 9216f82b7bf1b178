#pragma once

namespace engine {

/// The game's application object: the host (window or phone) calls it when the process has started
/// and when the app goes to the background or comes back. One exists per process.
class Application {
public:
    virtual ~Application() = default;

    /// Before the view exists: the place to ask for surface settings.
    virtual void configureView() {}
    /// Once, when the host is ready: build the first scene. Returns false to quit.
    virtual bool onLaunched() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
};

} // namespace engine
