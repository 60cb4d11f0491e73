/* The collection pass of the documents C113 refers to: the participants (:chave_participantes) of the
   documents that the period's C100 documents with complementary information (C110) refer to, so that
   block 0 lists them also when the referred document is of another period. With
   :documentos_relacionados 1 (as C110 and C113 read it) also the related documents of an incoming
   note, and the incoming notes without observations that have them. With
   :nfe_propria_so_analiticos 1 (as C110 reads it) none of an own NF-e, which has no C110 line.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens). */
INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO)
SELECT DISTINCT :chave_participantes, R.ID_ENTIDADE
  FROM OBRIX_FIS.V_EFD_DOCUMENTO_REFERENCIADO R
 WHERE R.ID_ENTIDADE IS NOT NULL
   AND (R.RELACIONADO = 0 OR :documentos_relacionados = 1)
   AND R.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL
                              FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
                             WHERE D.REGISTRO_EFD = 'C100'
                               AND (:nfe_propria_so_analiticos = 0 OR D.EMITENTE <> 0
                                    OR NVL(TRIM(D.MODELO), '55') IN ('01', '1B', '04'))
                               AND (TRIM(D.OBSERVACOES) IS NOT NULL
                                    OR (:documentos_relacionados = 1
                                        AND D.TIPO_DOCUMENTO = 0
                                        AND EXISTS (SELECT 1
                                                      FROM OBRIX_MAT.NOTA_ENTRADA NE
                                                      JOIN OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS X
                                                        ON X.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
                                                     WHERE NE.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL))))
