// The engine's media at work: a sheet made at start, sprites from it (a trimmed animation, a frame stored
// turned), a sprite animation file played by the animation player, Japanese text wrapped in a box, a
// character-map counter and a button that clicks. In a window (with sound), or headless with a screenshot.
//
//   engine-media-demo [--headless] [--screenshot out.png] [--frame N] [--size WxH] [--render-driver NAME]
#include "DemoMedia.h"
#include "DemoSheet.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Window.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Application.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontMap.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// What the command line asked for. A width or height of 0 means no size was given, and an empty
// screenshot path means that no picture is wanted.
struct Options {
    bool headless = false;
    std::string screenshot;
    std::uint64_t frame = 90;
    int width = 0, height = 0;
    std::string renderDriver;
};

// Cells of 48 x 70 for ". / 0 1 ... 9", drawn with the bold face: the strip a character-map label reads.
Ref<Texture> digitStrip() {
    // The characters must stay in code order without gaps, because the label is given only the
    // first one, '.', and the cell size. '0' is two codes after '.', so it sits in the third cell,
    // at x = 96.
    const std::string chars = "./0123456789";
    TTF_Font* font = FontCache::shared().getFont(FontMap::shared().resolve("FOT-RodinPro-EB_0.otf"), 64);
    SurfacePtr strip = createRgbaSurface(48 * static_cast<int>(chars.size()), 70);
    if (!font || !strip) {
        return nullptr;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(chars[i]), {255, 230, 80, 255}));
        // A glyph that cannot be drawn leaves its cell transparent, and the cells after it keep
        // their places.
        if (!glyph) {
            continue;
        }
        // Centres the glyph in its cell: one 30 pixels wide for '0' starts at 96 + 9 = 105.
        SDL_Rect at{static_cast<int>(i) * 48 + (48 - glyph->w) / 2, (70 - glyph->h) / 2, glyph->w, glyph->h};
        // Copies the glyph's alpha as it is instead of blending it into the transparent strip.
        SDL_SetSurfaceBlendMode(glyph.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(glyph.get(), nullptr, strip.get(), &at);
    }
    return Texture::createWithSurface(std::move(strip));
}

// Builds the demo's scene at launch and owns the temporary folder its media are read from.
// Callbacks of the scene hold a raw pointer to this object, so it must outlive the run; main
// creates it before the window or the driver for that reason.
class MediaDemo : public Application {
public:
    explicit MediaDemo(Options options) : options_(std::move(options)) {}
    // The folder is still empty when the launch never got as far as naming it. The error_code form
    // keeps a failed removal from throwing out of the destructor.
    ~MediaDemo() override {
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }

