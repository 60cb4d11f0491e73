/* The collection pass of the utility bills' item lines (C510): the items (:chave_produtos products,
   :chave_materiais materials) and units (:chave_unidades) of the period's outgoing C500 bills with
   item records on, so that block 0 lists them; an incoming bill and a cancelled, denied or unused
   one have no item lines. */
INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, CARACTER, NUMERO)
SELECT DISTINCT K.CHAVE,
       CASE K.CHAVE WHEN :chave_produtos THEN X.P
                    WHEN :chave_materiais THEN TO_CHAR(X.M)
                    WHEN :chave_unidades THEN X.U END,
       CASE K.CHAVE WHEN :chave_materiais THEN X.M END
  FROM (SELECT V.CODIGO_PRODUTO P, V.CODIGO_MATERIAL M, TRIM(V.UNIDADE_MEDIDA) U
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
           AND V.REGISTRO_EFD = 'C500'
           AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'C500')
           AND V.VALOR_TOTAL > 0
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND (TRIM(V.MODELO) NOT IN ('06', '28', '29') OR :PERFIL_DO_ARQUIVO = 'A')
           AND NVL(V.GERAREGISTROITEM, 0) = 1) X
 CROSS JOIN (SELECT :chave_produtos CHAVE FROM DUAL UNION ALL SELECT :chave_materiais FROM DUAL
             UNION ALL SELECT :chave_unidades FROM DUAL) K
 WHERE (K.CHAVE = :chave_produtos AND X.P IS NOT NULL)
    OR (K.CHAVE = :chave_materiais AND X.P IS NULL AND X.M IS NOT NULL)
    OR (K.CHAVE = :chave_unidades AND X.U IS NOT NULL)
