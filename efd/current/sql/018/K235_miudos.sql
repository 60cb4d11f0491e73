/* Q_RegistroK235_MIUDOS: the offal a K230 line consumed, within its range: the heads slaughtered
   on lines of the establishment group per product received for the species, when that product
   is registered as raw material of the K230 product's group, each head weighed by the line's
   produced weight over the group's production weight of the range (yield lots and product
   weighings of manual origin, manual stock entries of manual orders, carcass weights; joint
   production left out). A group without production weight in the range consumes nothing. UNID,
   CODIGO_MATERIAL and TIPO are read by the collection pass, not written. */
SELECT 'K235' REG,
       TO_CHAR(GREATEST(R.ULTIMA, :dt_inicio), 'DDMMYYYY') DT_SAIDA,
       H.COD_ITEM,
       REPLACE(TO_CHAR(ROUND(H.CABECAS * :peso_produzido / R.PESO, 6), 'FM9999999999999990.000'), '.', ',') QTD,
       ' ' COD_INS_SUBST,
       H.CODIGO_MATERIAL,
       H.UNID,
       H.TIPO
  FROM (SELECT P.CODIGO_PRODUTO COD_ITEM,
               P.CODIGO_MATERIAL,
               P.UNIDADE_MEDIDA UNID,
               NVL(P.TIPO_MATERIAL, 'P') TIPO,
               COUNT(*) CABECAS
          FROM OBRIX_PEC.CARCACA_PESAGEM C
          JOIN OBRIX_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE
          JOIN OBRIX_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO
          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO
          JOIN OBRIX_PEC.ESPECIE_GADO G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
          JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = G.CODIGO_MATERIAL_RECEBIMENTO
         WHERE NVL(P.PRINCIPAL, 1) = 1
           AND TRUNC(LA.DATA) BETWEEN :dt_inicio AND :dt_final
           AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
           AND EXISTS (SELECT 1
                         FROM OBRIX_PCP.GRUPO_MATERIA_PRIMA GM
                         JOIN OBRIX_VEN.PRODUTO K ON K.CODIGO_GRUPO = GM.CODIGO_GRUPO
                        WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto
                          AND GM.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)
         GROUP BY P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.UNIDADE_MEDIDA, NVL(P.TIPO_MATERIAL, 'P')) H
  JOIN (SELECT SUM(Y.PESO) PESO, MAX(Y.DATA) ULTIMA
          FROM OBRIX_FIS.V_EFD_K_RENDIMENTO Y
         WHERE Y.DATA BETWEEN :dt_inicio AND :dt_final
           AND Y.PRODUCAO_CONJUNTA = 0
           AND Y.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
           AND Y.CODIGO_GRUPO = (SELECT K.CODIGO_GRUPO FROM OBRIX_VEN.PRODUTO K
                                  WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto)) R
    ON 1 = 1
 WHERE R.PESO > 0
 ORDER BY R.ULTIMA, H.COD_ITEM
