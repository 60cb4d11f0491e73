#pragma once
// The demo played once for all the tests of a program: a demo database, then pieces of host/demo
// played in the host on it, as its user plays them. ctest runs every test of a program in a
// process of its own, so the played folder is kept in the build folder between those processes:
// the first process plays it under a lock, the others wait for the lock and read what it left. A
// stamp of what the play depends on (the host, the demo builder, the shared libraries beside
// them, the pieces' text) tells whether a kept folder still stands for this build; when it does not, the
// folder is played again from scratch.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "shell.h"

namespace efdtest {

struct DemoTocada {
    std::filesystem::path Pasta; // the played folder: db, pecas, var/out
    std::string Erro;            // empty when the demo database was made and the common pieces played
    std::map<std::string, std::string>
        ErroDaPeca; // per piece played alone: what the host said when it failed
    std::filesystem::path Db() const { return Pasta / "db"; }
    // What the host said when the piece played alone failed (empty when it played).
    std::string ErroDe(const std::string& peca) const {
        const auto it = ErroDaPeca.find(peca);
        return it == ErroDaPeca.end() ? std::string() : it->second;
    }
    // A file the pieces wrote under var/out.
    std::filesystem::path Saida(const std::string& nome) const { return Pasta / "var" / "out" / nome; }
};

namespace detalhe {

inline std::string LeTexto(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string Marca(const std::filesystem::path& p) {
    std::error_code ec;
    const auto tamanho = std::filesystem::file_size(p, ec);
    const auto quando = std::filesystem::last_write_time(p, ec);
    return p.filename().string() + ":" + std::to_string(tamanho) + ":" +
           std::to_string(quando.time_since_epoch().count()) + "\n";
}

} // namespace detalhe

// Plays the pieces (file names in host/demo) once for every process of this build that asks for
// the same `nome`, and returns where: `comuns` in one run of the host, then each of `avulsas` in a
// run of its own on the same database, so that a piece that fails leaves the others to play. The
// failures are kept too, so that every test says them.
inline DemoTocada TocaDemo(const std::string& nome, const std::vector<std::string>& comuns,
                           const std::vector<std::string>& avulsas) {
    namespace fs = std::filesystem;
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path base = fs::path(OBX_BINARY_DIR) / "tests-demo";
    fs::create_directories(base);
    DemoTocada d;
    d.Pasta = base / nome;

    std::string carimbo;
    for (const char* b : {"obrix-host", "erpdb-demo"})
        carimbo += detalhe::Marca(bin / b);
    std::vector<fs::path> bibliotecas; // the shared libraries the host and the demo builder load
    for (const auto& e : fs::directory_iterator(bin))
        if (e.path().extension() == ".so") bibliotecas.push_back(e.path());
    std::sort(bibliotecas.begin(), bibliotecas.end());
    for (const auto& b : bibliotecas)
        carimbo += detalhe::Marca(b);
    std::vector<std::string> pecas = comuns;
    pecas.insert(pecas.end(), avulsas.begin(), avulsas.end());
    for (const auto& p : pecas)
        carimbo += p + ":" +
                   std::to_string(std::hash<std::string>{}(
                       detalhe::LeTexto(fs::path(OBX_SOURCE_DIR) / "host" / "demo" / p))) +
                   "\n";

    const std::string trava = (base / (nome + ".lock")).string();
    const int fd = ::open(trava.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        d.Erro = "cannot lock " + trava;
        if (fd >= 0) ::close(fd);
        return d;
    }
    if (detalhe::LeTexto(d.Pasta / "carimbo") != carimbo) {
        std::error_code ec;
        fs::remove_all(d.Pasta, ec);
        fs::create_directories(d.Pasta / "var" / "out");
        fs::create_directories(d.Pasta / "pecas");
        fs::create_directories(d.Pasta / "avulsas");
        for (const auto& p : comuns)
            fs::copy_file(fs::path(OBX_SOURCE_DIR) / "host" / "demo" / p, d.Pasta / "pecas" / p);
        for (const auto& p : avulsas)
            fs::copy_file(fs::path(OBX_SOURCE_DIR) / "host" / "demo" / p, d.Pasta / "avulsas" / p);
        auto host = [&](const fs::path& script) {
            return Shell("cd '" + d.Pasta.string() + "' && QT_QPA_PLATFORM=offscreen '" +
                         (bin / "obrix-host").string() + "' --db '" + d.Db().string() + "' --script '" +
                         script.string() + "' 2>&1");
        };
        const auto demo =
            Shell("'" + (bin / "erpdb-demo").string() + "' --db '" + d.Db().string() + "' 2>&1");
        if (demo.first != 0) {
            d.Erro = "erpdb-demo: " + demo.second;
        } else {
            const auto r = host(d.Pasta / "pecas");
            if (r.first != 0) d.Erro = "obrix-host: " + r.second;
        }
        for (const auto& p : avulsas) {
            if (!d.Erro.empty()) break;
            const auto r = host(d.Pasta / "avulsas" / p);
            if (r.first != 0) d.ErroDaPeca[p] = "obrix-host: " + r.second;
            std::ofstream(d.Pasta / ("erro-" + p), std::ios::binary) << d.ErroDaPeca[p];
        }
        std::ofstream(d.Pasta / "erro", std::ios::binary) << d.Erro;
        std::ofstream(d.Pasta / "carimbo", std::ios::binary) << carimbo;
    } else {
        d.Erro = detalhe::LeTexto(d.Pasta / "erro");
        for (const auto& p : avulsas)
            d.ErroDaPeca[p] = detalhe::LeTexto(d.Pasta / ("erro-" + p));
    }
    for (auto it = d.ErroDaPeca.begin(); it != d.ErroDaPeca.end();)
        it = it->second.empty() ? d.ErroDaPeca.erase(it) : std::next(it);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return d;
}

// The pieces that make the demo's EFD files: November 2024 calculated and closed (common), then the
// file of every layout code, each of its own month, through the launch of the "Arquivos" group (each
// piece alone).
inline std::vector<std::string> PecasDemoApuracao() {
    return {"20-apuracao-calculo.script", "40-fechamento.script"};
}
inline std::vector<std::string> PecasDemoEfd() {
    return {"41-efd-018.script", "42-efd-017.script", "43-efd-016.script", "44-efd-015.script",
            "45-efd-014.script", "46-efd-005.script", "47-efd-010.script", "48-efd-002.script",
            "49-efd-006.script", "50-efd-011.script", "51-efd-003.script", "52-efd-007.script",
            "53-efd-009.script", "54-efd-012.script", "55-efd-004.script", "56-efd-008.script",
            "57-efd-013.script"};
}
// The piece that writes the file of a layout code.
inline std::string PecaDoCodigo(const std::string& codigo) {
    for (const auto& p : PecasDemoEfd())
        if (p.find("-efd-" + codigo + ".") != std::string::npos) return p;
    return {};
}

} // namespace efdtest
