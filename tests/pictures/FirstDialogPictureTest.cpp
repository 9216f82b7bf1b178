#include "PictureMatch.h"
#include "PlayScreenPicture.h"
#include "config/GameParameterFile.h"
#include "core/UDManager.h"
#include "menus/DialogLayer.h"
#include "native/NativeCodeLauncher.h"

#include <fstream>
#include <rapidjson/document.h>
#include <sstream>
#include <string>

namespace {

/// The first game's dialog with the bundled configuration's texts, as a new player meets it.
class FirstDialogPicture : public picture_testing::PlayScreenPicture {
protected:
    void SetUp() override {
        PlayScreenPicture::SetUp();
        std::ifstream file(BUNDLED_GAME_PARAMETERS);
        std::stringstream text;
        text << file.rdbuf();
        rapidjson::Document root;
        root.Parse(text.str().c_str());
        ASSERT_TRUE(root.IsObject() && GameParameterFile::isValid(root)) << BUNDLED_GAME_PARAMETERS;
        AdJson record;
        GameParameterFile::apply(root, record);
        NativeCodeLauncher::getInstance()->setAdJson(record);
        UDManager::setDataInt(UDManager::TutorialFlagKey, 0);
        UDManager::setDataInt(UDManager::TotalGamePlayCountKey, 0);
    }

    DialogLayer* dialog() const {
        for (const auto& child : gameScene->getChildren()) {
            if (auto* found = dynamic_cast<DialogLayer*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }
};

// Each page once it has risen in (and the red time line has faded in on its page); the red line stays
// until the dialog goes, so it has to sit on the group's last page. The frame alone is compared.
TEST_F(FirstDialogPicture, EveryPageMatchesItsReferenceAndTheRedLineEndsTheGroup) {
    enter();
    ASSERT_GE(stepUntil([&] { return dialog() != nullptr; }, 10), 0);
    const std::size_t pages = dialog()->getPages().size();
    EXPECT_GE(pages, 2u);
    EXPECT_LE(pages, 4u) << "a short first dialog: the player wants to move";
    for (std::size_t page = 0; page < pages; ++page) {
        ASSERT_GE(stepUntil([&] { return dialog()->isTouchable(); }, 600), 0) << "page " << page;
        step(60); // the red line waits 1.5 time units and fades in over 0.5
        const std::string name = "first-dialog-page-" + std::to_string(page + 1);
        EXPECT_TRUE(picture_testing::matchesReference(shot(name), name, {30, 260, 580, 640}));
        tap({320, 600});
    }
    EXPECT_EQ(UDManager::getDataInt(UDManager::TutorialFlagKey, 0), 1)
        << "the tap on the last page closes the dialog";
}

} // namespace
