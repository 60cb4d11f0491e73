/* Q_RegistroC130: the withheld taxes of an outgoing C100 document: the document's value as services
   outside the ICMS, then base and tax of the ISSQN (type 11), of the IRRF (5) and of the social
   security (6). At most one line a document, for every document of the run
   (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the period), in the order
   of C100 (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows
   in step; those of a document C100 does not write are passed over. With :nfe_propria_so_analiticos
   1 (an own NF-e gives C100 and C190 alone, guide 2.0.9 C100 "Exceção 2", until June 2012) none
   under an own NF-e. */
SELECT 'C130' REG,
       MAX(N.VALOR_TOTAL) VL_SERV_NT,
       SUM(DECODE(T.TIPO_IMPOSTO, 11, T.BASE_CALCULO, 0)) VL_BC_ISSQN,
       SUM(DECODE(T.TIPO_IMPOSTO, 11, T.VALOR, 0)) VL_ISSQN,
       SUM(DECODE(T.TIPO_IMPOSTO, 5, T.BASE_CALCULO, 0)) VL_BC_IRRF,
       SUM(DECODE(T.TIPO_IMPOSTO, 5, T.VALOR, 0)) VL_IRRF,
       SUM(DECODE(T.TIPO_IMPOSTO, 6, T.BASE_CALCULO, 0)) VL_BC_PREV,
       SUM(DECODE(T.TIPO_IMPOSTO, 6, T.VALOR, 0)) VL_PREV,
       O.TIPO_DOCUMENTO, O.DATA_EMISSAO, O.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.TRIBUTACAO_SAIDA T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.TIPO_DOCUMENTO = 1
   AND TRIM(N.MODELO) <> '65'
   AND (:nfe_propria_so_analiticos = 0 OR NVL(TRIM(N.MODELO), '55') <> '55')
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
   AND T.TIPO_IMPOSTO IN (11, 5, 6)
 GROUP BY O.ORDEM, O.TIPO_DOCUMENTO, O.DATA_EMISSAO, O.ID_NOTA_FISCAL
 ORDER BY O.ORDEM
