/* Q_RegistroC130 of the first generation: the withheld taxes of each outgoing C100 note whose
   category takes C130, but an NF-e of the company's own issue (which has C100 and C190 alone, Guia
   Prático 2.0.x, C100 "Exceção 2"): the note's value as services outside the ICMS, then base and
   tax of the ISSQN (type 11), of the IRRF (5) and of the social security (6). At most one line a
   note. The notes are those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or
   entered in the period), in the order of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the
   table's ORDEM), which the run follows in step; the line of a note C100 does not write is passed
   over. */
SELECT 'C130' REG,
       MAX(N.VALOR_TOTAL) VL_SERV_NT,
       SUM(DECODE(T.TIPO_IMPOSTO, 11, T.BASE_CALCULO, 0)) VL_BC_ISSQN,
       SUM(DECODE(T.TIPO_IMPOSTO, 11, T.VALOR, 0)) VL_ISSQN,
       SUM(DECODE(T.TIPO_IMPOSTO, 5, T.BASE_CALCULO, 0)) VL_BC_IRRF,
       SUM(DECODE(T.TIPO_IMPOSTO, 5, T.VALOR, 0)) VL_IRRF,
       SUM(DECODE(T.TIPO_IMPOSTO, 6, T.BASE_CALCULO, 0)) VL_BC_PREV,
       SUM(DECODE(T.TIPO_IMPOSTO, 6, T.VALOR, 0)) VL_PREV,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.TRIBUTACAO_SAIDA T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.TIPO_DOCUMENTO = 1
   AND R.EFD_REGISTROC130 = 1
   AND NOT (TRIM(N.MODELO) = '55' AND N.EMITENTE = 0)
   AND T.TIPO_IMPOSTO IN (11, 5, 6)
 GROUP BY O.ORDEM, N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL
 ORDER BY O.ORDEM
