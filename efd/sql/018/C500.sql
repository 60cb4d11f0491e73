/* Q_RegistroC500: one line per utility bill (electricity, water, gas; register C500) of the
   establishment group in the period with a value (incoming by the day it enters the books, OBRIX_FIS.DATA_ENTRADA_FISCAL,
   outgoing by issue date; outgoing bills of models 06, 28 and 29 only for profile A); a cancelled
   or denied bill keeps only the fields the published layout allows. The voltage group: with
   :grupo_tensao_com_ligacao 1 (the row's GrupoTensaoComLigacao, "018") only for a bill with a
   connection type, as the bill gives it; with 0 (the older codes) whenever the bill gives a group,
   whatever its connection type, a group 0 being no code of the published table and left blank.
   A code whose C500 has fewer fields ("005" to "015") writes the fields its table has. */
SELECT 'C500' REG,
       TO_CHAR(D.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(D.EMITENTE) IND_EMIT,
       DECODE(D.ANULADO, 1, ' ', NVL(TO_CHAR(D.ID_ENTIDADE), ' ')) COD_PART,
       TRIM(D.MODELO) COD_MOD,
       D.COD_SIT,
       NVL(SUBSTR(TRIM(D.SERIE), 1, 3), ' ') SER,
       ' ' SUB,
       ' ' COD_CONS,
       SUBSTR(D.DOCUMENTO, 1, 9) NUM_DOC,
       D.DATA_EMISSAO DT_DOC,
       CASE WHEN D.ANULADO = 0 THEN D.DATA_ES END DT_E_S,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.VL_DOC, 0) END VL_DOC,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.DESCONTO, 0) END VL_DESC,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.VL_DOC, 0) END VL_FORN,
       DECODE(D.ANULADO, 1, ' ', '0') VL_SERV_NT,
       DECODE(D.ANULADO, 1, ' ', '0') VL_TERC,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.OUTRAS, 0) END VL_DA,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.BC, 0) END VL_BC_ICMS,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.ICMS, 0) END VL_ICMS,
       DECODE(D.ANULADO, 1, ' ', '0') VL_BC_ICMS_ST,
       DECODE(D.ANULADO, 1, ' ', '0') VL_ICMS_ST,
       DECODE(D.ANULADO, 1, ' ', NVL(D.COD_INF, ' ')) COD_INF,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.PIS, 0) END VL_PIS,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.COFINS, 0) END VL_COFINS,
       DECODE(D.ANULADO, 1, ' ', CASE WHEN NVL(D.LIGACAO, 0) > 0 THEN TO_CHAR(D.LIGACAO) ELSE ' ' END) TP_LIGACAO,
       DECODE(D.ANULADO, 1, ' ',
              CASE WHEN :grupo_tensao_com_ligacao = 1 AND NVL(D.LIGACAO, 0) > 0 THEN NVL(LPAD(TO_CHAR(D.TENSAO), 2, '0'), ' ')
                   WHEN :grupo_tensao_com_ligacao = 0 AND NVL(D.TENSAO, 0) > 0 THEN LPAD(TO_CHAR(D.TENSAO), 2, '0')
                   ELSE ' ' END) COD_GRUPO_TENSAO,
       CASE WHEN TRIM(D.MODELO) = '66' THEN NVL(D.CHAVE_ACESSO, ' ') ELSE ' ' END CHV_DOCE,
       CASE WHEN TRIM(D.MODELO) = '66' THEN '1' ELSE ' ' END FIN_DOCE,
       ' ' CHV_DOCE_REF,
       DECODE(D.TIPO_DOCUMENTO, 1, '1', ' ') IND_DEST,
       DECODE(D.TIPO_DOCUMENTO, 1, NVL(LPAD(D.CODIGO_MUNICIPIO, 7, '0'), ' '), ' ') COD_MUN_DEST,
       ' ' COD_CTA,
       ' ' COD_MOD_DOC_REF,
       ' ' HASH_DOC_REF,
       ' ' SER_DOC_REF,
       ' ' NUM_DOC_REF,
       ' ' MES_DOC_REF,
       ' ' ENER_INJET,
       ' ' OUTRAS_DED,
       D.ID_NOTA_FISCAL
  FROM (SELECT X.*, CASE WHEN X.COD_SIT IN ('02', '03') THEN 1 ELSE 0 END ANULADO
          FROM (SELECT V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE,
                       V.DOCUMENTO, V.CHAVE_ACESSO, V.DATA_EMISSAO, OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_ES,
                       MAX(V.VALOR_TOTAL) VL_DOC, SUM(NVL(V.VALOR_DESCONTO, 0)) DESCONTO,
                       SUM(NVL(V.VALOR_OUTRAS_DESPESAS, 0)) OUTRAS, SUM(NVL(V.BASE_CALCULO_ICMS, 0)) BC,
                       SUM(NVL(V.VALOR_ICMS, 0)) ICMS, SUM(NVL(V.VALOR_PIS, 0)) PIS, SUM(NVL(V.VALOR_COFINS, 0)) COFINS,
                       CASE WHEN MAX(TRIM(V.OBSERVACOES)) IS NOT NULL
                            THEN LPAD(TO_CHAR(MOD(V.ID_NOTA_FISCAL, 1000000)), 6, '0') END COD_INF,
                       MAX(V.CODIGO_TIPO_LIGACAO) LIGACAO, MAX(V.CODIGO_GRUPO_TENSAO) TENSAO, MAX(V.CODIGO_MUNICIPIO) CODIGO_MUNICIPIO
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= :data_inicial
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < TRUNC(:data_final) + 1
                   AND V.REGISTRO_EFD = 'C500'
                   AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'C500')
                   AND V.VALOR_TOTAL > 0
                   AND V.COD_SIT NOT IN ('04', '05')
                 GROUP BY V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE,
                          V.DOCUMENTO, V.CHAVE_ACESSO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA
                UNION ALL
                SELECT V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE,
                       V.DOCUMENTO, V.CHAVE_ACESSO, V.DATA_EMISSAO, V.DATA_EMISSAO,
                       MAX(V.VALOR_TOTAL), SUM(NVL(V.VALOR_DESCONTO, 0)), SUM(NVL(V.VALOR_OUTRAS_DESPESAS, 0)),
                       SUM(NVL(V.BASE_CALCULO_ICMS, 0)), SUM(NVL(V.VALOR_ICMS, 0)), SUM(NVL(V.VALOR_PIS, 0)),
                       SUM(NVL(V.VALOR_COFINS, 0)),
                       CASE WHEN MAX(TRIM(V.OBSERVACOES)) IS NOT NULL
                            THEN LPAD(TO_CHAR(MOD(V.ID_NOTA_FISCAL, 1000000)), 6, '0') END,
                       MAX(V.CODIGO_TIPO_LIGACAO), MAX(V.CODIGO_GRUPO_TENSAO), MAX(V.CODIGO_MUNICIPIO)
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND V.REGISTRO_EFD = 'C500'
                   AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'C500')
                   AND V.VALOR_TOTAL > 0
                   AND V.COD_SIT NOT IN ('04', '05')
                   AND (TRIM(V.MODELO) NOT IN ('06', '28', '29') OR :PERFIL_DO_ARQUIVO = 'A')
                 GROUP BY V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE,
                          V.DOCUMENTO, V.CHAVE_ACESSO, V.DATA_EMISSAO) X) D
 ORDER BY D.TIPO_DOCUMENTO, D.DATA_EMISSAO, D.ID_NOTA_FISCAL
