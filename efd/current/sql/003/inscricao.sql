/* Q_Inscricao of layout "003": the participants whose state registration failed the check (key 7)
   and the materials without NCM (key 8), grouped with a count ("003" has no fiscal-printer notes). */
SELECT RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME, RG_INSCRICAO, UF,
       COUNT(*) CONTADOR
  FROM (SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO, 'Nome' COLUNA_NOME,
               'Inscrição' COLUNA_DETALHE, 'UF' COLUNA_UF,
               NVL(E.CODIGO_ENTIDADE, TO_CHAR(E.ID_ENTIDADE)) CODIGO, E.NOME NOME,
               E.INSCRICAO_ESTADUAL RG_INSCRICAO, E.UF UF
          FROM OBRIX_VEN.ENTIDADE E
         WHERE E.ID_ENTIDADE IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 7)
        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',
               TO_CHAR(M.CODIGO_MATERIAL), M.NOME, ' ', ' '
          FROM OBRIX_MAT.MATERIAL M
         WHERE M.CODIGO_MATERIAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 8))
 GROUP BY RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME, RG_INSCRICAO, UF
 ORDER BY RELATORIO, NOME, CODIGO
