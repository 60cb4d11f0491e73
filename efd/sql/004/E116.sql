/* Q_RegistroE116 of the first generation: what the principal assessment (:id_apuracao_principal)
   has to pay, when something is: E110's ICMS to pay plus its special debits (guide 2.0.0 to 2.0.7,
   E116 field 03: the sum of VL_OR is E110's VL_ICMS_RECOLHER plus DEB_ESP), both as
   OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA computes them for E110, with the assessment's obligation code
   (default "000", own operations), due date and revenue code; MES_REF the period's month. Layouts
   "003" and "002" read this statement too: their E116 ends with TXT_COMPL, so the file takes the
   fields their table has and MES_REF is not written. */
SELECT 'E116' REG,
       NVL(TRIM(T.CODIGO_OBRIGACAO), '000') COD_OR,
       V.RECOLHER + V.DEB_ESP VL_OR,
       NVL(A.DATA_VENCIMENTO_RECOLHER, A.DATA_FINAL) DT_VCTO,
       NVL(TRIM(A.CODIGO_RECEITA_EFD), ' ') COD_REC,
       ' ' NUM_PROC,
       ' ' IND_PROC,
       ' ' PROC,
       ' ' TXT_COMPL,
       TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF
  FROM OBRIX_FIS.APURACAO_ICMS A
  JOIN OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA V ON V.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
  LEFT JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_principal
   AND V.RECOLHER + V.DEB_ESP > 0
