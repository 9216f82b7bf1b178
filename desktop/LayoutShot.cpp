// Renders one layout file of the asset tree headless to a PNG, so the screens can be reviewed before the
// game that fills them exists:  layout-shot <asset root> <layout.csb> <out.png> [visible height] [root y]
// (the status display's root sits at y 1000 in the game)
#include "app/GameApplication.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s <asset root> <layout.csb> <out.png> [visible height, default 1136] [root y, "
                     "default 0]\n",
                     argv[0]);
        return 2;
    }
    const int height = argc > 4 ? std::atoi(argv[4]) : 1136;
    if (height < 480 || height > 2000) {
        std::fprintf(stderr, "layout-shot: visible height %d is outside 480..2000\n", height);
        return 2;
    }
    FileUtils& files = FileUtils::shared();
    files.setAssetRoot(argv[1]);
    files.setSearchPaths(GameApplication::searchPaths());
    auto driver = HeadlessDriver::create(640, height);
    if (!driver) {
        std::fprintf(stderr, "layout-shot: no software renderer\n");
        return 1;
    }
    // A shot missing a sheet's pictures would pass for a broken screen: stop instead. The cache has
    // already said why on stderr.
    for (const char* sheet : {"Enemy_1.plist", "Enemy_2.plist", "Player_1.plist"}) {
        if (!SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
            return 1;
        }
    }
    std::string error;
    Ref<Node> layout = LayoutLoader::load(argv[2], &error);
    if (!layout) {
        std::fprintf(stderr, "layout-shot: %s\n", error.c_str());
        return 1;
    }
    if (argc > 5) {
        layout->setPositionY(static_cast<float>(std::atof(argv[5])));
    }
    Ref<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create({40, 40, 60, 255}));
    scene->addChild(layout);
    SceneController::shared().runWithScene(scene);
    if (!driver->runToFrameAndCapture(2, argv[3])) {
        std::fprintf(stderr, "layout-shot: cannot write %s\n", argv[3]);
        return 1;
    }
    driver->end();
    return 0;
}
