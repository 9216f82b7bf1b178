/*
 * Sets up the banner and rectangle ads through the native launcher and passes on its remote switch
 * and ranking request. The adsInitialized flag in GameManager outlives this layer, so later scenes
 * skip the setup.
 */
#include "core/GameManager.h"
#include "native/AdNetworkChoice.h"
#include "native/NativeCodeLauncher.h"
#include "play/StatusLayer.h"

void StatusLayer::initAdvertisements() {
    GameManager* gm = GameManager::getInstance();
    NativeCodeLauncher* native = NativeCodeLauncher::getInstance();
    bool admobBanner = false;
    if (bannerShown && !gm->adsInitialized) {
        admobBanner = isAdmobDrawn(native->getAdJson().bannerRates);
        if (admobBanner) {
            native->initAdmobBanner();
        } else {
            native->initADGBanner();
        }
    }
    if (!gm->adsInitialized) {
        // The rectangle goes to the network that did not get the banner. With no banner shown
        // admobBanner stays false, so AdMob serves the rectangle.
        if (admobBanner) {
            native->initADGRectangle();
            gm->admobRectangle = false;
        } else {
            native->initAdmobRectangle();
            gm->admobRectangle = true;
        }
        gm->adsInitialized = true;
    }
}

bool StatusLayer::dispHighScore() {
    return NativeCodeLauncher::getInstance()->getAdJson().dispHighScore;
}

void StatusLayer::requestRanking() {
    NativeCodeLauncher::getInstance()->getRanking();
}