    // The order matters: the files are written, their folder becomes a search path, the sheet and
    // animation are loaded by bare name, and only then are sprites created from them. A file that
    // cannot be written or loaded ends the launch with false before a scene runs.
    bool onLaunched() override {
        SceneController& controller = SceneController::shared();
        // The demo makes its own files, so it runs without the game's asset tree; the sound is read when it
        // first plays, so the folder stays until the demo ends.
        folder_ =
            std::filesystem::temp_directory_path() / ("engine-media-demo-" + std::to_string(::getpid()));
        // folder_ is set before anything is written, so the destructor also clears up after a
        // launch that fails half way. The process id in the name keeps two running demos apart.
        std::filesystem::create_directories(folder_);
        if (!demo::writeDemoSheet(folder_.string()) || !demo::writeDemoSound(folder_.string()) ||
            !demo::writeDemoAnimation(folder_.string())) {
            return false;
        }
        FileUtils::shared().addSearchPath(folder_.string());
        SheetLoadResult sheet = SpriteFrameCache::shared().addSpriteFramesWithFile("demo_sheet.plist");
        if (!sheet) {
            std::fprintf(stderr, "%s\n", sheet.error.c_str());
            return false;
        }
        if (AnimationLoadResult orbit = AnimationRegistry::shared().addFile("demo_orbit.ssbp"); !orbit) {
            std::fprintf(stderr, "%s\n", orbit.error.c_str());
            return false;
        }
        // A headless run opens no sound device, though the button's listener still asks for its
        // sound.
        if (!options_.headless) {
            AudioEngine::shared().start(AudioOutput::Device); // silent when the machine has no sound device
        }

        const Size visible = controller.getVisibleSize();
        Ref<Scene> scene = Scene::create();
        scene->addChild(LayerColor::create({24, 28, 52, 255}));

        Ref<Label> title = Label::createWithTTF("ハナタマの世界へようこそ", "FOT-RodinPro-EB_0.otf", 44);
        title->setPosition(visible.width / 2, visible.height - 90);
        scene->addChild(title);

        Ref<Label> story = Label::createWithTTF(
            "鼻が二つある丸い生き物を動かして、自分より小さい生き物をどんどん食べよう。大きくなるたびに世界が"
            "広がります。Touch or Swipe to play!",
            "FOT-RodinPro-M_0.otf", 28, {520, 0}, TextHAlignment::Left, TextVAlignment::Top);
        story->setLineHeight(42);
        story->setAdditionalKerning(1);
        story->setTextColor({230, 230, 255, 255});
        // Anchored at its top centre, the text keeps its first line in place and grows downwards
        // however many lines the wrapping gives.
        story->setAnchorPoint({0.5f, 1});
        story->setPosition(visible.width / 2, visible.height - 150);
        scene->addChild(story);

        // The frame animation: six frames at 0.1 s, for ever.
        Ref<Sprite> ball = Sprite::createWithSpriteFrameName("ball_0.png");
        // The centre line of the lower items. In a visible area 1136 high it is 548, which puts
        // the caption at 358, the counter at 293 and the button at 178.
        const float middle = visible.height / 2 - 20;
        ball->setPosition(visible.width / 2, middle);
        ball->setScale(2);
        Ref<Animation> chew = Animation::create();
        for (int i = 0; i < 6; ++i) {
            chew->addSpriteFrameWithName("ball_" + std::to_string(i) + ".png");
        }
        chew->setDelayPerUnit(0.1);
        // Six pictures of 0.1 s make one chew last 0.6 s.
        ball->runAction(RepeatForever::create(Animate::create(chew)));

        // The sprite-animation player: two small balls circling the big one, for ever.
        if (Ref<AnimationPlayer> orbit = AnimationPlayer::create("demo_orbit")) {
            // The animation's keys are offsets around (0, 0), so placing the player on the ball's
            // position makes the small balls circle it.
            orbit->setPosition(visible.width / 2, middle);
            orbit->play("demo_orbit/anime_1", 0);
            scene->addChild(orbit); // behind the ball, in front of the background
        }
        scene->addChild(ball);

        // A frame stored turned in the sheet, drawn upright and spinning.
        Ref<Sprite> arrow = Sprite::createWithSpriteFrameName("arrow.png");
        arrow->setPosition(visible.width / 2 - 200, middle);
        // The lambda holds a plain pointer because the sprite keeps the callback itself; a Ref in
        // there would make the sprite keep itself alive. Scaling by dt gives 90 degrees a second
        // at any frame rate, a full turn in 4 s.
        arrow->schedule([a = arrow.get()](float dt) { a->setRotation(a->getRotation() + 90 * dt); }, "spin");
        scene->addChild(arrow);
        Ref<Sprite> still = Sprite::createWithSpriteFrameName("arrow.png");
        still->setPosition(visible.width / 2 + 200, middle);
        still->setFlippedX(true);
        still->setOpacity(160);
        scene->addChild(still);

        // The cell size and first character must match those digitStrip draws with.
        Ref<Label> counter = Label::createWithCharMap(digitStrip(), 48, 70, '.');
        // The counter is optional: without it the scene is still built, and the button's listener
        // checks the pointer before using it.
        if (counter) {
            counter->setString("0");
            counter->setPosition(visible.width / 2, middle - 255);
            scene->addChild(counter);
        }
        Ref<Label> caption = Label::createWithSystemFont("押した回数", "FOT-RodinPro-M_0.otf", 24);
        caption->setPosition(visible.width / 2, middle - 190);
        scene->addChild(caption);

        Ref<Button> button = Button::create("button_normal.png", "button_pressed.png");
        if (button) {
            button->setTitleText("タップ");
            button->setTitleFontName("FOT-RodinPro-EB_0.otf");
            button->setTitleFontSize(32);
            button->setPressZoomEnabled(true);
            button->setPosition(visible.width / 2, middle - 370);
            // The sound starts on the press and the count goes up on the release, so a held button
            // counts once. The counter is captured as a plain pointer, which may be null;
            // otherwise the scene it was added to keeps it alive.
            button->addTouchEventListener([this, c = counter.get()](Widget*, TouchEventType type) {
                if (type == TouchEventType::Began) {
                    AudioEngine::shared().play("demo_tap.wav");
                }
                if (type == TouchEventType::Ended && c) {
                    c->setString(std::to_string(++taps_));
                }
            });
            scene->addChild(button);
        }
        // Must stay equal to the button's position above, since main aims its simulated tap here.
        buttonAt_ = Vec2(visible.width / 2, middle - 370);

        controller.runWithScene(scene);
        // The cast gives null when the controller's renderer is of another kind, and the name is
        // then not printed.
        if (auto* r = dynamic_cast<Renderer*>(controller.getRenderer()); r && !options_.headless) {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(r->getSdlRenderer(), &info) == 0) {
                std::printf("renderer: %s\n", info.name);
            }
        }
        // Only for a window; in a headless run main takes the picture through the driver.
        if (!options_.screenshot.empty() && !options_.headless) {
            scheduleWindowScreenshot(scene);
        }
        return true;
    }
    // Stops the frames while the application is in the background; the method below starts them
    // again.
    void onEnterBackground() override { SceneController::shared().stopAnimation(); }
    void onEnterForeground() override { SceneController::shared().startAnimation(); }

    Vec2 buttonPosition() const { return buttonAt_; }

