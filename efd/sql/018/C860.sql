/* Q_RegistroC860: the daily summary of each CF-e SAT equipment of the establishment group in the
   period, for establishments of profile B or C: per model, equipment and issue day the first and
   the last receipt number, compared as numbers; cancelled receipts are within the range.
   DATA_EMISSAO and CODIGO_EMPRESA are read by the run. */
SELECT 'C860' REG,
       X.COD_MOD,
       NVL(X.NR_SAT, ' ') NR_SAT,
       X.DATA_EMISSAO DT_DOC,
       TO_CHAR(X.DOC_INI) DOC_INI,
       TO_CHAR(X.DOC_FIM) DOC_FIM,
       X.DATA_EMISSAO,
       X.CODIGO_EMPRESA,
       X.NR_SAT SAT_NUMERO_SERIE_EQUIPAMENTO
  FROM (SELECT TRIM(V.MODELO) COD_MOD, P.SAT_NUMERO_SERIE_EQUIPAMENTO NR_SAT, TRUNC(V.DATA_EMISSAO) DATA_EMISSAO,
               V.CODIGO_EMPRESA,
               MIN(TO_NUMBER(OBRIX.SO_NUMERO(SUBSTR(V.DOCUMENTO, 1, 9)))) DOC_INI,
               MAX(TO_NUMBER(OBRIX.SO_NUMERO(SUBSTR(V.DOCUMENTO, 1, 9)))) DOC_FIM
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          LEFT JOIN OBRIX_PDV.CUPOM CP ON CP.ID_CUPOM = V.ID_CUPOM
          LEFT JOIN OBRIX_FIN.PDV P ON P.SEQUENCIAL_PDV = NVL(CP.SEQUENCIAL_PDV, V.SEQUENCIAL_PDV)
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
           AND V.REGISTRO_EFD = 'C800'
           AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'C800')
           AND :PERFIL_DO_ARQUIVO IN ('B', 'C')
         GROUP BY TRIM(V.MODELO), P.SAT_NUMERO_SERIE_EQUIPAMENTO, TRUNC(V.DATA_EMISSAO), V.CODIGO_EMPRESA) X
 ORDER BY X.DATA_EMISSAO, X.NR_SAT, X.COD_MOD
