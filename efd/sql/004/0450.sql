/* Q_Registro0450 of the first generation: the complementary information of the period's notes of
   C100 that C110 writes (model 01, 1B or 04, or an NF-e of a third party's issue), each note once,
   as OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA gives it: COD_INF the note code C110 names, TXT its
   text. */
SELECT '0450' REG, T.CODIGO COD_INF, T.TXT
  FROM OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA T
 WHERE T.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND T.DATA_EFD >= :data_inicial AND T.DATA_EFD < TRUNC(:data_final) + 1
   AND T.EFD_REGISTROC100 = 1
   AND (T.MODELO IN ('01', '1B', '04') OR (T.MODELO = '55' AND T.EMITENTE = 1))
 ORDER BY T.ID_NOTA_FISCAL
