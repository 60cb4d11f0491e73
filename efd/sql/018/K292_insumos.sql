/* Q_RegistroK292_Insumos: the materials served by requisition, within its range, to the orders
   of one joint-production document, from warehouses of the establishment group; per material
   (never an item the document produced). CODIGO_MATERIAL, UNID and TIPO are read by the
   collection pass, not written. */
SELECT 'K292' REG,
       'M' || TO_CHAR(R.CODIGO_MATERIAL) COD_ITEM,
       SUM(R.QUANTIDADE) QTD,
       R.CODIGO_MATERIAL,
       R.UNIDADE_MEDIDA UNID,
       'M' TIPO
  FROM OBRIX_FIS.V_EFD_K_REQUISICAO R
 WHERE R.DATA_ATENDIMENTO >= :dt_inicio AND R.DATA_ATENDIMENTO < TRUNC(:dt_final) + 1
   AND R.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND R.PRODUCAO_CONJUNTA = 1
   AND R.ID_TABELA_PCP IN (SELECT X.ID_TABELA_PCP FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
                            WHERE X.CHAVE_K290 = :chave_k290)
   AND 'M' || TO_CHAR(R.CODIGO_MATERIAL) NOT IN (SELECT X.COD_ITEM
                                                   FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
                                                  WHERE X.CHAVE_K290 = :chave_k290)
 GROUP BY R.CODIGO_MATERIAL, R.UNIDADE_MEDIDA
HAVING ROUND(SUM(R.QUANTIDADE), 3) > 0
 ORDER BY 'M' || TO_CHAR(R.CODIGO_MATERIAL)
