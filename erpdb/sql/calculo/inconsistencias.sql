/* The period's documents of the company (or of its establishment group) that may hold a finding of
   the inconsistency check, one row per document with the counts of items without CFOP and without
   CST/CSOSN: exits by issue date, entries by entry date, documents without items left out.
   A document is kept when an item lacks CFOP or CST/CSOSN, when it was emitted in contingency,
   when either its status or its situation code says cancelled or denied, or when it is an
   electronic model whose access key is not 44 digits; the package tells the findings apart
   (PPL_INCONSISTENCIA_FISCAL), so a rule added there is added to this filter too.
   Read from the document and item tables rather than the fiscal views: the check needs none of
   the tables the views join per item; the exit or entry note (one per document,
   UK_NOTA_SAIDA_NF / UK_NOTA_ENTRADA_NF) only gives ORIGEM. The items are read once, through the
   period's index of each side, the header by its key. Ordered by day of issue, side and number,
   then by the remaining columns, so equal documents keep one order from run to run. */
SELECT DECODE(N.TIPO_DOCUMENTO, 1, 'S', 'E') TIPO, DECODE(N.TIPO_DOCUMENTO, 1, NS.ORIGEM, NE.ORIGEM) ORIGEM,
       N.CODIGO_EMPRESA, N.REGISTRO_EFD, N.MODELO, N.ESPECIE, N.SERIE, N.DOCUMENTO,
       DECODE(NVL(N.CODIGO_FORMA_EMISSAO, 1), 1, 'Normal', 3, 'SCAN', 4, 'DPEC', 5, 'FS-DA', 'Contigencia'),
       N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA, NVL(N.SITUACAO_NFE, 'A'), N.COD_SIT, N.CHAVE_ACESSO,
       C.SEM_CFOP, C.SEM_CST, N.EMITENTE
  FROM (SELECT I.ID_NOTA_FISCAL, SUM(CASE WHEN NVL(I.CFOP, 0) = 0 THEN 1 ELSE 0 END) SEM_CFOP,
               SUM(CASE WHEN TRIM(I.CST_ICMS) IS NULL AND TRIM(I.CSOSN) IS NULL THEN 1 ELSE 0 END) SEM_CST
          FROM OBRIX_NFE.NOTA_FISCAL D
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL
         WHERE D.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                     WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1
                                     AND (:consolidar <> 0 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE))
           AND ((D.TIPO_DOCUMENTO = 1 AND D.DATA_EMISSAO >= TRUNC(:ini) AND D.DATA_EMISSAO < TRUNC(:fim) + 1)
             OR (D.TIPO_DOCUMENTO = 0 AND OBRIX_FIS.DATA_ENTRADA_FISCAL(D.DATA_SAIDA_ENTRADA, D.DATA_EMISSAO) >= TRUNC(:ini)
                 AND OBRIX_FIS.DATA_ENTRADA_FISCAL(D.DATA_SAIDA_ENTRADA, D.DATA_EMISSAO) < TRUNC(:fim) + 1))
         GROUP BY I.ID_NOTA_FISCAL) C
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = C.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 1
  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 0
 WHERE C.SEM_CFOP > 0 OR C.SEM_CST > 0
    OR NVL(N.CODIGO_FORMA_EMISSAO, 1) <> 1
    OR NVL(N.SITUACAO_NFE, 'A') IN ('C', 'G') OR TRIM(N.COD_SIT) IN ('02', '03', '04', '05')
    OR (TRIM(N.MODELO) IN ('55', '57', '65', '67')
        AND NOT (NVL(LENGTH(N.CHAVE_ACESSO), 0) = 44 AND LTRIM(N.CHAVE_ACESSO, '0123456789') IS NULL))
 ORDER BY N.DATA_EMISSAO, 1, N.DOCUMENTO, 2, N.CODIGO_EMPRESA, N.REGISTRO_EFD, N.MODELO, N.ESPECIE, N.SERIE,
          N.CODIGO_FORMA_EMISSAO, N.DATA_SAIDA_ENTRADA, N.SITUACAO_NFE, N.COD_SIT, N.CHAVE_ACESSO, N.EMITENTE,
          N.ID_NOTA_FISCAL
