#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/u_obrix.h"
#include "framework/validainscricao.h"
#include "platform/core/errors.h"

namespace fs = std::filesystem;

namespace {

std::string pastaExecutavel() {
    return fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

// Points CaminhoAplicacao at a folder for one test.
class ValidaInscricaoTest : public ::testing::Test {
protected:
    void TearDown() override { CaminhoAplicacao.clear(); }
    std::string erroDe(const std::string& inscricao, const std::string& uf) {
        try {
            ValidaInscricaoEstadual(inscricao, uf);
        } catch (const platform::Error& e) {
            return e.what();
        }
        return "(sem erro)";
    }
};

TEST_F(ValidaInscricaoTest, ResultsOfTheLibraryInTheApplicationFolder) {
    ASSERT_TRUE(fs::exists(pastaExecutavel() + "DllInscE32.Dll"));
    EXPECT_EQ(CaminhoDllInscricao(), pastaExecutavel() + "DllInscE32.Dll");
    struct Caso {
        const char* inscricao;
        const char* uf;
        int esperado;
    } casos[] = {
        {"110.042.490.114", "SP", 0},                               // valid, written with dots
        {"110042490114", "SP", 0},    {"110.042.490.115", "SP", 1}, // wrong check digit
        {"ISENTO", "SP", 0},          {"isento", "SP", 1},          // only the exact word is exempt
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inscricao);
        EXPECT_EQ(ValidaInscricaoEstadual(c.inscricao, c.uf), c.esperado);
    }
}

TEST_F(ValidaInscricaoTest, IsentoNeedsNoLibrary) {
    const fs::path vazia = fs::temp_directory_path() / ("obx_lookup_vazia_" + std::to_string(getpid()));
    fs::create_directories(vazia);
    CaminhoAplicacao = vazia.string() + "/";
    EXPECT_EQ(ValidaInscricaoEstadual("ISENTO", "MG"), 0);
    EXPECT_EQ(erroDe("isento", "MG"), "DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    fs::remove_all(vazia);
}

TEST_F(ValidaInscricaoTest, LibraryWithoutTheEntry) {
    CaminhoAplicacao = pastaExecutavel() + "lookup_sem_entrada/";
    ASSERT_TRUE(fs::exists(CaminhoDllInscricao()));
    EXPECT_EQ(erroDe("123", "SP"),
              "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual");
}

TEST_F(ValidaInscricaoTest, TheLibraryReceivesTheRegistrationWithoutDotsInAnsi) {
    CaminhoAplicacao = pastaExecutavel() + "lookup_falso/";
    // Kept loaded by the test, so the library's record outlives the call's unload.
    void* h = dlopen(CaminhoDllInscricao().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    auto ultima = reinterpret_cast<const char* (*)()>(dlsym(h, "UltimaChamada"));
    ASSERT_NE(ultima, nullptr);
    EXPECT_EQ(ValidaInscricaoEstadual("12.345.678-9/ X", "SP"), 7);
    EXPECT_EQ(std::string(ultima()), "12345678-9/ X|SP");
    EXPECT_EQ(ValidaInscricaoEstadual("1.2é", "PR"), 7);
    EXPECT_EQ(std::string(ultima()), "12\xE9|PR");
    dlclose(h);
}

} // namespace
