// The state declarations' tests: one application object, offscreen, scripted modal runs.
#include "tests/support/gui_test_main.h"

int main(int argc, char** argv) {
    return testsupport::RodaTestesDeJanelas(argc, argv, "obx_decl_", "# test\n");
}
