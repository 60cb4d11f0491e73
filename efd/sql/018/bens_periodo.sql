/* The fixed assets of block 0: the assets of the establishment group with a CIAP ledger entry in
   the period and not written off before it, and the main assets of such assets. The run puts
   them into :chave_bens, which 0300, 0500 and 0600 read. */
SELECT A.ID_BEM
  FROM OBRIX_FIS.BEM A
 WHERE A.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND (A.DATA_BAIXA IS NULL OR A.DATA_BAIXA >= :data_inicial)
   AND EXISTS (SELECT 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP X
                WHERE X.ID_BEM = A.ID_BEM
                  AND X.DATA_REFERENCIA >= :data_inicial AND X.DATA_REFERENCIA < TRUNC(:data_final) + 1)
UNION
SELECT A.ID_BEM_PRINCIPAL
  FROM OBRIX_FIS.BEM A
 WHERE A.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND A.ID_BEM_PRINCIPAL IS NOT NULL
   AND (A.DATA_BAIXA IS NULL OR A.DATA_BAIXA >= :data_inicial)
   AND EXISTS (SELECT 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP X
                WHERE X.ID_BEM = A.ID_BEM
                  AND X.DATA_REFERENCIA >= :data_inicial AND X.DATA_REFERENCIA < TRUNC(:data_final) + 1)
