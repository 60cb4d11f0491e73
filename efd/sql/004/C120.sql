/* Q_RegistroC120 of the first generation: the import of an incoming C100 note of model 01
   (:id_nota_fiscal) whose category is of imports and takes C120: per import declaration (its kind
   and number) and drawback act, the PIS and COFINS paid on the import, summed over the note's
   items that carry them. Layout "002" writes the first five fields (its C120 has no drawback
   act). */
SELECT 'C120' REG,
       TO_CHAR(NVL(R.TIPO_DI, 0)) COD_DOC_IMP,
       NVL(SUBSTR(R.NUMERO_DI, 1, 10), ' ') NUM_DOC__IM,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.VALOR_PIS, 0)), 2), 'FM9999999999999990.00'), '.', ',') PIS_IMP,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.VALOR_COFINS, 0)), 2), 'FM9999999999999990.00'), '.', ',') COFINS_IMP,
       NVL(TO_CHAR(R.NUMERO_ACDRAW), ' ') NUM_ACDRAW
  FROM OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = R.ID_NOTA_FISCAL
 WHERE R.ID_NOTA_FISCAL = :id_nota_fiscal
   AND R.TIPO_DOCUMENTO = 0
   AND R.IMPORTACAO = 1
   AND R.EFD_REGISTROC120 = 1
   AND (NVL(I.VALOR_PIS, 0) > 0 OR NVL(I.VALOR_COFINS, 0) > 0)
 GROUP BY R.TIPO_DI, R.NUMERO_DI, R.NUMERO_ACDRAW
