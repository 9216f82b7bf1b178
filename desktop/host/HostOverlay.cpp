/*
 * Draws an extra scene over the game and offers touches to a handler ahead of the game's own
 * listeners. A wrapper around the current renderer appends the overlay's scene to the scenes it
 * passes on. Since the renderer may be replaced and the touch listener dropped while the game
 * runs, a frame hook puts both back. The destructor takes out the hook, the listener and the
 * wrapper.
 */
#include "desktop/host/HostOverlay.h"

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/SceneController.h"

namespace {

engine::SceneController& controller() {
    return engine::SceneController::shared();
}

/// Before every scene-graph listener of the game.
constexpr int kTouchPriority = -1000;

} // namespace

class HostOverlay::Renderer final : public engine::FrameRenderer {
public:
    explicit Renderer(engine::Scene* overlay) : overlay_(overlay) {}

    void renderFrame(const std::vector<engine::SceneLayerToDraw>& scenes) override {
        if (!inner_) {
            return;
        }
        std::vector<engine::SceneLayerToDraw> layers = scenes;
        layers.push_back({overlay_, 1.0f});
        inner_->renderFrame(layers);
    }
    bool waitsForDisplay() const override { return inner_ && inner_->waitsForDisplay(); }
    bool drawsFrames() const override { return inner_ && inner_->drawsFrames(); }

    // Not owned, and null when there was no renderer to wrap; then nothing is drawn and both
    // queries answer false.
    engine::FrameRenderer* inner_ = nullptr;

private:
    engine::Scene* overlay_;
};

HostOverlay::HostOverlay(TouchHandler handler) : root_(engine::Scene::create()) {
    root_->onEnter(); // running, so actions on its nodes step
    renderer_ = std::make_unique<Renderer>(root_.get());
    wrapRenderer();
    frameHookKey_ = controller().addFrameHook([this](double) {
        wrapRenderer();
        listen();
    });

    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing keeps a claimed one from later listeners. An
    // empty handler claims none.
    listener->onTouchBegan = [handler](engine::Touch* touch, engine::Event*) {
        return handler && handler(touch->getLocation(), false);
    };
    auto ended = [handler](engine::Touch* touch, engine::Event*) { handler(touch->getLocation(), true); };
    listener->onTouchEnded = ended;
    listener->onTouchCancelled = ended;
    listener_ = listener;
    listen();
}

void HostOverlay::listen() {
    // The game may remove every listener of the dispatcher (game over does): the overlay comes back.
    if (!listener_->isRegistered()) {
        controller().getEventDispatcher().addEventListenerWithFixedPriority(listener_, kTouchPriority);
    }
}

HostOverlay::~HostOverlay() {
    // The hook goes first, because it captures this and would put back what is removed below.
    controller().removeFrameHook(frameHookKey_);
    controller().getEventDispatcher().removeEventListener(listener_.get());
    // A renderer installed since the last wrap is left in place.
    if (controller().getRenderer() == renderer_.get()) {
        controller().setRenderer(renderer_->inner_);
    }
    root_->onExit();
    root_->cleanup();
}

void HostOverlay::wrapRenderer() {
    engine::FrameRenderer* current = controller().getRenderer();
    // Wrapping the wrapper itself would make renderFrame call itself without end.
    if (current != renderer_.get()) {
        renderer_->inner_ = current;
        controller().setRenderer(renderer_.get());
    }
}

void HostOverlay::drawAlone() {
    wrapRenderer();
    if (renderer_->inner_) {
        // Goes to inner_ directly, as the wrapper would add the overlay a second time.
        renderer_->inner_->renderFrame({{root_.get(), 1.0f}});
    }
}
