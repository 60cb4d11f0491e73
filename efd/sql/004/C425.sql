/* Q_RegistroC425 of the first generation (layout "004"): the items sold in one Z reduction
   (:id_reducao_z) under one of its partial totalisers (:cod_tot_par), from the reduction's valid
   sales of a category that takes C400 (OBRIX_FIS.V_EFD_VENDA_C400_PRIMEIRA, as C490 sums them): a taxed totaliser ("Tnnnn", "xxTnnnn") the items taxed at its effective rate nnnn, "Fn"
   the items under ST (CST x10, x30, x60, x70), "In" the exempt ones (x40), "Nn" the ones not
   taxed (x41, x50, and x51 or x90 without a rate); the municipal service's totalisers ("FSn",
   "xxSnnnn") and the others ("Can-T", "IOF", ...) have none. Per item as 0200 lists it and unit: the
   quantity, the value as C470 writes it, PIS and COFINS. */
SELECT 'C425' REG,
       X.COD_ITEM,
       SUM(X.QTD) QTD,
       X.UNID,
       SUM(X.VL_ITEM) VL_ITEM,
       SUM(X.PIS) VL_PIS,
       SUM(X.COFINS) VL_COFINS
  FROM (SELECT NVL(S.CODIGO_PRODUTO, NVL2(S.CODIGO_MATERIAL, 'M' || TO_CHAR(S.CODIGO_MATERIAL), ' ')) COD_ITEM,
               NVL(TRIM(S.UNIDADE_MEDIDA), ' ') UNID,
               S.QUANTIDADE QTD,
               ROUND(NVL(S.VALOR_CONTABIL, 0), 2) VL_ITEM,
               TRUNC(NVL(S.VALOR_PIS, 0), 2) PIS,
               TRUNC(NVL(S.VALOR_COFINS, 0), 2) COFINS,
               CASE WHEN SUBSTR(LPAD(NVL(S.CST_ICMS, '0'), 3, '0'), 2, 2) IN ('10', '30', '60', '70') THEN 'F'
                    WHEN SUBSTR(LPAD(NVL(S.CST_ICMS, '0'), 3, '0'), 2, 2) = '40' THEN 'I'
                    WHEN SUBSTR(LPAD(NVL(S.CST_ICMS, '0'), 3, '0'), 2, 2) IN ('41', '50') THEN 'N'
                    WHEN SUBSTR(LPAD(NVL(S.CST_ICMS, '0'), 3, '0'), 2, 2) IN ('51', '90')
                         AND NVL(S.ALIQUOTA_ICMS, 0) = 0 THEN 'N'
                    ELSE 'T' END TOTALIZADOR,
               TRUNC(NVL(S.ALIQUOTA_ICMS, 0), 2) ALIQ
          FROM OBRIX_FIS.V_EFD_VENDA_C400_PRIMEIRA S
         WHERE S.ID_REDUCAO_Z = :id_reducao_z
           AND NVL(S.QUANTIDADE, 0) > 0) X
 WHERE (SUBSTR(:cod_tot_par, 1, 1) IN ('F', 'I', 'N') AND SUBSTR(:cod_tot_par, 2, 1) BETWEEN '0' AND '9'
        AND X.TOTALIZADOR = SUBSTR(:cod_tot_par, 1, 1))
    OR (SUBSTR(:cod_tot_par, 1, 1) = 'T' AND X.TOTALIZADOR = 'T'
        AND X.ALIQ * 100 = TO_NUMBER(OBRIX.SO_NUMERO(SUBSTR(:cod_tot_par, 2, 4))))
    OR (SUBSTR(:cod_tot_par, 3, 1) = 'T' AND X.TOTALIZADOR = 'T'
        AND X.ALIQ * 100 = TO_NUMBER(OBRIX.SO_NUMERO(SUBSTR(:cod_tot_par, 4, 4))))
 GROUP BY X.COD_ITEM, X.UNID
 ORDER BY X.COD_ITEM, X.UNID