private:
    // In a window, the frame asked for is saved (bars included) before it is shown, then the demo ends.
    void scheduleWindowScreenshot(Scene* scene) {
        scene->schedule(
            [this](float) {
                SceneController& controller = SceneController::shared();
                auto* renderer = dynamic_cast<Renderer*>(controller.getRenderer());
                // The counter still shows the frames already finished, so for frame 90 the request
                // is made at 89. The demo ends only once the counter has passed 90, which leaves
                // that frame time to be drawn and saved. Without a matching renderer no picture is
                // requested, but the demo still ends.
                if (controller.getFrameCount() + 1 == options_.frame && renderer) {
                    renderer->requestScreenshot(options_.screenshot, true);
                } else if (controller.getFrameCount() > options_.frame) {
                    controller.end();
                }
            },
            "screenshot");
    }

    Options options_;
    std::filesystem::path folder_;
    int taps_ = 0;
    Vec2 buttonAt_;
};

// Fills o from the arguments and returns false for an unknown option, an option whose value is
// missing, a bad size, or frame 0. On false o may be partly filled.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i onto it, so the loop does not read the value as
        // an option. Each branch that calls it has checked that the argument exists.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = next();
        } else if (a == "--frame" && i + 1 < argc) {
            // Text that is not a number becomes 0, which the last line rejects.
            o.frame = std::strtoull(next(), nullptr, 10);
        } else if (a == "--size" && i + 1 < argc) {
            // Both numbers are needed: "640x" reads only one and is refused.
            if (std::sscanf(next(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) {
                return false;
            }
        } else if (a == "--render-driver" && i + 1 < argc) {
            o.renderDriver = next();
        } else {
            return false;
        }
    }
    return o.frame > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--headless] [--screenshot out.png] [--frame N] [--size WxH] "
                     "[--render-driver NAME]\n",
                     argv[0]);
        return 2;
    }
    // The application gets its own copy, so options can still be read below.
    MediaDemo app(options);
    if (!options.headless) {
        WindowOptions w;
        w.title = "Engine media demo";
        w.width = options.width;
        w.height = options.height;
        w.renderDriver = options.renderDriver;
        return Window::run(app, w);
    }
    // A size that was not given becomes 640 x 1136.
    auto driver = HeadlessDriver::create(options.width > 0 ? options.width : 640,
                                         options.height > 0 ? options.height : 1136);
    if (!driver || !driver->launch(app)) {
        return 1;
    }
    // One tap on the button half way, so the counter shows it was heard.
    SceneController& controller = SceneController::shared();
    // With the default frame 90 the press comes after 45 frames and the release after 50. The 5
    // frames between let the press be handled on its own, and the 40 left before the picture let
    // the new count appear.
    driver->step(static_cast<int>(options.frame / 2));
    controller.queueTouch(TouchPhase::Began, 1, app.buttonPosition());
    driver->step(5);
    controller.queueTouch(TouchPhase::Ended, 1, app.buttonPosition());
    // Without a picture to take, the comma operator runs the remaining steps and then makes ok
    // true. With one, ok tells whether the picture was written.
    const bool ok = options.screenshot.empty()
                        ? (driver->step(static_cast<int>(options.frame)), true)
                        : driver->runToFrameAndCapture(options.frame, options.screenshot);
    driver->end();
    if (ok && !options.screenshot.empty()) {
        std::printf("%s: frame %llu\n", options.screenshot.c_str(),
                    static_cast<unsigned long long>(options.frame));
    }
    return ok ? 0 : 1;
}
