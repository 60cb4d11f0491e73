// Several sessions on one database directory: a read held open never holds another session's commit
// back and keeps seeing what it began on; a session's start (its block of settings) never waits for
// another session's open write transaction; a commit over two schemas is kept whole or not at all,
// also when its process is killed on the way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "helpers.h"

using namespace platform::db;
using dbtest::rows;

namespace {

namespace fs = std::filesystem;

constexpr int kLinhas = 2000;

// A database directory with a table in OBRIX_FIS and one in OBRIX, `kLinhas` rows each of value 1.
class LeitoresEEscritores : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("obx_db_leitores_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        auto c = Connection::openDirectory(dir.string());
        c->executeScript("CREATE TABLE OBRIX_FIS.LINHA (ID NUMBER(10) PRIMARY KEY, VALOR NUMBER(10));\n"
                         "CREATE TABLE OBRIX.TOTAL (ID NUMBER(10) PRIMARY KEY, VALOR NUMBER(10));\n");
        c->startTransaction();
        for (int i = 1; i <= kLinhas; ++i) {
            Params p;
            p.set("id", i);
            c->execute("INSERT INTO OBRIX_FIS.LINHA (ID, VALOR) VALUES (:id, 1)", p);
            c->execute("INSERT INTO OBRIX.TOTAL (ID, VALOR) VALUES (:id, 1)", p);
        }
        c->commit();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<Connection> sessao() {
        auto c = Connection::openDirectory(dir.string(), false);
        // Where it would wait, the session gives up at once: a wait shows as an error.
        sqlite3_busy_timeout(c->sqliteHandle(), 0);
        return c;
    }

    fs::path dir;
};

// A generator streams its rows (a forward-only query, its read open for as long as it runs): the
// other session commits over both schemas at once, and the stream goes on with the rows it began on.
TEST_F(LeitoresEEscritores, AReadHeldOpenNeverHoldsACommitBack) {
    auto leitor = sessao();
    auto escritor = sessao();
    Query gerador(*leitor);
    gerador.setUniDirectional(true);
    gerador.sql().setText("SELECT L.ID, L.VALOR, T.VALOR TOTAL FROM OBRIX_FIS.LINHA L "
                          "JOIN OBRIX.TOTAL T ON T.ID = L.ID ORDER BY L.ID");
    gerador.open();
    long soma = 0;
    for (int i = 0; i < 10; ++i, gerador.next())
        soma += gerador.fieldByName("VALOR").asInteger() + gerador.fieldByName("TOTAL").asInteger();
    ASSERT_EQ(sqlite3_txn_state(leitor->sqliteHandle(), "OBRIX"), SQLITE_TXN_READ)
        << "the stream holds its read open";

    // Several saves while the read stays open: each commits at once.
    for (int vez = 2; vez <= 4; ++vez) {
        escritor->startTransaction();
        escritor->execute("UPDATE OBRIX_FIS.LINHA SET VALOR = " + std::to_string(vez));
        escritor->execute("UPDATE OBRIX.TOTAL SET VALOR = " + std::to_string(vez));
        EXPECT_NO_THROW(escritor->commit()) << vez;
        EXPECT_FALSE(escritor->inTransaction());
    }
    EXPECT_NO_THROW(escritor->execute("UPDATE OBRIX_FIS.LINHA SET VALOR = 5 WHERE ID = 1"));

    // The stream reads on what it began on: every row as it was.
    for (; !gerador.eof(); gerador.next())
        soma += gerador.fieldByName("VALOR").asInteger() + gerador.fieldByName("TOTAL").asInteger();
    EXPECT_EQ(soma, 2L * kLinhas);
    gerador.close();
    EXPECT_EQ(sqlite3_txn_state(leitor->sqliteHandle(), "OBRIX"), SQLITE_TXN_NONE);
    // A read begun after the commits sees them.
    EXPECT_EQ(rows(*leitor, "SELECT SUM(VALOR) FROM OBRIX_FIS.LINHA"), std::to_string(4 * kLinhas + 1));
    EXPECT_EQ(rows(*leitor, "SELECT SUM(VALOR) FROM OBRIX.TOTAL"), std::to_string(4 * kLinhas));
}

// A session starts (its settings made by a block of session procedures, its rights read) while
// another session's large write transaction is open: nothing waits, and the new session sees
// only what was committed.
TEST_F(LeitoresEEscritores, ASessionStartsWhileAnotherSessionsWriteTransactionIsOpen) {
    Registry::global().registerProcedure("OBRIX.PKG_TESTE_INICIO.DEFINE", {{"p_valor"}},
                                         [](CallContext& c, ProcedureCall& call) {
                                             c.connection().setSessionValue("INICIO", call.arg("p_valor"));
                                         });
    auto inicio = sessao();
    inicio->executeScript("CREATE GLOBAL TEMPORARY TABLE OBRIX.TESTE_CHAVES (CHAVE NUMBER(10)) "
                          "ON COMMIT PRESERVE ROWS;\n");
    auto escritor = sessao();
    escritor->startTransaction();
    escritor->execute("UPDATE OBRIX_FIS.LINHA SET VALOR = 7");
    escritor->execute("UPDATE OBRIX.TOTAL SET VALOR = 7");

    EXPECT_NO_THROW(inicio->execute("BEGIN OBRIX.PKG_TESTE_INICIO.DEFINE(p_valor => 'fiscal'); END;"));
    EXPECT_EQ(inicio->sessionValue("INICIO").asString(), "fiscal");
    EXPECT_FALSE(inicio->inTransaction());
    EXPECT_EQ(rows(*inicio, "SELECT SUM(VALOR) FROM OBRIX_FIS.LINHA"), std::to_string(kLinhas));
    // Session-private rows: written without the other's lock.
    EXPECT_NO_THROW(inicio->execute("INSERT INTO OBRIX.TESTE_CHAVES (CHAVE) VALUES (1)"));
    EXPECT_EQ(rows(*inicio, "SELECT CHAVE FROM OBRIX.TESTE_CHAVES"), "1");

    // A block that changes a shared row waits for the writer (here it gives up) and keeps nothing.
    EXPECT_THROW(inicio->execute("BEGIN UPDATE OBRIX_FIS.LINHA SET VALOR = 9 WHERE ID = 1; END;"),
                 DatabaseError);
    EXPECT_FALSE(inicio->inTransaction());
    escritor->commit();
    EXPECT_NO_THROW(inicio->execute("BEGIN UPDATE OBRIX_FIS.LINHA SET VALOR = 9 WHERE ID = 1; END;"));
    EXPECT_EQ(rows(*inicio, "SELECT SUM(VALOR) FROM OBRIX_FIS.LINHA"), std::to_string(7 * kLinhas + 2));
    Registry::global().unregister("OBRIX.PKG_TESTE_INICIO.DEFINE");
}

// A block that read before it writes, while another session commits between its read and its
// write: the block runs again from its start on what is committed and its change is kept.
TEST_F(LeitoresEEscritores, ABlockWhoseReadWasOvertakenRunsAgainOnTheCommittedRows) {
    auto outra = sessao();
    int chamadas = 0;
    Registry::global().registerProcedure(
        "OBRIX.PKG_TESTE_INICIO.LE", {}, [&](CallContext& c, ProcedureCall&) {
            ++chamadas;
            (void)c.connection().selectValue("SELECT COUNT(*) FROM OBRIX.TOTAL");
            // The other session commits after the block's read.
            if (chamadas == 1) outra->execute("UPDATE OBRIX.TOTAL SET VALOR = 3 WHERE ID = 2");
        });
    auto sessaoDoBloco = sessao();
    EXPECT_NO_THROW(sessaoDoBloco->execute(
        "BEGIN OBRIX.PKG_TESTE_INICIO.LE; UPDATE OBRIX.TOTAL SET VALOR = 5 WHERE ID = 1; END;"));
    EXPECT_EQ(chamadas, 2);
    EXPECT_FALSE(sessaoDoBloco->inTransaction());
    EXPECT_EQ(rows(*outra, "SELECT VALOR FROM OBRIX.TOTAL WHERE ID IN (1, 2) ORDER BY ID"), "5\n3");
    Registry::global().unregister("OBRIX.PKG_TESTE_INICIO.LE");
}

// --- A run read in one snapshot ------------------------------------------------------------------

// A run holds one snapshot from its first statement to its last: another session commits over both
// schemas between two of its statements (at once: it never waits), and every later statement of
// the run, a buffered query, a join over both schemas and a sum, reads the moment the run began on.
// Its session-private rows are written as usual, also inside a transaction of its own, which takes
// no lock of the shared file either and whose commit or rollback ends no moment. Once the run lets
// go, it sees the commit.
TEST_F(LeitoresEEscritores, ARunInOneSnapshotReadsItsMomentWhileOthersCommit) {
    auto run = sessao();
    auto outra = sessao();
    run->executeScript("CREATE GLOBAL TEMPORARY TABLE OBRIX.TESTE_TRABALHO (VALOR NUMBER(10)) "
                       "ON COMMIT PRESERVE ROWS;\n");
    const std::string soma = "SELECT SUM(L.VALOR) + SUM(T.VALOR) FROM OBRIX_FIS.LINHA L "
                             "JOIN OBRIX.TOTAL T ON T.ID = L.ID";
    {
        ReadSnapshot instante(*run);
        EXPECT_TRUE(ReadSnapshot::held(*run));
        EXPECT_EQ(rows(*run, soma), std::to_string(2 * kLinhas));
        EXPECT_FALSE(run->inTransaction()) << "the snapshot is no transaction of the caller's";

        // Between two statements of the run: the other session's saves commit at once.
        for (int vez = 2; vez <= 3; ++vez) {
            outra->startTransaction();
            outra->execute("UPDATE OBRIX_FIS.LINHA SET VALOR = " + std::to_string(vez));
            outra->execute("UPDATE OBRIX.TOTAL SET VALOR = " + std::to_string(vez));
            EXPECT_NO_THROW(outra->commit()) << vez;
        }
        EXPECT_NO_THROW(outra->execute("DELETE FROM OBRIX.TOTAL WHERE ID = 1"));

        EXPECT_EQ(rows(*run, soma), std::to_string(2 * kLinhas));
        EXPECT_EQ(rows(*run, "SELECT COUNT(*) FROM OBRIX.TOTAL WHERE VALOR = 1"), std::to_string(kLinhas));
        run->execute(
            "INSERT INTO OBRIX.TESTE_TRABALHO (VALOR) SELECT VALOR FROM OBRIX_FIS.LINHA WHERE ID <= 3");
        {
            Transaction tx(*run);
            run->execute(
                "INSERT INTO OBRIX.TESTE_TRABALHO (VALOR) SELECT VALOR FROM OBRIX.TOTAL WHERE ID = 1");
            EXPECT_NO_THROW(outra->execute("UPDATE OBRIX_FIS.LINHA SET VALOR = 4 WHERE ID = 1"))
                << "the run's own transaction holds no lock of the shared file";
            tx.commit();
        }
        {
            Transaction desfeita(*run); // left without commit: rolled back, the moment kept
            run->execute("INSERT INTO OBRIX.TESTE_TRABALHO (VALOR) VALUES (100)");
        }
        EXPECT_EQ(rows(*run, "SELECT SUM(VALOR) FROM OBRIX.TESTE_TRABALHO"), "4");
        EXPECT_EQ(rows(*run, soma), std::to_string(2 * kLinhas))
            << "a commit of the run's own ends no moment";
    }
    EXPECT_FALSE(ReadSnapshot::held(*run));
    EXPECT_EQ(sqlite3_txn_state(run->sqliteHandle(), "OBRIX"), SQLITE_TXN_NONE);
    EXPECT_EQ(rows(*run, "SELECT SUM(VALOR) FROM OBRIX.TOTAL"), std::to_string(3 * (kLinhas - 1)));
    EXPECT_EQ(rows(*run, "SELECT SUM(VALOR) FROM OBRIX_FIS.LINHA"), std::to_string(3 * kLinhas + 1));
}

// Inside a snapshot nothing writes the shared file, whether another session committed or not: a
// row, a block, the catalog, a sequence and a statement compiled before the snapshot began are all
// refused at once (ORA-01456), nothing of them is kept, and the run's session stays out of any
// transaction. Once the snapshot ends the same statements write.
TEST_F(LeitoresEEscritores, ASnapshotRefusesEveryWriteOfTheSharedFile) {
    auto run = sessao();
    auto outra = sessao();
    run->executeScript("CREATE SEQUENCE OBRIX_FIS.SQ_TESTE START WITH 1;\n");
    run->setStatementReuse(true);
    const std::string compilada = "UPDATE OBRIX.TOTAL SET VALOR = VALOR + 1 WHERE ID = 2";
    run->execute(compilada);
    const std::string antes = rows(*outra, "SELECT SUM(VALOR) FROM OBRIX.TOTAL") + "/" +
                              rows(*outra, "SELECT SUM(VALOR) FROM OBRIX_FIS.LINHA");
    const char* const escritas[] = {
        "UPDATE OBRIX_FIS.LINHA SET VALOR = 9",
        "INSERT INTO OBRIX.TOTAL (ID, VALOR) VALUES (9999, 1)",
        "BEGIN DELETE FROM OBRIX.TOTAL WHERE ID = 1; END;",
        "CREATE TABLE OBRIX_FIS.NOVA (ID NUMBER(10))",
        "SELECT OBRIX_FIS.SQ_TESTE.NEXTVAL FROM DUAL",
        "UPDATE OBRIX.TOTAL SET VALOR = VALOR + 1 WHERE ID = 2",
    };
    for (bool outraComitou : {false, true}) {
        ReadSnapshot instante(*run);
        if (outraComitou) outra->execute("UPDATE OBRIX_FIS.LINHA SET VALOR = VALOR WHERE ID = 1");
        for (const char* sql : escritas) {
            SCOPED_TRACE(std::string(sql) + (outraComitou ? " (after a commit)" : ""));
            try {
                run->execute(sql);
                ADD_FAILURE() << "written inside the snapshot";
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.code(), ora::ReadOnlyTransaction) << e.what();
            }
            EXPECT_FALSE(run->inTransaction());
        }
    }
    EXPECT_EQ(rows(*outra, "SELECT SUM(VALOR) FROM OBRIX.TOTAL") + "/" +
                  rows(*outra, "SELECT SUM(VALOR) FROM OBRIX_FIS.LINHA"),
              antes);
    EXPECT_EQ(rows(*run, "SELECT OBRIX_FIS.SQ_TESTE.NEXTVAL FROM DUAL"), "1");
    EXPECT_NO_THROW(run->execute(compilada));
    EXPECT_NO_THROW(run->execute("CREATE TABLE OBRIX_FIS.NOVA (ID NUMBER(10))"));
}

