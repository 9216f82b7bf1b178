/*
 * Starts the analytics SDK by passing its two settings, number first, to one static Java method.
 */
#include "native/AnalyticsSdk.h"

#include "engine/java/JavaBridge.h"

void AnalyticsSdk::start(const std::string& applicationNumber, const std::string& applicationKey) {
    engine::javaBridge().callStatic({JavaClassName, "start", "(Ljava/lang/String;Ljava/lang/String;)V"},
                                    {applicationNumber, applicationKey});
}
