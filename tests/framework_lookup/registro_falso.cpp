// A stand-in for the state-registration library that records what it was called with.
#include <cstring>
#include <string>

namespace {
std::string ultima;
}

extern "C" __attribute__((visibility("default"))) int ConsisteInscricaoEstadual(const char* registro,
                                                                                const char* uf) {
    ultima = std::string(registro ? registro : "<null>") + "|" + (uf ? uf : "<null>");
    return 7;
}

extern "C" __attribute__((visibility("default"))) const char* UltimaChamada() {
    return ultima.c_str();
}
