/* Q_RegistroK200: the stock at the period's end of the materials of an EFD type kept in stock,
   per item, ownership and holder, in the warehouses of the run's companies (:chave_empresas): the
   balance's weight; with :k200_peso_so_kg 1 (the row's SaldoK200PesoSoKg: "010" to "013") the
   weight only for an item kept in "KG", its quantity for any other unit. The item is the
   material's main product, else "M" and the material code. A balance of zero is not written; a
   negative one can be written by no line: with :saldos_negativos 'S' (the collection pass, which
   lists them) the statement yields those besides the positive ones, the file's lines bind 'N'.
   ID_ENTIDADE, CODIGO_MATERIAL, UNID and TIPO are read by the collection pass, not written. */
SELECT 'K200' REG,
       :data_final DT_EST,
       X.COD_ITEM,
       SUM(X.SALDO) QTD,
       X.IND_EST,
       CASE WHEN X.IND_EST = '0' THEN ' ' ELSE TO_CHAR(X.ID_ENTIDADE) END COD_PART,
       X.ID_ENTIDADE,
       X.CODIGO_MATERIAL,
       X.UNID,
       X.TIPO
  FROM (SELECT SUBSTR(NVL(P.CODIGO_PRODUTO, 'M' || TO_CHAR(M.CODIGO_MATERIAL)), 1, 60) COD_ITEM,
               TO_CHAR(NVL(W.TERCEIROS, 0)) IND_EST,
               CASE WHEN NVL(W.TERCEIROS, 0) = 0 THEN NULL ELSE W.ID_ENTIDADE_RELACIONADA END ID_ENTIDADE,
               M.CODIGO_MATERIAL,
               NVL(P.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA) UNID,
               NVL(P.TIPO_MATERIAL, 'M') TIPO,
               CASE WHEN :k200_peso_so_kg = 0 OR NVL(P.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA) = 'KG' THEN S.PESO
                    ELSE S.QUANTIDADE END SALDO
          FROM OBRIX_MAT.MATERIAL M
          JOIN OBRIX_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL
          JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
          JOIN TABLE(OBRIX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(W.CODIGO_EMPRESA, W.CODIGO_ALMOXARIFADO,
                                                                          M.CODIGO_MATERIAL, :data_final)) S
            ON 1 = 1
          LEFT JOIN (SELECT PR.CODIGO_MATERIAL, PR.CODIGO_PRODUTO, PR.UNIDADE_MEDIDA, PM.TIPO_MATERIAL
                       FROM OBRIX_VEN.PRODUTO PR
                       JOIN OBRIX_MAT.MATERIAL PM ON PM.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
                      WHERE NVL(PR.PRINCIPAL, 1) = 1
                        AND PM.TIPO_MATERIAL = 'P') P
            ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
         WHERE M.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '06', '10')
           AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)) X
 GROUP BY X.COD_ITEM, X.IND_EST, X.ID_ENTIDADE, X.CODIGO_MATERIAL, X.UNID, X.TIPO
HAVING SUM(X.SALDO) > 0 OR (:saldos_negativos = 'S' AND SUM(X.SALDO) < 0)
 ORDER BY X.COD_ITEM, X.IND_EST
