/* Q_RegistroC500 of the first generation: the electricity, gas and water bills (models 06, 28,
   29) of the run's companies and period whose category belongs to the fiscal books and takes
   C500. COD_CONS is the company's class of consumption (04 industrial for an establishment
   without a preponderant activity, else 01 commercial): the consumer's class on a bill taken; on
   a bill the company issues the guide asks for the customer's class (C500 field 09), which no
   customer register stores, so the company's stands. The connection and voltage group of an
   electricity bill when it has them. A cancelled or denied bill keeps REG, IND_OPER, IND_EMIT,
   COD_MOD, COD_SIT, SER, NUM_DOC and DT_DOC (guides 2.0.0 to 2.0.7, C500 "Exceção 1"). Layout "002"
   reads this statement too: its C500 ends with VL_COFINS (no connection type and voltage group),
   so the file takes the fields its table has. A bill's totals are summed over its items among the
   run's documents of these models (OBRIX_FIS.TEMP_EFD_NOTA: a bill dated in the period was issued
   or entered in it), not over every item of the month or of the database; those bills (D) are
   picked once by NOTA_FISCAL's key, so that the category view and the items are read only for
   them.
   DT_E_S is never before DT_DOC nor after DT_FIN (Guia Prático 2.0.0 to 2.0.7, C500 field 12, as
   C100 field 11): the later of the entry or exit date and the issue date, an exit's left empty
   when it falls after the period. */
WITH D AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
            WHERE F.MODELO IN ('06', '28', '29'))
SELECT 'C500' REG,
       TO_CHAR(N.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(N.EMITENTE) IND_EMIT,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE TO_CHAR(N.ID_ENTIDADE) END COD_PART,
       TRIM(N.MODELO) COD_MOD,
       N.COD_SIT_NOTA COD_SIT,
       NVL(TRIM(N.SERIE), ' ') SER,
       NVL(TRIM(N.SUBSERIE), ' ') SUB,
       CASE WHEN N.CANCELADA = 1 THEN ' '
            WHEN NVL((SELECT MAX(A.ATIVIDADE_PREPONDERANTE) FROM OBRIX_FIS.APURACAO_ICMS A
                       WHERE A.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND A.TIPO = 'P'
                         AND A.DATA_INICIAL = :data_inicial), 0) = 0 THEN '04'
            ELSE '01' END COD_CONS,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_DOC,
       N.DATA_EMISSAO DT_DOC,
       CASE WHEN N.CANCELADA = 1 THEN NULL
            WHEN N.TIPO_DOCUMENTO = 1 AND N.DATA_SAIDA_ENTRADA >= TRUNC(:data_final) + 1 THEN NULL
            ELSE N.DATA_E_S END DT_E_S,
       CASE WHEN N.CANCELADA = 0 THEN NVL(N.VALOR_TOTAL, 0) END VL_DOC,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.DESCONTO, 0) END VL_DESC,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.FORNECIDO, 0) END VL_FORN,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '0,00' END VL_SERV_NT,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '0,00' END VL_TERC,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.OUTRAS, 0) END VL_DA,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.BASE_ICMS, 0) END VL_BC_ICMS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.ICMS, 0) END VL_ICMS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.BASE_ST, 0) END VL_BC_ICMS_ST,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.ST, 0) END VL_ICMS_ST,
       ' ' COD_INF,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.PIS, 0) END VL_PIS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.COFINS, 0) END VL_COFINS,
       CASE WHEN N.CANCELADA = 0 AND TRIM(N.MODELO) = '06' AND NVL(N.CODIGO_TIPO_LIGACAO, 0) > 0
            THEN TO_CHAR(N.CODIGO_TIPO_LIGACAO) ELSE ' ' END TP_LIGACAO,
       CASE WHEN N.CANCELADA = 0 AND TRIM(N.MODELO) = '06' AND NVL(N.CODIGO_GRUPO_TENSAO, 0) > 0
            THEN LPAD(TO_CHAR(N.CODIGO_GRUPO_TENSAO), 2, '0') ELSE ' ' END COD_GRUPO_TENSAO,
       N.ID_NOTA_FISCAL,
       N.CANCELADA
  FROM (SELECT V.*, CASE WHEN V.COD_SIT_NOTA IN ('02', '04') THEN 1 ELSE 0 END CANCELADA,
               OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_E_S
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
           AND V.DATA_EFD >= :data_inicial AND V.DATA_EFD < TRUNC(:data_final) + 1
           AND V.LIVRO_FISCAL = 1
           AND V.EFD_REGISTROC500 = 1
           AND TRIM(V.MODELO) IN ('06', '28', '29')) N
  LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(NVL(I.VALOR_DESCONTO, 0)) DESCONTO, SUM(NVL(I.TOTAL_ITEM, 0)) FORNECIDO,
                    SUM(NVL(I.VALOR_OUTRAS_DESPESAS, 0)) OUTRAS, SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BASE_ICMS,
                    SUM(NVL(I.VALOR_ICMS, 0)) ICMS, SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) BASE_ST,
                    SUM(NVL(I.VALOR_ICMS_ST, 0)) ST, SUM(NVL(I.VALOR_PIS, 0)) PIS, SUM(NVL(I.VALOR_COFINS, 0)) COFINS
               FROM OBRIX_NFE.ITEM_NOTA I
              WHERE I.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
              GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 ORDER BY N.TIPO_DOCUMENTO, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL
