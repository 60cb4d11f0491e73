// Unit U_OBRIX: the shared database routines, on an in-memory ERP database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <tuple>

#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "tests/framework/fixture.h"

using platform::DateTime;
using platform::Variant;
using platform::VarType;

namespace {

class UObrix : public DataBaseTest {};

TEST_F(UObrix, NomeEmpresa) {
    empresa(1, "Comércio são joão ltda");
    struct {
        double codigo;
        std::string esperado;
    } casos[] = {
        {0, "<Todas>"},
        {-1, "<Todas>"},
        {1, "COMéRCIO SãO JOãO LTDA"}, // only a to z change case
        {99, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeEmpresa(c.codigo), c.esperado) << c.codigo;
}

TEST_F(UObrix, LogotipoEmpresa) {
    empresa(1, "Alfa");
    executa("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(1); END;");
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // no picture
    QImage imagem(4, 3, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    platform::db::Params p;
    p.add("logo").setValue(Variant(std::string(png.constData(), static_cast<std::size_t>(png.size()))));
    p.paramByName("logo").setDataType(platform::db::FieldType::Blob);
    conexao->execute("UPDATE OBRIX_FIS.EMPRESA SET LOGOTIPO = :logo WHERE CODIGO_EMPRESA = 1", p);
    const auto logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(4, 3));
    executa("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(2); END;");
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // no such company
}

TEST_F(UObrix, SessionUserCompanyAndClock) {
    EXPECT_EQ(UsuarioAtual(), "FISCAL");
    executa("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(3); END;");
    const Variant e = EmpresaAtual();
    EXPECT_EQ(e.type(), VarType::Integer);
    EXPECT_EQ(e.asInteger(), 3);
    const double diferenca = DataServidor() - DateTime::now();
    EXPECT_LT(std::abs(diferenca), 1.0);
}

TEST_F(UObrix, ProximoSequencial) {
    const double primeiro = ProximoSequencial("  OBRIX_FIS.SQ_APURACAO_ICMS  ");
    EXPECT_EQ(ProximoSequencial("OBRIX_FIS.SQ_APURACAO_ICMS"), primeiro + 1);
    struct {
        std::string nome;
        std::string erro;
    } falhas[] = {
        {"  OBRIX_FIS.NAO_EXISTE ", "Sequence OBRIX_FIS.NAO_EXISTE não existe!"},
        {"SQ FROM DUAL --", "Sequence SQ FROM DUAL -- não existe!"},
        {"", "Sequence  não existe!"},
    };
    for (const auto& f : falhas) {
        try {
            ProximoSequencial(f.nome);
            ADD_FAILURE() << f.nome;
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), f.erro);
        }
    }
}

TEST_F(UObrix, BuscaValor) {
    empresa(2, "Alfa Ltda");
    empresa(15, "Beta SA");
    EXPECT_EQ(BuscaValor("OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(15)).asString(),
              "Beta SA");
    EXPECT_EQ(BuscaValor("OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant("2")).asString(),
              "Alfa Ltda");
    EXPECT_EQ(BuscaValor("OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL, UF", "CODIGO_EMPRESA", "UF = 'SP'", Variant(2))
                  .asString(),
              "Alfa Ltda");
    EXPECT_TRUE(
        BuscaValor("OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'RJ'", Variant(2)).isNull());
    EXPECT_TRUE(BuscaValor("OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(3)).isNull());
    // The key is bound, never spliced: a text that would change the statement finds nothing.
    EXPECT_TRUE(BuscaValor("OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL", "RAZAO_SOCIAL", "", Variant("x' OR '1' = '1"))
                    .isNull());
    EXPECT_EQ(
        BuscaValor("OBRIX_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "", Variant("Beta SA")).asInteger(),
        15);
    // The names enter the statement only as plain identifiers.
    for (const auto& [tabela, colunas, chave] :
         {std::tuple{"OBRIX_FIS.EMPRESA --", "RAZAO_SOCIAL", "CODIGO_EMPRESA"},
          {"OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL FROM DUAL --", "CODIGO_EMPRESA"},
          {"OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL,", "CODIGO_EMPRESA"},
          {"OBRIX_FIS.EMPRESA", "RAZAO_SOCIAL", "1 = 1 OR CODIGO_EMPRESA"}})
        EXPECT_THROW(BuscaValor(tabela, colunas, chave, "", Variant(2)), platform::db::DatabaseError)
            << colunas;
}

TEST(UObrixNomes, OnlyPlainIdentifiersEnterAStatement) {
    struct {
        const char* nome;
        int partes;
        bool aceito;
    } casos[] = {
        {"ATIVO", 1, true},
        {"sq_inventario_efd", 1, true},
        {"OBRIX_FIS.SQ_X$1#", 2, true},
        {"OBRIX_FIS.SQ_X", 1, false},
        {"A.B.C", 2, false},
        {"", 1, false},
        {"1ATIVO", 1, false},
        {"ATIVO --", 1, false},
        {"\"ATIVO\"", 1, false},
        {"A.", 2, false},
        {".A", 2, false},
        {"ATIVO=1 OR 1", 1, false},
    };
    for (const auto& c : casos) {
        if (c.aceito)
            EXPECT_EQ(NomeSql(c.nome, c.partes), c.nome);
        else
            EXPECT_THROW(NomeSql(c.nome, c.partes), platform::db::DatabaseError) << c.nome;
    }
    EXPECT_EQ(NomeSql(std::string(128, 'A')), std::string(128, 'A'));
    EXPECT_THROW(NomeSql(std::string(129, 'A')), platform::db::DatabaseError);
}

TEST_F(UObrix, ValorConfig) {
    EXPECT_TRUE(ValorConfig("ativa_log_auditoria").isNull()); // no configuration row
    executa(
        "INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, ATIVA_LOG_AUDITORIA, NOME_SISTEMA) VALUES (1, 0, 'X')");
    EXPECT_EQ(ValorConfig("ativa_log_auditoria").asInteger(), 0);
    EXPECT_EQ(ValorConfig("NOME_SISTEMA").asString(), "X");
    EXPECT_THROW(ValorConfig("NAO_EXISTE"), platform::db::DatabaseError);
    EXPECT_THROW(ValorConfig("1 FROM DUAL --"), platform::db::DatabaseError);
}

TEST_F(UObrix, GravaLogAuditoriaRule) {
    struct {
        const char* caso;
        const char* config; // ATIVA_LOG_AUDITORIA, nullptr: no configuration row
        const char* usuario;
        bool chave;
        int linhas;
    } casos[] = {
        {"zero_logs", "0", "FISCAL", true, 1},    {"one_does_not", "1", "FISCAL", true, 0},
        {"other_number", "2", "FISCAL", true, 0}, {"null_does_not", "NULL", "FISCAL", true, 0},
        {"no_row", nullptr, "FISCAL", true, 0},   {"owner_never", "0", "OBRIX", true, 0},
        {"switch_off", "0", "FISCAL", false, 0},
    };
    for (const auto& c : casos) {
        executa("DELETE FROM OBRIX.CONFIG_OBRIX");
        executa("DELETE FROM OBRIX.LOG_OBRIX");
        if (c.config != nullptr)
            executa(
                std::string("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, ATIVA_LOG_AUDITORIA) VALUES (1, ") +
                c.config + ")");
        conexao->setUser(c.usuario);
        LogAuditoriaAtivo = c.chave;
        std::string texto = "Inclusão do registro 10";
        GravaLogAuditoria(texto, "Insert", "F_ExportacaoEFD");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.LOG_OBRIX").asInteger(), c.linhas) << c.caso;
    }
    conexao->setUser("FISCAL");
    LogAuditoriaAtivo = false;
}

TEST_F(UObrix, GravaLogAuditoriaWritesAndCommits) {
    executa("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, ATIVA_LOG_AUDITORIA) VALUES (1, 0)");
    LogAuditoriaAtivo = true;
    conexao->startTransaction();
    executa("INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('PENDENTE', 1, 'x')");
    std::string texto = "Geração do arquivo";
    GravaLogAuditoria(texto, "Insert", "F_ExportacaoEFD");
    conexao->rollback();
    LogAuditoriaAtivo = false;
    // The block's commit also committed the caller's pending row.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION WHERE NAME = 'PENDENTE'").asInteger(), 1);
    EXPECT_EQ(
        valor("SELECT USUARIO || '|' || FORM || '|' || ACTION || '|' || OBSERVACAO FROM OBRIX.LOG_OBRIX")
            .asString(),
        "FISCAL|F_ExportacaoEFD|Insert|Geração do arquivo");
}

TEST_F(UObrix, ClausulaIn) {
    InsereClausulaIn(5, Variant(10));
    InsereClausulaIn(5, Variant(2.5));
    InsereClausulaIn(5, Variant::smallint(3));
    InsereClausulaIn(5, Variant(DateTime::fromCivil(2024, 11, 30)));
    InsereClausulaIn(5, Variant("5102"));
    InsereClausulaIn(6, Variant(1));
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5 AND NUMERO IS NOT NULL").asInteger(),
        3);
    EXPECT_EQ(valor("SELECT SUM(NUMERO) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5").asFloat(), 15.5);
    EXPECT_EQ(
        valor("SELECT TO_CHAR(DATA, 'DD/MM/YYYY') FROM OBRIX.CLAUSULA_IN WHERE DATA IS NOT NULL").asString(),
        "30/11/2024");
    EXPECT_EQ(valor("SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CARACTER IS NOT NULL").asString(), "5102");

    // The value of an integer table column (a 64-bit integer) is a number of the list.
    {
        platform::db::Query q(*conexao);
        q.setSql("SELECT CHAVE FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 6");
        q.open();
        ASSERT_EQ(q.fields(0).asVariant().type(), platform::VarType::Int64);
        InsereClausulaIn(8, q.fields(0).asVariant());
    }
    EXPECT_EQ(valor("SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 8").asInteger(), 6);

    const Variant invalidos[] = {Variant(), Variant(true)};
    for (const Variant& v : invalidos) {
        try {
            InsereClausulaIn(7, v);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 7").asInteger(), 0);

    LimpaClausulaIn(5);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5").asInteger(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 6").asInteger(), 1);
}

TEST_F(UObrix, RegistroAlterado) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    platform::db::Query q(*conexao);
    q.setSql("SELECT '     ' A, '     ' B FROM DUAL WHERE 1 = 0");
    EXPECT_FALSE(RegistroAlterado(&q)); // closed
    q.setCachedUpdates(true);
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q)); // no current record
    q.append();
    EXPECT_FALSE(RegistroAlterado(&q)); // a new record whose fields are all null
    q.fieldByName("B").setAsString("x");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.fieldByName("A").setAsString("a");
    q.post();
    q.commitUpdates();                  // the row is now as read
    EXPECT_FALSE(RegistroAlterado(&q)); // browse state
    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName("A").setAsString("a");
    EXPECT_FALSE(RegistroAlterado(&q)); // the same text again
    q.fieldByName("A").setAsString("b");
    EXPECT_TRUE(RegistroAlterado(&q));
}

TEST_F(UObrix, LeParametrosSessao) {
    const char* linhas[][3] = {
        {"*BDE*USER NAME", "3", "FISCAL"}, {"*BDE*SERVER NAME", "1", "PRODUCAO"},
        {"*BDE*X*BDE*Y", "2", "duas"},     {"OUTRA", "0", "fica"},
        {"*BDE*LANGUAGE", "4", "2"},
    };
    for (const auto& l : linhas) {
        platform::db::Params p;
        p.add("n").setAsString(l[0]);
        p.add("v").setAsInteger(std::stoi(l[1]));
        p.add("c").setAsString(l[2]);
        conexao->execute("INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES (:n, :v, :c)", p);
    }
    // Inside a caller's transaction: the rows are read and deleted there, and nothing of the
    // caller's is committed (its own row goes with its rollback).
    conexao->startTransaction();
    conexao->execute(
        "INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('DO CHAMADOR', 9, 'x')");
    EXPECT_EQ(LeParametrosSessao(), "SERVER NAME=PRODUCAO\nXY=duas\nUSER NAME=FISCAL\nLANGUAGE=2\n");
    EXPECT_TRUE(conexao->inTransaction());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION WHERE NAME LIKE '%BDE%'").asInteger(), 0);
    conexao->rollback();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION WHERE NAME = 'DO CHAMADOR'").asInteger(), 0);
    // Outside a transaction the deletion is committed at once: a second read finds nothing.
    EXPECT_EQ(LeParametrosSessao(), "SERVER NAME=PRODUCAO\nXY=duas\nUSER NAME=FISCAL\nLANGUAGE=2\n");
    EXPECT_FALSE(conexao->inTransaction());
    EXPECT_EQ(valor("SELECT C_VALUE FROM OBRIX.OBRIX_SESSION").asString(), "fica");
    EXPECT_EQ(LeParametrosSessao(), "");
}

TEST(UObrixText, SubstituiTexto) {
    struct {
        std::string texto, antigo, novo, esperado;
    } casos[] = {
        {"110.042.490.114", ".", "", "110042490114"},
        {"aaa", "a", "aa", "aaaaaa"}, // replacements are not scanned again
        {"abc", "", "x", "abc"},
        {"abcabc", "bc", "-", "a-a-"},
        {"", "a", "b", ""},
        {"São Paulo", "ã", "a", "Sao Paulo"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SubstituiTexto(c.texto, c.antigo, c.novo), c.esperado) << c.texto;
}

TEST(UObrixText, JuntaLinhas) {
    struct {
        std::string texto, esperado;
    } casos[] = {
        {"  um  \r\n  dois  ", "um dois"},
        {"um\n\ndois", "um  dois"}, // an empty line in the middle gives two blanks
        {"um\rdois\r\n", "um dois"},
        {"", ""},
        {"\t só \t", "só"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(JuntaLinhas(c.texto), c.esperado) << c.texto;
}

TEST(UObrixText, IIF) {
    struct {
        Variant condicao;
        bool verdadeiro;
    } casos[] = {
        {Variant(true), true}, {Variant(false), false}, {Variant(1), true},        {Variant(0), false},
        {Variant(-2.5), true}, {Variant("True"), true}, {Variant("False"), false}, {Variant("true"), true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IIF(c.condicao, Variant("S"), Variant("N")).asString(), c.verdadeiro ? "S" : "N");
    EXPECT_THROW(IIF(Variant("talvez"), Variant(1), Variant(2)), platform::Error);
}

TEST(UObrixText, TextoValor) {
    EXPECT_EQ(TextoValor(Variant(DateTime::fromCivil(2024, 3, 5))), "05/03/2024");
    EXPECT_EQ(TextoValor(Variant(DateTime::fromCivil(2024, 3, 5, 14, 30))), "05/03/2024 14:30:00");
    EXPECT_EQ(TextoValor(Variant(1234.5)), "1234,5");
    EXPECT_EQ(TextoValor(Variant(10)), "10");
    EXPECT_EQ(TextoValor(Variant()), "");
}

TEST(UObrixControls, HabilitaControles) {
    namespace ui = platform::ui;
    QWidget janela;
    auto* painel = new ui::Panel(&janela, "Panel1");
    auto* edit = new ui::Edit(painel, "Edit1");
    auto* botao = new ui::Button(painel, "Button1", "OK");
    auto* interno = new ui::Panel(painel, "Panel2");
    auto* check = new ui::CheckBox(interno, "CheckBox1", "X");
    auto* memo = new ui::Memo(interno, "Memo1");
    auto* data = new ui::DateEdit(interno, "DateEdit1");
    auto* rotulo = new ui::Label(interno, "Label1", "L");
    auto* combo = new ui::ComboBox(interno, "ComboBox1");
    auto* grade = new ui::DBGrid(interno, "cxGrid1");

    HabilitaControles(painel, false);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(botao->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(data->isEnabled());
    EXPECT_TRUE(rotulo->isEnabled());
    EXPECT_TRUE(combo->isEnabled()); // a plain combo box is left as it is
    EXPECT_FALSE(grade->isEnabled());
    EXPECT_TRUE(interno->isEnabled());

    HabilitaControles(painel, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(botao->isEnabled());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_TRUE(grade->isEnabled());
}

} // namespace
