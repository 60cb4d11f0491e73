/* Q_Registro0450: the complementary information of the period's notes of registers C100, C500,
   D100 and D500 that carry observations (their lines name it in C110 and COD_INF); the code is the
   note id's last six digits. */
SELECT DISTINCT '0450' REG,
       LPAD(TO_CHAR(MOD(D.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       SUBSTR(TRIM(D.OBSERVACOES), 1, 247) TXT,
       D.ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D
 WHERE D.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
   AND D.DATA_EFD BETWEEN :data_inicial AND :data_final
   AND D.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND TRIM(D.OBSERVACOES) IS NOT NULL
 ORDER BY D.ID_NOTA_FISCAL
