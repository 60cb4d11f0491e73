/* Q_RegistroC113 of the first generation: the documents each C100 note returns, when its category
   takes C113: each returned note with its own direction, issuer, participant (as 0150 lists it),
   model, series, subseries, number and issue date. A note that returns none has no C113 line. The
   returning notes are those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or
   entered in the period), in the order of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the
   table's ORDEM, the note of its C110 line), which the run follows in step; the lines of a note
   C110 does not write are passed over. A run's note that returns none is passed over before the
   note and its category are read. */
SELECT 'C113' REG,
       TO_CHAR(O.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(O.EMITENTE) IND_EMIT,
       NVL(TO_CHAR(O.ID_ENTIDADE), ' ') COD_PART,
       TRIM(O.MODELO) COD_MOD,
       NVL(TRIM(O.SERIE), ' ') SER,
       NVL(TRIM(O.SUBSERIE), ' ') SUB,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(O.DOCUMENTO))) NUM_DOC,
       O.DATA_EMISSAO DT_DOC,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA OM
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = OM.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO D ON D.ID_NOTA_FISCAL_DEVOLUCAO = N.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_DEVOLUCAO
  JOIN OBRIX_NFE.NOTA_FISCAL O ON O.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA
 WHERE EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO DR
                WHERE DR.ID_NOTA_FISCAL_DEVOLUCAO = OM.ID_NOTA_FISCAL)
   AND R.EFD_REGISTROC113 = 1
 ORDER BY OM.ORDEM, O.DATA_EMISSAO, O.ID_NOTA_FISCAL
