/* The collection pass of the documents C113 refers to: the participants (key 13) of the documents
   that the period's C100 documents with complementary information (C110: observations, or an
   incoming note's related documents) refer to, so that block 0 lists them also when the referred
   document is of another period. */
INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO)
SELECT DISTINCT 13, R.ID_ENTIDADE
  FROM OBRIX_FIS.V_EFD_DOCUMENTO_REFERENCIADO R
 WHERE R.ID_ENTIDADE IS NOT NULL
   AND R.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL
                              FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D
                             WHERE D.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                               AND D.DATA_EFD BETWEEN :data_inicial AND :data_final
                               AND D.REGISTRO_EFD = 'C100'
                               AND (TRIM(D.OBSERVACOES) IS NOT NULL
                                    OR (D.TIPO_DOCUMENTO = 0
                                        AND EXISTS (SELECT 1
                                                      FROM OBRIX_MAT.NOTA_ENTRADA NE
                                                      JOIN OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS X
                                                        ON X.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
                                                     WHERE NE.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL))))
