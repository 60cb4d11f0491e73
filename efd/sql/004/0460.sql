/* Q_Registro0460 of the first generation: the observations of the period's utility bills of C500
   (models 06, 28 and 29), each bill once, as OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA gives them:
   COD_OBS the note code their analytic lines (C590) name, TXT the bill's text. */
SELECT '0460' REG, T.CODIGO COD_OBS, T.TXT
  FROM OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA T
 WHERE T.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND T.DATA_EFD >= :data_inicial AND T.DATA_EFD < TRUNC(:data_final) + 1
   AND T.EFD_REGISTROC500 = 1
   AND T.MODELO IN ('06', '28', '29')
 ORDER BY T.ID_NOTA_FISCAL
