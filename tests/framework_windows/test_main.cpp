// The base windows' tests: one application object, offscreen, scripted modal runs, and an
// installation without settings of its own.
#include "tests/support/gui_test_main.h"

int main(int argc, char** argv) {
    return testsupport::RodaTestesDeJanelas(argc, argv, "obx_windows_", "# test settings\n");
}
