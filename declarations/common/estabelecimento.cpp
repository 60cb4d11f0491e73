#include "declarations/common/estabelecimento.h"

#include "framework/datamodule_library.h"
#include "framework/u_obrix.h"
#include "platform/db/query.h"

std::vector<int> EmpresasMesmoEstabelecimento(int codigoEmpresa) {
    platform::db::Query q;
    q.setDatabaseName(kDataBase);
    q.sql().setText(declaracoesSql().text("empresas_mesmo_estabelecimento"));
    q.paramByName("CODIGO_EMPRESA").setAsInteger(codigoEmpresa);
    q.open();
    std::vector<int> empresas;
    for (; !q.eof(); q.next())
        empresas.push_back(static_cast<int>(q.fieldByName("CODIGO_EMPRESA").asInteger()));
    return empresas;
}

void PreencheEmpresasMesmoEstabelecimento(int chave, int codigoEmpresa) {
    LimpaClausulaIn(chave);
    for (int empresa : EmpresasMesmoEstabelecimento(codigoEmpresa))
        InsereClausulaIn(chave, platform::Variant(empresa));
}
