/* Q_Registro0015 of the first generation: the run company's registrations as substitute taxpayer
   in the other states, one line per state. IE_ST is the company's own registration in that state
   (the published layout's "Inscrição Estadual do contribuinte na UF de destino, na condição de
   contribuinte-substituto"), never a counterpart's; the registration is listed also in a period
   without operations there. */
SELECT '0015' REG,
       S.UF UF_ST,
       MAX(REPLACE(REPLACE(REPLACE(TRIM(S.INSCRICAO_ESTADUAL), '.', ''), '-', ''), '/', '')) IE_ST
  FROM OBRIX_FIS.SUBSTITUTO_TRIBUTARIO S
  JOIN OBRIX_FIS.EMPRESA B ON B.CODIGO_EMPRESA = S.CODIGO_EMPRESA
 WHERE S.CODIGO_EMPRESA = :codigo_empresa
   AND S.UF <> B.UF
   AND TRIM(S.INSCRICAO_ESTADUAL) IS NOT NULL
 GROUP BY S.UF
 ORDER BY S.UF
