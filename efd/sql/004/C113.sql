/* Q_RegistroC113 of the first generation: the documents a C100 note (:id_nota_fiscal, the note of
   its C110 line) returns, when its category takes C113: each returned note with its own
   direction, issuer, participant (as 0150 lists it), model, series, subseries, number and issue
   date. A note that returns none has no C113 line. */
SELECT 'C113' REG,
       TO_CHAR(O.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(O.EMITENTE) IND_EMIT,
       NVL(TO_CHAR(O.ID_ENTIDADE), ' ') COD_PART,
       TRIM(O.MODELO) COD_MOD,
       NVL(TRIM(O.SERIE), ' ') SER,
       NVL(TRIM(O.SUBSERIE), ' ') SUB,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(O.DOCUMENTO))) NUM_DOC,
       TO_CHAR(O.DATA_EMISSAO, 'DDMMYYYY') DT_DOC
  FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO D
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_DEVOLUCAO
  JOIN OBRIX_NFE.NOTA_FISCAL O ON O.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA
 WHERE D.ID_NOTA_FISCAL_DEVOLUCAO = :id_nota_fiscal
   AND R.EFD_REGISTROC113 = 1
 ORDER BY O.DATA_EMISSAO, O.ID_NOTA_FISCAL