// A snapshot taken inside one already held is that one: the inner run reads the outer's moment and
// ends nothing. Taken inside the caller's open transaction, the run reads what that transaction
// sees (its own row not yet committed), writes nothing of the shared file and leaves the
// transaction to its caller.
TEST_F(LeitoresEEscritores, ASnapshotNestsAndInsideATransactionLeavesItToItsCaller) {
    auto run = sessao();
    auto outra = sessao();
    {
        ReadSnapshot fora(*run);
        outra->execute("UPDATE OBRIX.TOTAL SET VALOR = 2 WHERE ID = 1");
        {
            ReadSnapshot dentro(*run);
            EXPECT_EQ(rows(*run, "SELECT VALOR FROM OBRIX.TOTAL WHERE ID = 1"), "1");
        }
        EXPECT_TRUE(ReadSnapshot::held(*run));
        EXPECT_EQ(rows(*run, "SELECT VALOR FROM OBRIX.TOTAL WHERE ID = 1"), "1");
        fora.release();
        EXPECT_FALSE(fora.active());
        EXPECT_EQ(rows(*run, "SELECT VALOR FROM OBRIX.TOTAL WHERE ID = 1"), "2");
    }
    run->startTransaction();
    run->execute("UPDATE OBRIX.TOTAL SET VALOR = 3 WHERE ID = 1");
    {
        ReadSnapshot instante(*run);
        EXPECT_EQ(rows(*run, "SELECT VALOR FROM OBRIX.TOTAL WHERE ID = 1"), "3");
        EXPECT_THROW(run->execute("UPDATE OBRIX.TOTAL SET VALOR = 4 WHERE ID = 1"), DatabaseError);
    }
    EXPECT_TRUE(run->inTransaction());
    run->rollback();
    EXPECT_EQ(rows(*outra, "SELECT VALOR FROM OBRIX.TOTAL WHERE ID = 1"), "2");
    EXPECT_EQ(sqlite3_txn_state(run->sqliteHandle(), "OBRIX"), SQLITE_TXN_NONE);
}

