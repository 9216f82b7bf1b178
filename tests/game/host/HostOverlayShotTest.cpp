/*
 * Draws the host's ads, alert, leaderboard and video over a scene of one flat colour and compares
 * single pixels with the colour expected there, saving pictures along the way. A call to the
 * launcher or the alert manager changes the host's state, but the picture follows once a frame has
 * been drawn, so pixels are read after a step or after the overlay has drawn itself. Further tests
 * use the same set-up for the rectangle's placing and for the clicks and keys that answer an
 * alert. The controller borrows the fixture's renderer, which fixes the order of tear-down.
 */
#include "HostFixture.h"
#include "core/GameManager.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "native/ADFMovieReward.h"
#include "native/AlertViewManager.h"
#include "native/NativeCodeLauncher.h"

#include <filesystem>
#include <functional>

namespace {

/// The host's overlays drawn headless over a plain game scene, checked by their colours and written to
/// PNG files (in the build's shots folder) to be looked at.
class HostOverlayShotTest : public host_testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // As many pixels as the screen has design points, which lets at() turn a point into a
        // pixel without scaling.
        renderer_ = engine::HeadlessRenderer::create(640, 1136);
        ASSERT_NE(renderer_, nullptr);
        controller().setRenderer(renderer_.get());
        gameScene(engine::Color4B{40, 120, 60, 255});
        std::filesystem::create_directories(HOST_SHOT_DIR);
    }
    // The controller holds a bare pointer to the renderer, so the host goes first, then the
    // pointer is cleared, and the renderer is destroyed last. The base class uninstalls the host a
    // second time, which must do nothing.
    void TearDown() override {
        uninstallDesktopHost();
        controller().setRenderer(nullptr);
        renderer_.reset();
        HostFixture::TearDown();
    }

    /// Replaces the running scene with a new one filled with a colour.
    void gameScene(engine::Color4B fill, double fadeSeconds = 0) {
        engine::Ref<engine::Scene> next = engine::Scene::create();
        next->addChild(engine::LayerColor::create(fill));
        controller().replaceScene(next, fadeSeconds);
    }
    /// The pixel at a design point (one pixel per point, y up).
    SDL_Color at(float x, float y) const {
        // Rows count from the top: y = 20 is row 1116, and 1136 - 50 is row 50. A y of 0 would
        // give row 1136, one past the last, so points need a y above 0.
        return renderer_->getPixel(static_cast<int>(x), static_cast<int>(1136 - y));
    }
    void shot(const std::string& name) {
        EXPECT_TRUE(renderer_->saveScreenshot(std::string(HOST_SHOT_DIR) + "/" + name + ".png"));
    }
    static void expectColour(SDL_Color got, int r, int g, int b) {
        EXPECT_EQ(got.r, r);
        EXPECT_EQ(got.g, g);
        EXPECT_EQ(got.b, b);
    }
    static NativeCodeLauncher& launcher() { return *NativeCodeLauncher::getInstance(); }

    std::unique_ptr<engine::HeadlessRenderer> renderer_;
};

TEST_F(HostOverlayShotTest, BannerAndRectangleStayOverTheGameThroughSceneChanges) {
    launcher().initAdmobBanner();
    launcher().initADGRectangle();
    // Sends showRectangle to Ad Generation, the network initialised just above. The placeholder's
    // colour tells the networks apart: the AdMob banner is yellowish, the Ad Generation rectangle
    // light blue.
    GameManager::getInstance()->admobRectangle = false;
    launcher().showRectangle(true);
    step();
    shot("banner_and_rectangle");
    expectColour(at(20, 1136 - 50), 255, 226, 150); // the banner, inside its frame
    expectColour(at(320, 700), 170, 220, 255);      // the rectangle
    expectColour(at(20, 20), 40, 120, 60);          // the game beside them

    gameScene({120, 40, 40, 255}, 0.5);
    // Ten frames fall inside the half-second fade. The banner must have its full colour even then,
    // which shows that it is drawn above the transition and not blended with the scenes.
    step(10);
    expectColour(at(20, 1136 - 50), 255, 226, 150);
    step(40);
    shot("banner_after_scene_change");
    expectColour(at(20, 1136 - 50), 255, 226, 150);
    expectColour(at(20, 20), 120, 40, 40);

    launcher().showRectangle(false);
    step();
    expectColour(at(320, 700), 120, 40, 40);
}

