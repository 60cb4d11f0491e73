/* Q_RegistroK265_TENDAL: the carcasses a K260 line consumed as quarters, within its range: the
   lots of the K260 product of its reprocessing order (not joint production) cut from carcass
   weighings, in warehouses of the establishment group, each lot once, per species product.
   Nothing of it returns. UNID, CODIGO_MATERIAL and TIPO are read by the collection pass, not
   written. */
SELECT 'K265' REG,
       P.CODIGO_PRODUTO COD_ITEM,
       SUM(Q.PESO) QTD_CONS,
       '0' QTD_RET,
       P.CODIGO_MATERIAL,
       P.UNIDADE_MEDIDA UNID,
       NVL(P.TIPO_MATERIAL, 'P') TIPO
  FROM OBRIX_FIS.V_EFD_K_QUARTEIO Q
  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = Q.PRODUTO_ESPECIE
 WHERE Q.SEQUENCIAL_PRODUTO = :sequencial_produto
   AND Q.DATA_PRODUCAO >= :dt_inicio AND Q.DATA_PRODUCAO < TRUNC(:dt_final) + 1
   AND Q.PRODUCAO_CONJUNTA = 0
   AND Q.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND Q.ID_TABELA_PCP = :id_tabela_pcp
 GROUP BY P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.UNIDADE_MEDIDA, NVL(P.TIPO_MATERIAL, 'P')
HAVING SUM(Q.PESO) > 0
 ORDER BY P.CODIGO_PRODUTO