// --- A commit over two schemas in a process killed on the way --------------------------------

// The file system as the engine sees it, passed through, except that the process is killed at the
// chosen moment of the commit: the first time a log or journal of the database is made durable
// (a write-ahead log synced, a rollback journal synced), or the database file itself is written.
enum class Momento { PrimeiraEscrita, PrimeiraSincronizacaoDoLog };

sqlite3_vfs* gReal = nullptr;
bool gArmado = false;
Momento gMomento = Momento::PrimeiraEscrita;

struct ArquivoVigiado {
    sqlite3_file base;
    sqlite3_file* real;
    bool log; // a "-wal" or "-journal" file
    bool banco;
};

sqlite3_io_methods gMetodos;

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ArquivoVigiado*>(f)->real;
}

void Mata() {
    ::kill(::getpid(), SIGKILL);
}

int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    sqlite3_free(Real(f));
    return rc;
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    auto* a = reinterpret_cast<ArquivoVigiado*>(f);
    if (gArmado && gMomento == Momento::PrimeiraEscrita && (a->log || a->banco)) {
        // Half of the first write reaches the file, then the process dies.
        Real(f)->pMethods->xWrite(Real(f), b, n / 2, o);
        Mata();
    }
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 s) {
    return Real(f)->pMethods->xTruncate(Real(f), s);
}
int Sync(sqlite3_file* f, int flags) {
    auto* a = reinterpret_cast<ArquivoVigiado*>(f);
    int rc = Real(f)->pMethods->xSync(Real(f), flags);
    if (gArmado && gMomento == Momento::PrimeiraSincronizacaoDoLog && a->log) Mata();
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) {
    return Real(f)->pMethods->xFileSize(Real(f), s);
}
int Lock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* r) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
}
int FileControl(sqlite3_file* f, int op, void* a) {
    return Real(f)->pMethods->xFileControl(Real(f), op, a);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, s, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) {
    return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int d) {
    return Real(f)->pMethods->xShmUnmap(Real(f), d);
}

