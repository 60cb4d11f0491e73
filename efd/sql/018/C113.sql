/* Q_RegistroC113: the documents the C110 line of a C100 document refers to, from
   one view, OBRIX_FIS.V_EFD_DOCUMENTO_REFERENCIADO (a row per document, referred document and
   reason): the notes it returns, the entry notes of the livestock settlement it complements, the
   rural producer's notes of its settlement and the NFC-e it replaces, each once although several
   reasons name it; the related documents of an incoming note (RELACIONADO 1) only with
   :documentos_relacionados 1 (the row's DocumentosRelacionados, as C110 reads it). The collection
   pass C113_participantes reads the same rows for the whole period. DESCRICAO (not written) is the
   reason. The lines of every document of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies'
   documents issued or entered in the period) come in the order of C100 (TIPO_DOCUMENTO, DATA_EMISSAO,
   ID_NOTA_FISCAL), which the run follows in step under C110; those of a document without a C110
   line are passed over. */
SELECT 'C113' REG,
       TO_CHAR(R.IND_OPER) IND_OPER,
       TO_CHAR(R.IND_EMIT) IND_EMIT,
       NVL(TO_CHAR(R.ID_ENTIDADE), ' ') COD_PART,
       R.COD_MOD,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS_ENTER(R.SERIE), 1, 3), ' ') SER,
       ' ' SUB,
       SUBSTR(R.NUM_DOC, 1, 9) NUM_DOC,
       TRUNC(R.DT_DOC) DT_DOC,
       NVL(R.CHV_DOCE, ' ') CHV_DOCE,
       MIN(R.PARTE) DESCRICAO,
       N.TIPO_DOCUMENTO,
       N.DATA_EMISSAO,
       R.ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_DOCUMENTO_REFERENCIADO R
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = R.ID_NOTA_FISCAL
 WHERE R.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
   AND (R.RELACIONADO = 0 OR :documentos_relacionados = 1)
 GROUP BY N.TIPO_DOCUMENTO, N.DATA_EMISSAO, R.ID_NOTA_FISCAL, R.IND_OPER, R.IND_EMIT, R.ID_ENTIDADE, R.COD_MOD,
          NVL(SUBSTR(OBRIX.RETIRA_ESPACOS_ENTER(R.SERIE), 1, 3), ' '), SUBSTR(R.NUM_DOC, 1, 9), TRUNC(R.DT_DOC), NVL(R.CHV_DOCE, ' ')
 ORDER BY N.TIPO_DOCUMENTO, N.DATA_EMISSAO, R.ID_NOTA_FISCAL, MIN(R.DT_DOC), SUBSTR(R.NUM_DOC, 1, 9)
