#pragma once

#include <jni.h>
#include <string>

/// The one Java VM of this test program, started before the first test with the stand-in host classes
/// on its class path and -Xcheck:jni; a process can hold only one.
JavaVM* testJavaVm();
/// What the VM printed since the last call (its -Xcheck:jni warnings among it).
std::string takeJavaVmOutput();