int Open(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida) {
    auto* a = reinterpret_cast<ArquivoVigiado*>(f);
    a->real = static_cast<sqlite3_file*>(sqlite3_malloc(gReal->szOsFile));
    std::memset(a->real, 0, static_cast<std::size_t>(gReal->szOsFile));
    const std::string n = nome ? nome : "";
    a->log = n.ends_with("-wal") || n.ends_with("-journal");
    a->banco = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int rc = gReal->xOpen(gReal, nome, a->real, flags, saida);
    if (rc != SQLITE_OK || !a->real->pMethods) {
        sqlite3_free(a->real);
        a->base.pMethods = nullptr;
        return rc;
    }
    gMetodos = *a->real->pMethods;
    gMetodos.xClose = Close;
    gMetodos.xRead = Read;
    gMetodos.xWrite = Write;
    gMetodos.xTruncate = Truncate;
    gMetodos.xSync = Sync;
    gMetodos.xFileSize = FileSize;
    gMetodos.xLock = Lock;
    gMetodos.xUnlock = Unlock;
    gMetodos.xCheckReservedLock = CheckReservedLock;
    gMetodos.xFileControl = FileControl;
    gMetodos.xSectorSize = SectorSize;
    gMetodos.xDeviceCharacteristics = DeviceCharacteristics;
    if (gMetodos.iVersion >= 2) {
        gMetodos.xShmMap = ShmMap;
        gMetodos.xShmLock = ShmLock;
        gMetodos.xShmBarrier = ShmBarrier;
        gMetodos.xShmUnmap = ShmUnmap;
    }
    gMetodos.iVersion = std::min(gMetodos.iVersion, 2);
    a->base.pMethods = &gMetodos;
    return SQLITE_OK;
}

