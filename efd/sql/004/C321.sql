/* Q_RegistroC321 of the first generation: the items of one C320 line (its CST :cst_icms, CFOP
   :cfop and rate :aliq, of the same series, day and range), one line per item code as 0200 lists
   it, whose order category takes C321. VL_ITEM is the items' net value (the discount taken off),
   so that the C300 line's VL_DOC is the sum of its C321 lines. */
SELECT 'C321' REG,
       X.COD_ITEM,
       X.QTD,
       NVL(TRIM(X.UNID), ' ') UNID,
       X.VALOR VL_ITEM,
       X.DESCONTO VL_DESC,
       X.BC VL_BC_ICMS,
       X.ICMS VL_ICMS,
       X.PIS VL_PIS,
       X.COFINS VL_COFINS
  FROM (SELECT NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM,
               MAX(NVL(I.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA)) UNID,
               SUM(NVL(I.QUANTIDADE, 0)) QTD,
               SUM(NVL(I.TOTAL_ITEM, 0) - NVL(I.VALOR_DESCONTO, 0)) VALOR,
               SUM(NVL(I.VALOR_DESCONTO, 0)) DESCONTO,
               SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BC,
               SUM(NVL(I.VALOR_ICMS, 0)) ICMS,
               SUM(NVL(I.VALOR_PIS, 0)) PIS,
               SUM(NVL(I.VALOR_COFINS, 0)) COFINS
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.TIPO_DOCUMENTO = 1
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND TRUNC(N.DATA_EMISSAO) = :dia
           AND NVL(TRIM(N.SERIE), ' ') = :serie
           AND TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO)) BETWEEN :num_ini AND :num_fin
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC300 = 1
           AND N.EFD_REGISTROC321 = 1
           AND TRIM(N.MODELO) = '02'
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0
           AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
           AND NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') = :cst_icms
           AND TO_CHAR(I.CFOP) = :cfop
           AND TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) = :aliq
         GROUP BY NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL))) X
 ORDER BY X.COD_ITEM
