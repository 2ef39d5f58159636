#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::setLogQuiet(true);
    return RUN_ALL_TESTS();
}
