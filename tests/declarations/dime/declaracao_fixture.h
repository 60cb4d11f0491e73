#pragma once
// Shared by the tests of the state declarations: a database with the real schema on the
// connection the windows use ("Data_Base"), scripted dialogs, a temporary folder and the
// lines of a written file.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "erpdb/fixture.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/textfile.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"

namespace decltest {

namespace fs = std::filesystem;

// The lines of a Windows-1252 file with CR LF ends, as UTF-8; a line without its CR LF fails.
inline std::vector<std::string> linhas(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string texto = platform::cp1252ToUtf8(ss.str());
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < texto.size()) {
        auto fim = texto.find("\r\n", pos);
        if (fim == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << texto.substr(pos);
            out.push_back(texto.substr(pos));
            break;
        }
        out.push_back(texto.substr(pos, fim - pos));
        pos = fim + 2;
    }
    return out;
}

inline std::string conteudo(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines whose first characters are `prefixo`.
inline std::vector<std::string> comPrefixo(const std::vector<std::string>& ls, const std::string& prefixo) {
    std::vector<std::string> out;
    for (const auto& l : ls)
        if (l.rfind(prefixo, 0) == 0) out.push_back(l);
    return out;
}

// Characters of a UTF-8 line.
inline int largura(const std::string& s) {
    return platform::utf8Length(s);
}

class Base : public ::testing::Test {
protected:
    void SetUp() override {
        f.connection().setUser("FISCAL");
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        platform::ui::modalScript().enabled = true;
        platform::ui::modalScript().watchdogMs = 10000;
        platform::ui::modalScript().onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs->autoConfirmOk();
        fs::create_directories(pasta);
        // The states the documents of the tests name.
        const char* const estados[][3] = {
            {"SC", "Santa Catarina", "DE"}, {"PR", "Paraná", "FE"},  {"RS", "Rio Grande do Sul", "FE"},
            {"SP", "São Paulo", "FE"},      {"BA", "Bahia", "DE"},   {"PA", "Pará", "DE"},
            {"PE", "Pernambuco", "FE"},     {"EX", "Exterior", "FE"}};
        for (const auto& e : estados)
            sql(fmt::format("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME) VALUES ('{}', '{}')", e[0], e[1]));
    }
    void TearDown() override {
        EXPECT_EQ(dialogs->pending(), 0u) << "dialog answers left unused";
        platform::ui::clearModalActions();
        platform::ui::application().processMessages();
        dataBase.reset();
        std::error_code ec;
        fs::remove_all(pasta, ec);
    }
    std::string arquivo(const std::string& nome) const { return (pasta / nome).string(); }
    void sql(const std::string& s) { f.connection().execute(s); }
    // The files of the folder (a failed run leaves no temporary file behind).
    std::vector<std::string> arquivosDaPasta() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(pasta))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> mensagens() { return dialogs->texts(); }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    platform::ui::ScopedScriptedDialogs dialogs;
    fs::path pasta = fs::temp_directory_path() /
                     fmt::format("obx_decl_{}_{}", ::getpid(),
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

} // namespace decltest
