/* Q_RegistroE116 of the first generation: the ICMS to pay of the principal assessment
   (:id_apuracao_principal), when something is due, with its obligation code (default "000", own
   operations), due date and revenue code; MES_REF the period's month. Layouts "003" and "002" read
   this statement too: their E116 ends with TXT_COMPL, so the file takes the fields their table has
   and MES_REF is not written. */
SELECT 'E116' REG,
       NVL(TRIM(T.CODIGO_OBRIGACAO), '000') COD_OR,
       REPLACE(TO_CHAR(TRUNC(A.IMPOSTO_RECOLHER, 2), 'FM9999999999999990.00'), '.', ',') VL_OR,
       TO_CHAR(NVL(A.DATA_VENCIMENTO_RECOLHER, A.DATA_FINAL), 'DDMMYYYY') DT_VCTO,
       NVL(TRIM(A.CODIGO_RECEITA_EFD), ' ') COD_REC,
       ' ' NUM_PROC,
       ' ' IND_PROC,
       ' ' PROC,
       ' ' TXT_COMPL,
       TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF
  FROM OBRIX_FIS.APURACAO_ICMS A
  LEFT JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_principal
   AND NVL(A.IMPOSTO_RECOLHER, 0) > 0
