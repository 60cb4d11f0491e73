/* Q_RegistroC195 of the first generation: the book observations of each live note C100 writes
   (OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA: the observations the books print beside the note, among
   them the rate differential the note's entry collects; Guia Prático 2.0.0 to 2.0.7, C195: "as
   observações que são lançadas na coluna Observações dos Livros Fiscais"), coded as 0460 lists
   them. The notes are the run's of its companies and period, in the order of C100 (NOTA_TIPO to
   NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows in step, a note's
   observations by their place (ORDEM_OBS, not written: the first carries the note's C197 lines). */
SELECT 'C195' REG,
       B.COD_OBS,
       B.TXT TXT_COMPL,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL,
       B.ORDEM_OBS
  FROM OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA B
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = B.ID_NOTA_FISCAL
 WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND B.DATA_EFD >= :data_inicial AND B.DATA_EFD < TRUNC(:data_final) + 1
 ORDER BY B.ORDEM, B.ORDEM_OBS
