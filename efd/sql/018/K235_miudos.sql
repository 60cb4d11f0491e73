/* Q_RegistroK235_MIUDOS: the offal a K230 line consumed, within its range: the heads slaughtered
   on lines of the establishment group per product received for the species, when that product
   is registered as raw material of the K230 product's group, each head weighed by the line's
   produced weight over the group's production weight of the range (yield lots and product
   weighings of manual origin, manual stock entries of manual orders, carcass weights; joint
   production left out unless :conjunta_como_producao). A group without production weight in the range consumes nothing. UNID,
   CODIGO_MATERIAL and TIPO are read by the collection pass, not written.
   COD_INS_SUBST is blank unless the layout names the substituted input (:insumo_substituido 1,
   "010" to "015"): then it is the input of the K230 product's technical sheet that the received
   product stands in for (named as 0210 names it: the principal product of a material of type "P", else "M" and the material; blank without one). With the
   switch off the join matches no row: the substituted input is null on every row and splits no
   line. */
SELECT 'K235' REG,
       GREATEST(R.ULTIMA, :dt_inicio) DT_SAIDA,
       H.COD_ITEM,
       ROUND(H.CABECAS * :peso_produzido / R.PESO, 6) QTD,
       NVL(S.COD_INS_SUBST, ' ') COD_INS_SUBST,
       H.CODIGO_MATERIAL,
       H.UNID,
       H.TIPO
  FROM (SELECT A.COD_ITEM, A.CODIGO_MATERIAL, A.UNID, A.TIPO, COUNT(*) CABECAS
          FROM OBRIX_FIS.V_EFD_K_CABECAS A
         WHERE A.DATA >= :dt_inicio AND A.DATA < TRUNC(:dt_final) + 1
           AND A.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND EXISTS (SELECT 1
                         FROM OBRIX_PCP.GRUPO_MATERIA_PRIMA GM
                         JOIN OBRIX_VEN.PRODUTO K ON K.CODIGO_GRUPO = GM.CODIGO_GRUPO
                        WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto
                          AND GM.SEQUENCIAL_PRODUTO = A.SEQUENCIAL_PRODUTO)
         GROUP BY A.COD_ITEM, A.CODIGO_MATERIAL, A.UNID, A.TIPO) H
  JOIN (SELECT SUM(Y.PESO) PESO, MAX(Y.DATA) ULTIMA
          FROM OBRIX_FIS.V_EFD_K_RENDIMENTO Y
         WHERE Y.DATA >= :dt_inicio AND Y.DATA < TRUNC(:dt_final) + 1
           AND (Y.PRODUCAO_CONJUNTA = 0 OR :conjunta_como_producao = 1)
           AND Y.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND Y.CODIGO_GRUPO = (SELECT K.CODIGO_GRUPO FROM OBRIX_VEN.PRODUTO K
                                  WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto)) R
    ON 1 = 1
  LEFT JOIN OBRIX_FIS.V_EFD_K_INSUMO_SUBSTITUIDO S
   ON :insumo_substituido = 1 AND S.SEQUENCIAL_PRODUTO = :sequencial_produto
  AND S.CODIGO_MATERIAL_SUBSTITUTO = H.CODIGO_MATERIAL
 WHERE R.PESO > 0
 ORDER BY R.ULTIMA, H.COD_ITEM