// Moves the rectangle through made-up screens. Its own place is centred at height 590; a button
// there pushes it to a free place, while a dialog under it hides it altogether. The cases pin down
// what counts as a dialog: a picture with a button inside it, whether the button is the picture's
// child or its sibling.
TEST_F(HostOverlayShotTest, TheRectangleCoversNoButtonNorTheDialogItSitsOn) {
    launcher().initADGRectangle();
    GameManager::getInstance()->admobRectangle = false;
    auto sized = [](engine::Ref<engine::Node> node, engine::Vec2 centre, engine::Size size) {
        node->setContentSize(size);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(centre);
        return node;
    };
    struct Case {
        const char* name;
        std::function<void(engine::Scene&)> build;
        bool shown;
        float centreY;
    };
    const Case cases[] = {
        {"an empty screen", [](engine::Scene&) {}, true, 590},
        {"a button in its place: the nearest free place below",
         [&](engine::Scene& scene) {
             scene.addChild(sized(engine::Button::create(), {320, 590}, {100, 100}));
         },
         true, 370},
        {"a dialog filling the field, holding its button",
         [&](engine::Scene& scene) {
             // The frame's lower left corner is at (320 - 260, 568 - 220) = (60, 348), so its
             // child button at (260, 85) is centred at (320, 433) on the screen.
             engine::Ref<engine::Node> frame = sized(engine::Sprite::create(), {320, 568}, {520, 440});
             frame->addChild(sized(engine::Button::create(), {260, 85}, {260, 80}));
             scene.addChild(frame);
             scene.addChild(sized(engine::Button::create(), {320, 70}, {120, 120})); // the bottom row
         },
         false, 0},
        {"a dialog's frame laid out beside its button",
         [&](engine::Scene& scene) {
             engine::Ref<engine::Node> layout = engine::Node::create();
             layout->addChild(sized(engine::Sprite::create(), {320, 520}, {560, 540}));
             layout->addChild(sized(engine::Button::create(), {320, 372}, {260, 80}));
             scene.addChild(layout);
             scene.addChild(sized(engine::Button::create(), {320, 70}, {120, 120}));
         },
         false, 0},
        {"a picture of the screen below under a button",
         [&](engine::Scene& scene) {
             // Picture and button overlap here too, the picture reaching from 225 to 675 and the
             // button from 174 to 286. They hang under different parents, though, so this is no
             // dialog and the rectangle keeps its place.
             engine::Ref<engine::Node> field = engine::Node::create();
             field->addChild(sized(engine::Sprite::create(), {320, 450}, {320, 450}));
             engine::Ref<engine::Node> result = engine::Node::create();
             result->addChild(sized(engine::Button::create(), {320, 230}, {420, 112}));
             scene.addChild(field);
             scene.addChild(result);
         },
         true, 590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        c.build(*scene);
        controller().replaceScene(scene, 0);
        step();
        launcher().showRectangle(true);
        step();
        // The area is read just for a rectangle that is shown; hidden cases carry a placeholder 0
        // as their centre.
        ASSERT_EQ(host().isRectangleShown(), c.shown);
        if (c.shown) {
            const engine::Rect area = host().rectangleArea();
            EXPECT_FLOAT_EQ(area.origin.y + area.size.height / 2, c.centreY);
        }
    }
    // The dialog goes: the rectangle comes back in its own place.
    controller().replaceScene(engine::Scene::create(), 0);
    // No new request is made: the one from the last case still stands after the scene change.
    step();
    EXPECT_TRUE(host().isRectangleShown());
    EXPECT_FLOAT_EQ(host().rectangleArea().origin.y + host().rectangleArea().size.height / 2, 590);
}

TEST_F(HostOverlayShotTest, AnInterstitialCoversTheScreen) {
    launcher().showADGInterstitial();
    step();
    shot("interstitial");
    expectColour(at(20, 20), 170, 220, 255);
    // With the frame above this makes 121, just past the two seconds after which an interstitial
    // closes by itself.
    step(120);
    expectColour(at(20, 20), 40, 120, 60);
}

TEST_F(HostOverlayShotTest, TheAlertIsModalAndAnsweredByItsButton) {
    HostSettings settings;
    settings.interactive = true; // waits for a click
    install(settings);
    step();
    std::vector<int> answers;
    AlertViewManager::getInstance()->showAlertView(
        "", "必要データのダウンロードに失敗しました\n電波状態等を確認してください",
        [&](AlertViewManager::ButtonType b) { answers.push_back(b); }, AlertViewManager::Two, "再試行",
        "キャンセル");
    step();
    shot("alert");
    expectColour(at(320, 1136 / 2.0f + 150), 250, 250, 250);
    // Two seconds, long enough for a scripted answer to have come; an interactive host has to go
    // on waiting.
    step(120);
    EXPECT_TRUE(host().isAlertShown()); // nobody clicked
    // A click outside the buttons does nothing; one on the second button answers it.
    controller().queueTouch(engine::TouchPhase::Began, 0, {320, 1000});
    controller().queueTouch(engine::TouchPhase::Ended, 0, {320, 1000});
    step();
    EXPECT_TRUE(host().isAlertShown());
    // Works out to (465, 443), right of the middle and below it, on the second button.
    engine::Vec2 second{320 + 145, 1136 / 2.0f - 190 + 20 + 45};
    controller().queueTouch(engine::TouchPhase::Began, 0, second);
    controller().queueTouch(engine::TouchPhase::Ended, 0, second);
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(HostOverlayShotTest, TheAlertAnswersEnterAndEscape) {
    HostSettings settings;
    settings.interactive = true;
    install(settings);
    std::vector<int> answers;
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE}) {
        AlertViewManager::getInstance()->showAlertView(
            "t", "m", [&](AlertViewManager::ButtonType b) { answers.push_back(b); }, AlertViewManager::Two,
            "a", "b");
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        EXPECT_TRUE(host().handleEvent(event));
        // Taken after the key was handled, so it relies on the answer being posted for a later
        // frame: a callback run inside handleEvent would already be counted, and the wait would
        // look for one answer too many.
        std::size_t expected = answers.size() + 1;
        ASSERT_TRUE(runUntil([&] { return answers.size() == expected; }));
    }
    EXPECT_EQ(answers, (std::vector<int>{0, 1}));
}

