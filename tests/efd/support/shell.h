#pragma once
// Runs a command through the shell for the tests that play the demo's pieces in the host: its exit
// status (-1 when it did not exit) and everything it wrote.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace efdtest {

inline std::pair<int, std::string> Shell(const std::string& comando) {
    std::string saida;
    FILE* p = ::popen(comando.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        saida.append(buffer, n);
    const int estado = ::pclose(p);
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, saida};
}

} // namespace efdtest
