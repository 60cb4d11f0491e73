// The framework's tests run with one application object, offscreen, and the installation
// settings of a test installation.
#include "tests/support/gui_test_main.h"

int main(int argc, char** argv) {
    return testsupport::RodaTestesDeJanelas(argc, argv, "obrix_test_framework_",
                                            "# test installation\n"
                                            "SERVER NAME=TESTE\n"
                                            "USER NAME=FISCAL\n"
                                            "PASSWORD=abcd123\n"
                                            "ROLE PASSWORD=ABCDEFGHIJKLMNOPQRSTUVWXYZ123\n");
}
