/* Q_RegistroC120: the import declaration of one incoming C100 document of model 01
   (:id_nota_fiscal, :cod_mod) with PIS or COFINS on the import: its PIS and COFINS summed over
   the items and the drawback act of the note (one per note, not summed). */
SELECT 'C120' REG,
       TO_CHAR(NVL(V.TIPO_DI, 0)) COD_DOC_IMP,
       NVL(SUBSTR(V.NUMERO_DI, 1, 15), ' ') NUM_DOC_IMP,
       SUM(NVL(V.VALOR_PIS, 0)) PIS_IMP,
       SUM(NVL(V.VALOR_COFINS, 0)) COFINS_IMP,
       NVL(TO_CHAR(MAX(V.NUMERO_ACDRAW)), ' ') NUM_ACDRAW
  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
   AND :cod_mod = '01'
   AND V.IMPORTACAO = 1
   AND V.COD_SIT NOT IN ('02', '03', '04', '05')
 GROUP BY V.ID_NOTA_FISCAL, V.TIPO_DI, V.NUMERO_DI
HAVING SUM(NVL(V.VALOR_PIS, 0) + NVL(V.VALOR_COFINS, 0)) > 0
