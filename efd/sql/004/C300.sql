/* Q_RegistroC300 of the first generation: the daily summary of the consumer-sale notes (model
   02) of the run's companies and period whose order category belongs to the fiscal books and
   takes C300, one line per series and day. The range covers every note of the series and day
   with an in-state sale item (CFOP 5, a value), the cancelled ones included (their numbers go to
   C310); VL_DOC, VL_PIS and VL_COFINS leave the cancelled notes out. SERIE, DIA, NUM_INI and
   NUM_FIN are read by the children. The run's notes of model 02 (D: OBRIX_FIS.TEMP_EFD_NOTA, a
   note dated in the period was issued or entered in it) are picked once by NOTA_FISCAL's key, so
   that the category views and the items are read only for them. */
WITH D AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
            WHERE F.MODELO IN ('02'))
SELECT 'C300' REG,
       '02' COD_MOD,
       NVL(SUBSTR(TRIM(X.SERIE), 1, 4), ' ') SER,
       ' ' SUB,
       TO_CHAR(X.NUM_INI) NUM_DOC_INI,
       TO_CHAR(X.NUM_FIN) NUM_DOC_FIN,
       X.DIA DT_DOC,
       X.VALOR VL_DOC,
       X.PIS VL_PIS,
       X.COFINS VL_COFINS,
       ' ' COD_CTA,
       NVL(TRIM(X.SERIE), ' ') SERIE,
       X.DIA,
       X.NUM_INI,
       X.NUM_FIN
  FROM (SELECT N.SERIE, TRUNC(N.DATA_EMISSAO) DIA,
               MIN(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_INI,
               MAX(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_FIN,
               SUM(CASE WHEN N.COD_SIT_NOTA = '02' THEN 0 ELSE NVL(N.VALOR_TOTAL, 0) END) VALOR,
               SUM(CASE WHEN N.COD_SIT_NOTA = '02' THEN 0 ELSE NVL(T.PIS, 0) END) PIS,
               SUM(CASE WHEN N.COD_SIT_NOTA = '02' THEN 0 ELSE NVL(T.COFINS, 0) END) COFINS
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
          LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(NVL(I.VALOR_PIS, 0)) PIS, SUM(NVL(I.VALOR_COFINS, 0)) COFINS
                       FROM OBRIX_NFE.ITEM_NOTA I
                        WHERE I.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
                      GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
           AND N.TIPO_DOCUMENTO = 1
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC300 = 1
           AND TRIM(N.MODELO) = '02'
           AND N.COD_SIT_NOTA <> '04'
           AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I
                        WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                          AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0)
         GROUP BY N.SERIE, TRUNC(N.DATA_EMISSAO)) X
 ORDER BY X.DIA, X.SERIE
