/* Q_RegistroC890: the analytic lines of one C860 summary (:sat_numero_serie_equipamento,
   :data_emissao, :codigo_empresa of the summary) per CST, CFOP and ICMS rate, from its valid
   receipts. */
SELECT 'C890' REG,
       X.CST_ICMS,
       X.CFOP,
       X.ALIQ ALIQ_ICMS,
       X.OPR VL_OPR,
       X.BC VL_BC_ICMS,
       X.ICMS VL_ICMS,
       ' ' COD_OBS
  FROM (SELECT LPAD(NVL(V.CST_ICMS, '0'), 3, '0') CST_ICMS, LPAD(TO_CHAR(V.CFOP), 4, '0') CFOP,
               TRUNC(NVL(V.ALIQUOTA_ICMS, 0), 2) ALIQ, SUM(ROUND(NVL(V.VALOR_CONTABIL, 0), 2)) OPR,
               SUM(NVL(V.BASE_CALCULO_ICMS, 0)) BC, SUM(NVL(V.VALOR_ICMS, 0)) ICMS
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          LEFT JOIN OBRIX_PDV.CUPOM CP ON CP.ID_CUPOM = V.ID_CUPOM
          LEFT JOIN OBRIX_FIN.PDV P ON P.SEQUENCIAL_PDV = NVL(CP.SEQUENCIAL_PDV, V.SEQUENCIAL_PDV)
         WHERE V.CODIGO_EMPRESA = :codigo_empresa
           AND V.DATA_EMISSAO >= :data_emissao AND V.DATA_EMISSAO < :data_emissao + 1
           AND V.REGISTRO_EFD = 'C800'
           AND NVL(P.SAT_NUMERO_SERIE_EQUIPAMENTO, ' ') = NVL(:sat_numero_serie_equipamento, ' ')
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(V.SITUACAO_NFE, 'A') <> 'C'
         GROUP BY LPAD(NVL(V.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(V.CFOP), 4, '0'), TRUNC(NVL(V.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
