/* A material that may be added to the document: not blocked and not yet one of its items. */
SELECT COUNT(*)
  FROM OBRIX_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL
   AND NVL(M.SITUACAO, 'A') <> 'B'
   AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS I
                    WHERE I.ID_HISTORICO_ICMS_DOC = :ID_HISTORICO_ICMS_DOC
                      AND I.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                      AND I.ID_DOC_ITEM <> :ID_DOC_ITEM)
