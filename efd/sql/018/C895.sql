/* Q_RegistroC895: the book observations of the valid receipts of one C860 summary
   (:sat_numero_serie_equipamento, :data_emissao, :codigo_empresa), one per text, coded as 0460
   lists them (the highest observation id of the text). */
SELECT 'C895' REG,
       LPAD(TO_CHAR(MOD(MAX(O.ID_OBSERVACAO_LIVRO), 1000000)), 6, '0') COD_OBS,
       SUBSTR(TRIM(REPLACE(REPLACE(O.DESCRICAO, CHR(13), ' '), CHR(10), ' ')), 1, 247) TXT_COMPL
  FROM OBRIX_FIS.OBSERVACAO_LIVRO O
 WHERE TRIM(O.DESCRICAO) IS NOT NULL
   AND O.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL
                              FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                              LEFT JOIN OBRIX_PDV.CUPOM CP ON CP.ID_CUPOM = V.ID_CUPOM
                              LEFT JOIN OBRIX_FIN.PDV P ON P.SEQUENCIAL_PDV = NVL(CP.SEQUENCIAL_PDV, V.SEQUENCIAL_PDV)
                             WHERE V.CODIGO_EMPRESA = :codigo_empresa
                               AND V.DATA_EMISSAO >= :data_emissao AND V.DATA_EMISSAO < :data_emissao + 1
                               AND V.REGISTRO_EFD = 'C800'
                               AND NVL(P.SAT_NUMERO_SERIE_EQUIPAMENTO, ' ') = NVL(:sat_numero_serie_equipamento, ' ')
                               AND V.COD_SIT NOT IN ('02', '03', '04', '05'))
 GROUP BY SUBSTR(TRIM(REPLACE(REPLACE(O.DESCRICAO, CHR(13), ' '), CHR(10), ' ')), 1, 247)
 ORDER BY MAX(O.ID_OBSERVACAO_LIVRO)
