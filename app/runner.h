#pragma once
namespace app {
int runMain(int argc, char** argv);
}
