#pragma once
// Runs a command through the shell for the tests that play the demo's pieces in the host: its exit
// status (-1 when it did not exit) and everything it wrote; the demo database and the host's run of
// the pieces in a folder of the test's own.
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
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

// The folder of the test programs, where erpdb-demo and obrix-host are built beside them.
inline std::string PastaDosProgramas() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// A folder of its own under the temporary folder (`nome` and the process id), made empty, with the
// `var/out` the pieces write their files to.
inline std::filesystem::path PastaDaPeca(const std::string& nome) {
    const auto dir = std::filesystem::temp_directory_path() / (nome + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "var" / "out");
    return dir;
}

// erpdb-demo making the demo database in `db` (`documentos` documents; 0: the command's default).
inline std::pair<int, std::string> CriaDemo(const std::string& db, int documentos = 0) {
    return Shell("'" + PastaDosProgramas() + "/erpdb-demo' --db '" + db + "'" +
                 (documentos > 0 ? " --documents " + std::to_string(documentos) : std::string()) + " 2>&1");
}

// obrix-host playing `script` (a piece, or a folder of pieces) on `db` from the folder `dir`, as
// `make demo` plays them.
inline std::pair<int, std::string> TocaPecas(const std::filesystem::path& dir, const std::string& db,
                                             const std::filesystem::path& script) {
    return Shell("cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" + PastaDosProgramas() +
                 "/obrix-host' --db '" + db + "' --script '" + script.string() + "' 2>&1");
}

} // namespace efdtest
