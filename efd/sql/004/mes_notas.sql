/* The run's documents in the order of C100: every document of the companies (:chave_empresas)
   issued or entered in the period (a date of the last day at any hour), numbered in the order of
   this generation's C100 and D100 (TIPO_DOCUMENTO, EMITENTE, ID_ENTIDADE, model, SERIE, DOCUMENTO,
   ID_NOTA_FISCAL). Read per company over NOTA_FISCAL's issue and entry date indexes and kept in
   the documents' own order, so that a statement reading the table whole reaches NOTA_FISCAL's rows
   in the order they are stored. The records read in step with C100 and D100 start from it, sort by
   ORDEM and keep their own conditions; a document neither writes is passed over by the run. An
   incoming NFC-e (model 65, which no table of these years has and the later guides keep out of the
   entries) is none of the run's: the checks list it (nfce_recebidas). */
INSERT INTO OBRIX_FIS.TEMP_EFD_NOTA (ORDEM, ID_NOTA_FISCAL, TIPO_DOCUMENTO, DATA_EMISSAO, REGISTRO_EFD)
SELECT ROW_NUMBER() OVER (ORDER BY N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE,
                                   N.DOCUMENTO, N.ID_NOTA_FISCAL),
       N.ID_NOTA_FISCAL, N.TIPO_DOCUMENTO, N.DATA_EMISSAO, N.REGISTRO_EFD
  FROM OBRIX_FIS.EMPRESA E
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.CODIGO_EMPRESA = E.CODIGO_EMPRESA
 WHERE E.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND ((N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1)
        OR (N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1))
   AND NOT (N.TIPO_DOCUMENTO = 0 AND TRIM(N.MODELO) = '65')
 ORDER BY N.ID_NOTA_FISCAL
