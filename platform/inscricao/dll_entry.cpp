// The exported entry of "DllInscE32.Dll". Everything else in the library is
// hidden; no exception leaves it.

#include "platform/inscricao/inscricao.h"

extern "C" __attribute__((visibility("default"))) int ConsisteInscricaoEstadual(const char* registration,
                                                                                const char* state) {
    if (registration == nullptr || state == nullptr)
        return static_cast<int>(platform::inscricao::Result::BadArguments);
    try {
        return static_cast<int>(platform::inscricao::check(registration, state));
    } catch (...) {
        return static_cast<int>(platform::inscricao::Result::BadArguments);
    }
}
