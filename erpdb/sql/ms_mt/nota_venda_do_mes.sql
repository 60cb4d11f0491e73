-- The company's valid sales of the month, first ones first: in the state (:interestadual = 0) or
-- to other states (:interestadual = 1).
SELECT N.ID_NOTA_FISCAL
  FROM OBRIX_NFE.NOTA_FISCAL N
 WHERE N.CODIGO_EMPRESA = :e
   AND N.TIPO_DOCUMENTO = 1
   AND NVL(N.SITUACAO_NFE, 'A') = 'A'
   AND N.DATA_EMISSAO >= :inicio AND N.DATA_EMISSAO < ADD_MONTHS(:inicio, 1)
   AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                  AND ((:interestadual = 0 AND I.CFOP IN (5101, 5102)) OR (:interestadual = 1 AND I.CFOP IN (6101, 6107))))
 ORDER BY N.ID_NOTA_FISCAL
