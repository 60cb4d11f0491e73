// The units that initialise themselves when the library loads (the JSON field maps) are
// inside the built plug-in and have run once it is loaded: nothing calls them, so a static
// framework linked piecemeal would silently leave them out.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/mapasjson.h"

namespace {

std::string binDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The offset of a symbol (local ones included) in the symbol table of an ELF file.
std::optional<std::uint64_t> symbolOffset(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < sizeof(Elf64_Ehdr)) return std::nullopt;
    Elf64_Ehdr eh;
    std::memcpy(&eh, b.data(), sizeof eh);
    auto section = [&](unsigned i) {
        Elf64_Shdr sh;
        std::memcpy(&sh, b.data() + eh.e_shoff + static_cast<std::size_t>(i) * eh.e_shentsize, sizeof sh);
        return sh;
    };
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr sym = section(i);
        if (sym.sh_type != SHT_SYMTAB) continue;
        const Elf64_Shdr str = section(sym.sh_link);
        for (std::size_t k = 0; k < sym.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym s;
            std::memcpy(&s, b.data() + sym.sh_offset + k * sizeof(Elf64_Sym), sizeof s);
            if (name == b.data() + str.sh_offset + s.st_name) return s.st_value;
        }
    }
    return std::nullopt;
}

TEST(UnidadesDoPlugin, TheJsonFieldMapsAreInsideTheLoadedPlugin) {
    const std::string path = binDir() + "/libtaxcalc.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    link_map* map = nullptr;
    ASSERT_EQ(dlinfo(handle, RTLD_DI_LINKMAP, &map), 0);

    struct Mapa {
        const char* simbolo;
        int entradas;
    } mapas[] = {{"MapaTitulo", 58},
                 {"MapaImpressao", 1},
                 {"MapaCedente", 11},
                 {"MapaConta", 10},
                 {"MapaConvenio", 15}};
    for (const Mapa& m : mapas) {
        SCOPED_TRACE(m.simbolo);
        const auto offset = symbolOffset(path, m.simbolo);
        ASSERT_TRUE(offset) << "not linked into the plug-in";
        // The plug-in's own variable, set by its unit's initialisation at load.
        TMapaJSON* const* variavel = reinterpret_cast<TMapaJSON* const*>(map->l_addr + *offset);
        ASSERT_NE(*variavel, nullptr);
        EXPECT_NE(variavel, &MapaTitulo); // not the test's own copy
        EXPECT_EQ((*variavel)->count(), m.entradas);
    }
    dlclose(handle);
}

} // namespace
