// The report and export windows' tests: one application object, offscreen, scripted
// modal runs, and the installation's settings of the printed reports (read once, before
// any report).
#include "tests/support/gui_test_main.h"

int main(int argc, char** argv) {
    return testsupport::RodaTestesDeJanelas(argc, argv, "obx_printbase_",
                                            "# test settings\nFOOTER CAPTION=Rodapé de teste\n");
}
