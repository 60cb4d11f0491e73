#include "framework/datamodule_library.h"

#include <QFileInfo>

#include <cctype>

#include "framework/configuracao.h"
#include "platform/core/decimal.h"
#include "platform/db/db.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/application.h"

OBX_SQL_CATALOG(framework);

TDataModule_Library* DataModule_Library = nullptr;

platform::db::Connection& ConexaoDataBase() {
    platform::db::Query q;
    q.setDatabaseName(kDataBase);
    return q.connection();
}

namespace {

// The role's password is spliced into the statement that enables the role (the database
// takes no bind there): only upper-case letters and digits are accepted.
bool senhaPapelValida(const std::string& senha) {
    if (senha.empty()) return false;
    for (const char c : senha)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

} // namespace

namespace {

// The common look of the grids: Verdana 8 and Tahoma 10 point, alternating row colours, one
// sheet for plain and one for banded grid views.
platform::ui::StyleRepository* criaRepositorioEstilos(QObject* dono) {
    using platform::ui::GridStyle;
    auto* r = new platform::ui::StyleRepository(dono, "Main_StyleRepository");
    r->addStyle(GridStyle{"cxStyleConteudo", QFont("Verdana", 8), QColor(255, 255, 255), QColor(0, 0, 0)});
    r->addStyle(GridStyle{"cxStylePar", QFont("Verdana", 8), QColor(255, 255, 255), std::nullopt});
    r->addStyle(GridStyle{"cxStyleImpar", QFont("Verdana", 8), QColor(238, 243, 250), std::nullopt});
    r->addStyle(GridStyle{"cxStyleCabecalho", QFont("Tahoma", 10), QColor(212, 208, 200), QColor(0, 0, 0)});
    r->addStyle(GridStyle{"cxStyleSelecao", QFont("Verdana", 8), QColor(10, 36, 106), QColor(255, 255, 255)});
    for (const auto& [nome, bandas] : {std::pair{"Default", false}, std::pair{"Default2", true}}) {
        auto& folha = r->addStyleSheet(nome, "Windows Standard", bandas);
        folha.content = "cxStyleConteudo";
        folha.contentEven = "cxStylePar";
        folha.contentOdd = "cxStyleImpar";
        folha.header = "cxStyleCabecalho";
        folha.footer = "cxStyleCabecalho";
        folha.selection = "cxStyleSelecao";
    }
    return r;
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner) {
    setObjectName("DataModule_Library");
    Database1 = std::make_unique<platform::db::Database>("Data_Base");
    Database1->setName("Database1");
    Database1->setParams(ParametrosProjeto());
    Database1->afterConnect = [this](platform::db::Database& db) { Database1AfterConnect(db); };
    siLangDispatcher_Main = &platform::ui::LangDispatcher::main();
    Main_StyleRepository = criaRepositorioEstilos(this);
    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library() {
    if (Database1) {
        Database1->closeDataSets();
        if (Database1->attached()) Database1->detach();
    }
}

std::vector<std::string> TDataModule_Library::ParametrosProjeto() {
    std::vector<std::string> p = {
        "NET PROTOCOL=TNS",          "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8",
        "LANGDRIVER=BLLT1PT0",       "SQLQRYMODE=SERVER",    "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
        "SCHEMA CACHE TIME=-1",      "MAX ROWS=-1",          "BATCH COUNT=200",
        "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=",    "ENABLE BCD=FALSE",
        "ENABLE INTEGERS=FALSE",     "LIST SYNONYMS=NONE",   "ROWSET SIZE=20",
        "BLOBS TO CACHE=6144",       "BLOB SIZE=8192",       "DEFAULT COMPANY=1",
    };
    const Configuracao& cfg = Configuracao::instalacao();
    for (const char* chave : {"SERVER NAME", "USER NAME", "PASSWORD"})
        if (cfg.contem(chave)) p.push_back(std::string(chave) + "=" + cfg.valor(chave));
    return p;
}

void TDataModule_Library::DataModuleCreate(QObject* Sender) {
    (void)Sender;
    const std::string caminho =
        platform::ui::ss(platform::ui::application().exeDir()) + "traducaodevexpress.ini";
    if (!QFileInfo::exists(platform::ui::qs(caminho))) return;
    if (platform::ui::loadGridTexts(caminho, 1)) cxLocalizerAtivo = true;
}

void TDataModule_Library::Database1AfterConnect(platform::db::Database& Sender) {
    platform::db::Query q(Sender);
    // 1. The application role. Its password is a setting; it never appears in an error.
    const std::string senha = Configuracao::instalacao().valor("ROLE PASSWORD");
    if (!senhaPapelValida(senha))
        throw platform::Error("SET ROLE OBRIX_USER: a senha do papel não está configurada corretamente");
    try {
        q.sql().add("SET ROLE OBRIX_USER IDENTIFIED BY " + senha);
        q.execSql();
    } catch (const platform::db::DatabaseError& e) {
        std::string texto = e.text();
        for (std::size_t p; (p = texto.find(senha)) != std::string::npos;)
            texto.replace(p, senha.size(), "****");
        throw platform::db::DatabaseError(e.code(), "SET ROLE OBRIX_USER: " + texto);
    }
    q.sql().clear();
    // 2. The session's language, date and number settings.
    q.sql().setText(frameworkSql().text("nls_sessao"));
    q.execSql();
    // 3. The current company from the connection's "DEFAULT COMPANY" (1 when no number).
    q.sql().clear();
    q.sql().setText(frameworkSql().text("empresa_sessao"));
    const auto empresa = platform::textToFloat(Sender.paramValue("DEFAULT COMPANY"));
    q.paramByName("empresa").setAsFloat(empresa ? *empresa : 1.0);
    q.execSql();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    platform::db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(frameworkSql().text("empresa_sessao"));
    q.paramByName("empresa").setAsFloat(codigo_empresa);
    q.execSql();
}
