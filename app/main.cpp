/*
 * Program entry: the exit code is whatever runMain returns.
 */
#include "app/runner.h"

int main(int argc, char** argv) {
    return app::runMain(argc, argv);
}
