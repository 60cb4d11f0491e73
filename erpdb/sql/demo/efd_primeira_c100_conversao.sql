/* The box a material is also bought in, with the packs it holds (0220), when it has none yet. */
INSERT INTO OBRIX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA, FATOR)
SELECT :material, 'CX', :fator
  FROM DUAL
 WHERE NOT EXISTS (SELECT 1 FROM OBRIX_MAT.CONVERSAO_UNIDADE C
                    WHERE C.CODIGO_MATERIAL = :material AND C.UNIDADE_MEDIDA = 'CX')
