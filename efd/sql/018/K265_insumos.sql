/* Q_RegistroK265_Insumos: the materials served by requisition, within the K260 line's range, to
   its reprocessing order (not joint production), from warehouses of the establishment group; an
   order of several products gives them to its first product only, so that they are written
   once. Nothing of it returns. UNID, CODIGO_MATERIAL and TIPO are read by the collection pass,
   not written. */
SELECT 'K265' REG,
       'M' || TO_CHAR(R.CODIGO_MATERIAL) COD_ITEM,
       SUM(R.QUANTIDADE) QTD_CONS,
       '0' QTD_RET,
       R.CODIGO_MATERIAL,
       R.UNIDADE_MEDIDA UNID,
       'M' TIPO
  FROM OBRIX_FIS.V_EFD_K_REQUISICAO R
 WHERE R.DATA_ATENDIMENTO >= :dt_inicio AND R.DATA_ATENDIMENTO < TRUNC(:dt_final) + 1
   AND R.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND R.ID_TABELA_PCP = :id_tabela_pcp
   AND R.PRODUCAO_CONJUNTA = 0
   AND NOT EXISTS (SELECT 1 FROM OBRIX_PCP.LOTE_ENTRADA E0
                    WHERE E0.ID_TABELA_PCP = R.ID_TABELA_PCP AND E0.ESPECIE_MOVIMENTO = 'REP'
                      AND E0.DATA_CANCELAMENTO IS NULL AND E0.SEQUENCIAL_PRODUTO < :sequencial_produto)
   AND NOT EXISTS (SELECT 1 FROM OBRIX_PCP.ITEM_TABELA_PCP I0
                    WHERE I0.ID_TABELA_PCP = R.ID_TABELA_PCP AND I0.SEQUENCIAL_PRODUTO < :sequencial_produto)
 GROUP BY R.CODIGO_MATERIAL, R.UNIDADE_MEDIDA
HAVING SUM(R.QUANTIDADE) > 0
 ORDER BY 'M' || TO_CHAR(R.CODIGO_MATERIAL)
