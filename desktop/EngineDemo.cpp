// The engine core at work without a window: a scene, a few actions and a custom event over 120 fixed
// frames, with the node states printed as they change.
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <cstdio>

using namespace engine;

namespace {

// Prints one node's state on one line. The frame counter is cast because the width of
// std::uint64_t differs between platforms while %llu expects unsigned long long.
void print(std::uint64_t frame, const Node& n) {
    std::printf("frame %3llu  %-7s pos (%6.1f, %6.1f)  scale %.2f  rot %6.1f  opacity %3d  actions %zu\n",
                static_cast<unsigned long long>(frame), n.getName().c_str(), n.getPositionX(),
                n.getPositionY(), n.getScaleX(), n.getRotation(), n.getOpacity(),
                n.getNumberOfRunningActions());
}

} // namespace

int main() {
    SceneController& controller = SceneController::shared();
    Ref<Scene> scene = Scene::create();
    controller.runWithScene(scene);

    Ref<Node> walker = Node::create();
    scene->addChild(walker, 0, "walker");
    walker->setPosition(100, 100);
    // The steps run one after another: from (100, 100) to (300, 100) by 0.5 s, a turn to 90
    // degrees by 1.0 s, then up to (300, 400) by 1.5 s, about frame 90.
    walker->runAction(
        Sequence::create({MoveBy::create(0.5, {200, 0}), EaseSineInOut::create(RotateTo::create(0.5, 90)),
                          MoveTo::create(0.5, {300, 400})}));

    Ref<Node> pulse = Node::create();
    scene->addChild(pulse, 1, "pulse");
    pulse->setPosition(320, 568);
    // One grow and shrink takes 0.6 s, or 36 frames, so the printed scales fall at different
    // points of the cycle.
    pulse->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.3, 1.3f), ScaleTo::create(0.3, 0.7f)})));

    Ref<Node> ghost = Node::create();
    scene->addChild(ghost, 2, "ghost");
    ghost->setOpacity(0);
    int stage = 1;
    // The lambda holds stage, ghost and controller by reference, so it may run only while main's
    // locals live; here it fires inside the frame loop.
    controller.getEventDispatcher().addCustomEventListener("changeStage", [&](EventCustom*) {
        ++stage;
        std::printf("frame %3llu  changeStage → stage %d\n",
                    static_cast<unsigned long long>(controller.getFrameCount()), stage);
        ghost->runAction(
            Sequence::create({FadeIn::create(0.25), DelayTime::create(0.25), FadeOut::create(0.25)}));
    });
    // After one second, about frame 60, this sends the event. The listener then starts ghost's
    // 0.75 s fade in, hold and fade out, which is over before frame 120.
    scene->runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([&] {
                                           controller.getEventDispatcher().dispatchCustomEvent("changeStage");
                                       })}));

    // Time is simulated: 120 steps of 1/60 s make 2 s however fast the loop runs.
    for (int frame = 1; frame <= 120; ++frame) {
        controller.stepFrame(1.0 / 60.0);
        if (frame % 20 == 0 || frame == 1) {
            for (Node* n : {walker.get(), pulse.get(), ghost.get()}) {
                print(controller.getFrameCount(), *n);
            }
        }
    }
    controller.end();
    return 0;
}
