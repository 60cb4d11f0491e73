/* Q_RegistroC350 of the first generation: each valid consumer-sale note (model 02; a cancelled
   one is not written) of the run's companies and period with an in-state sale item (CFOP 5, a
   value), whose order category belongs to the fiscal books and takes C350. CNPJ_CPF is the
   buyer's, digits only (not listed in 0150). ID_NOTA_FISCAL is read by the children. The run's
   notes of model 02 (D: OBRIX_FIS.TEMP_EFD_NOTA, a note dated in the period was issued or entered
   in it) are picked once by NOTA_FISCAL's key, so that the category views and the items are read
   only for them. */
WITH D AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
            WHERE F.MODELO IN ('02'))
SELECT 'C350' REG,
       NVL(SUBSTR(TRIM(N.SERIE), 1, 3), ' ') SER,
       NVL(TRIM(N.SUBSERIE), ' ') SUB_SER,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_DOC,
       N.DATA_EMISSAO DT_DOC,
       NVL(OBRIX.SO_NUMERO(E.CPF_CNPJ), ' ') CNPJ_CPF,
       NVL(T.MERCADORIAS, 0) VL_MERC,
       NVL(N.VALOR_TOTAL, 0) VL_DOC,
       NVL(T.DESCONTO, 0) VL_DESC,
       NVL(T.PIS, 0) VL_PIS,
       NVL(T.COFINS, 0) VL_COFINS,
       ' ' COD_CTA,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
  LEFT JOIN OBRIX_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE
  LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(NVL(I.TOTAL_ITEM, 0)) MERCADORIAS, SUM(NVL(I.VALOR_DESCONTO, 0)) DESCONTO,
                    SUM(NVL(I.VALOR_PIS, 0)) PIS, SUM(NVL(I.VALOR_COFINS, 0)) COFINS
               FROM OBRIX_NFE.ITEM_NOTA I
                WHERE I.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
              GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
   AND N.TIPO_DOCUMENTO = 1
   AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
   AND N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROC350 = 1
   AND TRIM(N.MODELO) = '02'
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I
                WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                  AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0)
 ORDER BY N.SERIE, TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO)), N.ID_NOTA_FISCAL
