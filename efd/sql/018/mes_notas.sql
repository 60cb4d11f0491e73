/* The run's documents in the order of C100: every document of the companies (:chave_empresas)
   issued or entered in the period (a day of it at any hour), numbered in C100's order
   (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL). Read per company over NOTA_FISCAL's issue and
   entry date indexes and kept in the documents' own order, so that a statement reading the table
   whole reaches NOTA_FISCAL's rows in the order they are stored. C100 reads its documents among
   these; the records read in step with C100 start from it, sort by ORDEM and keep their own
   conditions; a document C100 does not write is passed over by the run. A consumer's NFC-e (model
   65) entered as an incoming document is none of the run's but where the year's guide takes it
   among the entries (:nfce_nas_entradas, "007": guide 2.0.13 admits the model in C100 and forbids
   no entry): from guide 2.0.15 on C100 says "As NFC-e – código 65 não devem ser escrituradas nas
   entradas", and the tables before 2.0.13 have no model 65 (2.0.10, C100 field 05: [01, 1B, 04,
   55]); so no record of the file, nor block 0 for it, takes it, and the checks list it
   (nfce_recebidas). */
INSERT INTO OBRIX_FIS.TEMP_EFD_NOTA (ORDEM, ID_NOTA_FISCAL, TIPO_DOCUMENTO, DATA_EMISSAO, REGISTRO_EFD)
SELECT ROW_NUMBER() OVER (ORDER BY N.TIPO_DOCUMENTO, N.DATA_EMISSAO, N.ID_NOTA_FISCAL),
       N.ID_NOTA_FISCAL, N.TIPO_DOCUMENTO, N.DATA_EMISSAO, N.REGISTRO_EFD
  FROM OBRIX_FIS.EMPRESA E
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.CODIGO_EMPRESA = E.CODIGO_EMPRESA
 WHERE E.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND ((N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1)
        OR (N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1))
   AND NOT (N.TIPO_DOCUMENTO = 0 AND TRIM(N.MODELO) = '65' AND :nfce_nas_entradas = 0)
 ORDER BY N.ID_NOTA_FISCAL
