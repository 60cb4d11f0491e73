/* Q_RegistroC191: the poverty fund of each C190 line, the sums of that line's items (the
   document's items of the line's CST_ICMS, CFOP and rate ALIQ_CHAVE) by the CST that gives the fund
   to the own operation, to the substitution or to the retained substitution (CST 070 gives both of
   the first two). None for a document whose fund goes to its DIFAL line (C101), nor for a line
   without fund. The lines of the month in the order of C190 (the document's order as C100 gives it,
   then CST_ICMS, CFOP, ALIQ_CHAVE), which the run follows in step. */
SELECT 'C191' REG,
       SUM(CASE WHEN X.CST IN ('000', '010', '020', '051', '070') THEN X.FCP ELSE 0 END) VL_FCP_OP,
       SUM(CASE WHEN X.CST IN ('030', '070', '090', '201', '202', '203', '900') THEN X.FCP ELSE 0 END) VL_FCP_ST,
       SUM(CASE WHEN X.CST IN ('060', '500') THEN X.FCP ELSE 0 END) VL_FCP_RET,
       X.TIPO_DOCUMENTO, X.DATA_EMISSAO, X.ID_NOTA_FISCAL, X.CST CST_ICMS, X.CFOP, X.ALIQ ALIQ_CHAVE
  FROM (SELECT O.ORDEM, O.TIPO_DOCUMENTO, O.DATA_EMISSAO, O.ID_NOTA_FISCAL,
               LPAD(NVL(I.CST_ICMS, '0'), 3, '0') CST, LPAD(TO_CHAR(I.CFOP), 4, '0') CFOP,
               TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ, NVL(I.VALOR_COMBATE_POBREZA, 0) FCP
          FROM OBRIX_FIS.TEMP_EFD_NOTA O
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
          LEFT JOIN OBRIX_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = N.ID_ENTIDADE
         WHERE N.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(I.VALOR_COMBATE_POBREZA, 0) > 0
           AND NOT (NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                    AND NVL(N.VLR_ICMS_INTER_UF_DESTINO_TOT, 0) > 0
                    AND NVL(N.ALIQ_ICMS_INTERNA_UF_DESTINO, 0) > 0
                    AND NVL(EN.UF, ' ') <> NVL(E.UF, ' '))) X
GROUP BY X.ORDEM, X.TIPO_DOCUMENTO, X.DATA_EMISSAO, X.ID_NOTA_FISCAL, X.CST, X.CFOP, X.ALIQ
HAVING SUM(X.FCP) > 0
 ORDER BY X.ORDEM, X.CST, X.CFOP, X.ALIQ
