/* Q_RegistroK302: what the industrialiser consumed for the joint-production orders closed on
   the K300 day: the items of the incoming notes it returned as applied (not of direct
   application, of an EFD type kept in stock), per material; the item is the material's main
   product for a produced material, else "M" and the material code. CODIGO_MATERIAL, UNID and
   TIPO are read by the collection pass, not written. */
SELECT 'K302' REG,
       X.COD_ITEM,
       SUM(X.QUANTIDADE) QTD,
       X.CODIGO_MATERIAL,
       X.UNID,
       X.TIPO
  FROM (SELECT CASE WHEN M.TIPO_MATERIAL = 'P' AND PR.CODIGO_PRODUTO IS NOT NULL
                    THEN PR.CODIGO_PRODUTO
                    ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END COD_ITEM,
               CASE WHEN M.TIPO_MATERIAL = 'P' AND PR.CODIGO_PRODUTO IS NOT NULL THEN 'P'
                    ELSE 'M' END TIPO,
               M.CODIGO_MATERIAL,
               M.UNIDADE_MEDIDA UNID,
               NVL(IE.QUANTIDADE, 0) QUANTIDADE
          FROM OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO R
          JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = R.SEQUENCIAL_ITEM_ENTRADA
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
          JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = R.ID_TABELA_PCP
          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          LEFT JOIN OBRIX_VEN.PRODUTO PR
            ON PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(PR.PRINCIPAL, 1) = 1
         WHERE R.TIPO_RETORNO = 'A'
           AND NVL(IE.APLICACAO_DIRETA, 0) = 0
           AND M.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '10')
           AND T.PRODUCAO_CONJUNTA = 1
           AND TRUNC(T.DATA_ENCERRAMENTO) = :data_consumo
           AND L.TIPO_PROCESSO = 'B'
           AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND EXISTS (SELECT 1
                         FROM OBRIX_PCP.ITEM_TABELA_PCP I
                         JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                        WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP
                          AND (P.MOVIMENTACAO_PRODUCAO = 'M' OR T.ORIGEM = 'B'))) X
 GROUP BY X.COD_ITEM, X.CODIGO_MATERIAL, X.UNID, X.TIPO
HAVING ROUND(SUM(X.QUANTIDADE), 3) > 0
 ORDER BY X.COD_ITEM
