#include "tests/support/gui_test_main.h"

int main(int argc, char** argv) {
    return testsupport::RodaTestesDeJanelas(argc, argv, "obx_gia_", "# test settings\n");
}
