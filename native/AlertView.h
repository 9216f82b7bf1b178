#pragma once

#include <jni.h>
#include <string>

/// Shows one alert dialog through the host's Java alert class. Main thread only.
class AlertView {
public:
    static constexpr const char* JavaClassName = "co/jp/malvorin/AlertViewAndroid";

    /// Nothing is shown when the class or one of its methods cannot be found.
    static void showAlertView(const std::string& title, const std::string& message, int count,
                              const std::string& firstButtonText, const std::string& secondButtonText,
                              int id);
};

/// The native method the Java alert class calls with the tapped button (0 first, 1 second) and the id
/// it was given, from any thread: it only posts the answer to the main thread, where it reaches
/// AlertViewManager on the next frame.
extern "C" JNIEXPORT void JNICALL Java_co_jp_malvorin_AlertViewAndroid_onClickCallback(JNIEnv* env,
                                                                                       jobject self,
                                                                                       jint buttonType,
                                                                                       jint id);
