/*
 * Carries an alert dialog to the Java class and the tapped button back. The way out runs directly
 * on the calling thread: a static factory makes the Java object, then one instance call passes the
 * texts, the button count and the id. The way back goes through the main-thread queue to
 * AlertViewManager, which finds the dialog by that same id.
 */
#include "native/AlertView.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"
#include "native/AlertViewManager.h"

#include <cstdint>

void AlertView::showAlertView(const std::string& title, const std::string& message, int count,
                              const std::string& firstButtonText, const std::string& secondButtonText,
                              int id) {
    engine::JavaBridge& bridge = engine::javaBridge();
    engine::JavaObject alert =
        bridge.callStatic({JavaClassName, "createInstance", "()Ljava/lang/Object;"}, {}).object();
    if (!alert) {
        return;
    }
    bridge.callInstance(
        alert,
        {JavaClassName, "showAlertView",
         "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V"},
        {title, message, std::int32_t{count}, firstButtonText, secondButtonText, std::int32_t{id}});
}

extern "C" JNIEXPORT void JNICALL Java_co_jp_malvorin_AlertViewAndroid_onClickCallback(JNIEnv*, jobject,
                                                                                       jint buttonType,
                                                                                       jint id) {
    int button = buttonType;
    int dialog = id;
    // Only two plain integers are captured, so nothing from the Java call has to outlive it, and
    // the callback map is touched on the main thread alone.
    engine::MainThreadQueue::shared().post([button, dialog] {
        AlertViewManager::getInstance()->onClickCallback(static_cast<AlertViewManager::ButtonType>(button),
                                                         dialog);
    });
}
