#include <gtest/gtest.h>

#include "engine/core/log.h"

// Opening a real window makes the system's display and bus libraries keep memory until exit; the
// leak checker is told to look only at ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libGLX\nleak:libGL.so\n"
           "leak:libEGL\nleak:libwayland\nleak:libfontconfig.so\nleak:libSDL2-2.0.so\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::setLogQuiet(true);
    return RUN_ALL_TESTS();
}