TEST_F(HostOverlayShotTest, TheLeaderboardShowsTheTopTen) {
    // Two games more than the board keeps, so the lowest two drop out. The ranking opened below is
    // given the last game's score, 12 * 1234567 = 14814804.
    for (int i = 1; i <= 12; ++i) {
        host().recordGame(1234567.0 * i, i, 100 * i);
    }
    launcher().showRanking(14814804, 12, 7800);
    step();
    shot("leaderboard");
    expectColour(at(40, 1136 / 2.0f), 25, 45, 80);
}

TEST_F(HostOverlayShotTest, TheVideoCountsDownOverTheStoppedGame) {
    HostSettings settings;
    settings.interactive = true;
    install(settings);
    Adfurikun::ADFMovieReward::play("app");
    EXPECT_TRUE(host().isVideoPlaying());
    step();
    shot("video");
    expectColour(at(20, 20), 8, 8, 12);

    // While the game draws no frames, the host draws the video itself.
    controller().stopAnimation();
    // Puts a light scene underneath, so a dark pixel can come from nothing but the video drawn by
    // the overlay itself.
    gameScene({200, 200, 200, 255});
    host().overlay().drawAlone();
    expectColour(at(20, 20), 8, 8, 12);
    controller().startAnimation();

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_TRUE(host().handleEvent(click)); // closes it early
    // The click asks for the end, and the video is gone some frames later, so frames are run until
    // the host says so. The light scene must then be visible again.
    ASSERT_TRUE(runUntil([&] { return !host().isVideoPlaying(); }));
    step();
    expectColour(at(20, 20), 200, 200, 200);
}

} // namespace
