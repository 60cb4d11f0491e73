// A library under the registration library's file name that lacks its entry.
extern "C" __attribute__((visibility("default"))) int OutraFuncao() {
    return 0;
}
