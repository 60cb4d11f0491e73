/* Q_Inscricao: the inconsistencies of the run, one section per kind, grouped with a count: the
   participants of key 7 whose registration failed the check, the materials of key 8 and the
   items of the period's incoming documents of key 9 without NCM, and the fiscal-printer notes of
   key 12 whose series has no equipment. */
SELECT RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME, RG_INSCRICAO, UF,
       COUNT(*) CONTADOR
  FROM (SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO, 'Nome' COLUNA_NOME,
               'Inscrição' COLUNA_DETALHE, 'UF' COLUNA_UF,
               NVL(EN.CODIGO_ENTIDADE, TO_CHAR(EN.ID_ENTIDADE)) CODIGO, EN.NOME NOME,
               EN.INSCRICAO_ESTADUAL RG_INSCRICAO, EN.UF UF
          FROM OBRIX_VEN.ENTIDADE EN
         WHERE EN.ID_ENTIDADE IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = 7)
        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', TO_CHAR(M.CODIGO_MATERIAL), M.NOME, ' ', ' '
          FROM OBRIX_MAT.MATERIAL M
         WHERE M.CODIGO_MATERIAL IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = 8)
        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', TO_CHAR(I.CODIGO_MATERIAL), I.DESCRICAO, ' ', ' '
          FROM OBRIX_NFE.ITEM_NOTA I
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
          JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE N.CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA
                                      FROM OBRIX_FIS.EMPRESA X, OBRIX_FIS.EMPRESA B
                                     WHERE B.CODIGO_EMPRESA = :CODIGO_EMPRESA
                                       AND TRIM(X.CGC) = TRIM(B.CGC)
                                       AND TRIM(X.INSCRICAO_ESTADUAL) = TRIM(B.INSCRICAO_ESTADUAL))
           AND N.TIPO_DOCUMENTO = 0
           AND GREATEST(NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO) >= :DATA_INICIAL
           AND GREATEST(NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO) < :DATA_FINAL + 1
           AND CAT.EFD_REGISTRO0200 = 1
           AND I.NCM IS NULL
           AND I.DESCRICAO IN (SELECT K.CARACTER FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = 9)
        UNION ALL
        SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
               'Número Nota Saída', 'Serie Nota ', ' ', ' ', N.DOCUMENTO, N.SERIE, ' ', ' '
          FROM OBRIX_MAT.NOTA_SAIDA S
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL
         WHERE S.SEQUENCIAL_NOTA_SAIDA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = 12))
 GROUP BY RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME, RG_INSCRICAO, UF
 ORDER BY RELATORIO, CODIGO
