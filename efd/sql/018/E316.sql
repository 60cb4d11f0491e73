/* Q_RegistroE316: the DIFAL/FCP to pay of one state (:id_apuracao_icms, :uf), one line per
   obligation, due date and revenue code, in the text order of their due dates (day first). The
   obligation is the one chosen for the state's line in the assessment window, which offers only
   the codes E316 takes (table 5.4, guides 2.0.19 to 3.1.8, E316 field 02: [000, 003, 006, 090]); with none chosen, the rate
   differential (origin "D") "003" and the poverty fund's part (origin "F") "006". */
SELECT 'E316' REG,
       NVL(T.CODIGO_OBRIGACAO, DECODE(D.ORIGEM, 'F', '006', '003')) COD_OR,
       SUM(D.IMPOSTO_RECOLHER) VL_OR,
       D.DATA_VENCIMENTO_RECOLHER DT_VCTO,
       D.CODIGO_RECEITA_EFD COD_REC,
       ' ' NUM_PROC, ' ' IND_PROC, ' ' PROC, ' ' TXT_COMPL,
       TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF
  FROM OBRIX_FIS.APURACAO_DIFAL D
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS
  LEFT JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = D.ID_TABELA_OBRIGACAO_ICMS
 WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms
   AND D.UF = :uf
   AND NVL(D.IMPOSTO_RECOLHER, 0) > 0
 GROUP BY A.DATA_FINAL, NVL(T.CODIGO_OBRIGACAO, DECODE(D.ORIGEM, 'F', '006', '003')),
          D.DATA_VENCIMENTO_RECOLHER, D.CODIGO_RECEITA_EFD
 ORDER BY TO_CHAR(D.DATA_VENCIMENTO_RECOLHER, 'DDMMYYYY'), 2