// In a child process: the commit of a transaction over OBRIX_FIS and OBRIX, killed at `momento`.
[[noreturn]] void CommitMorto(const fs::path& dir, Momento momento) {
    gReal = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vigiado;
    vigiado = *gReal;
    vigiado.zName = "obx_vigiado";
    vigiado.szOsFile = static_cast<int>(sizeof(ArquivoVigiado));
    vigiado.xOpen = Open;
    vigiado.pNext = nullptr;
    sqlite3_vfs_register(&vigiado, 1);
    try {
        auto c = Connection::openDirectory(dir.string(), false);
        c->startTransaction();
        c->execute("UPDATE OBRIX_FIS.LINHA SET VALOR = 2");
        c->execute("UPDATE OBRIX.TOTAL SET VALOR = 2");
        gMomento = momento;
        gArmado = true;
        c->commit();
    } catch (...) {
        std::_Exit(3);
    }
    std::_Exit(0); // the commit ended before the chosen moment came
}

TEST_F(LeitoresEEscritores, ACommitOverTwoSchemasKilledOnTheWayKeepsBothOrNeither) {
    for (Momento m : {Momento::PrimeiraEscrita, Momento::PrimeiraSincronizacaoDoLog}) {
        SCOPED_TRACE(static_cast<int>(m));
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) CommitMorto(dir, m);
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        EXPECT_TRUE((WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) ||
                    (WIFEXITED(estado) && WEXITSTATUS(estado) == 0))
            << estado;
        auto c = sessao();
        const std::string linhas = rows(*c, "SELECT SUM(VALOR) FROM OBRIX_FIS.LINHA");
        const std::string total = rows(*c, "SELECT SUM(VALOR) FROM OBRIX.TOTAL");
        EXPECT_EQ(linhas, total) << "one schema kept the commit, the other did not";
        EXPECT_TRUE(linhas == std::to_string(kLinhas) || linhas == std::to_string(2 * kLinhas)) << linhas;
        // Put back for the next moment.
        c->execute("BEGIN UPDATE OBRIX_FIS.LINHA SET VALOR = 1; UPDATE OBRIX.TOTAL SET VALOR = 1; END;");
    }
}

} // namespace
