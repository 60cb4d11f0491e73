/* Q_RegistroD100: one line per transport document of register D100 of the establishment group
   in the period (outgoing by issue date, with its CT-e; incoming by the day it enters the books,
   OBRIX_FIS.DATA_ENTRADA_FISCAL: the entry date, else the issue date); a cancelled or denied document keeps only the fields the published layout allows; each
   CT-e number the establishment voided in the period is a line of situation "05" with operation,
   issuer, model, situation, series and number only. Denied documents (situation "04") and voided
   numbers are written only for a period that still admits those situations
   (:admite_cod_sit_04_05, the layout profile's rule by period).
   An outgoing document's destination municipality (required on exits) is the CT-e's end of
   service, else the document's municipality, else the delivery city of its freight bills, else
   the taker's city; its origin falls back to the city of its company's postal code, read by an
   outer join so that no document is lost for it (the run refuses a company without that city).
   COD_INF is the note's 0450 code when it carries observations. IND_FRT is the stored freight
   mode as C100 writes it (0 issuer, 1 addressee/sender, 2 third parties, 9 none: Guia Prático
   2.0.10 on, D100 field 17, from 01/07/2012); a layout of the first half of 2012
   (:frete_d100_ate_junho_2012 1, Guia Prático 2.0.9) writes it by the table in force until
   30/06/2012 (0 third parties, 1 issuer, 2 addressee, 9 none). D100's table has no own transport in
   any year ([0, 1, 2, 9]): the stored modes 3 and 4 are "9", as C100 writes own transport where its
   table lacks them (Guia Prático 2.0.22, C100 field 17). The columns after MUN_DEST are read by the
   run, not written. */
SELECT 'D100' REG,
       D.IND_OPER,
       D.IND_EMIT,
       CASE WHEN D.ANULADO = 1 THEN ' ' ELSE NVL(TO_CHAR(D.ID_ENTIDADE), ' ') END COD_PART,
       D.COD_MOD,
       D.COD_SIT,
       NVL(SUBSTR(TRIM(D.SERIE), 1, 3), ' ') SER,
       ' ' SUB,
       SUBSTR(D.DOCUMENTO, 1, 9) NUM_DOC,
       CASE WHEN D.COD_MOD IN ('55', '57', '67') THEN NVL(D.CHAVE, ' ') ELSE ' ' END CHV_CTE,
       CASE WHEN D.ANULADO = 0 THEN D.DATA_EMISSAO END DT_DOC,
       CASE WHEN D.ANULADO = 0 THEN D.DATA_AP END DT_A_P,
       CASE WHEN D.ANULADO = 1 OR D.CHAVE IS NULL THEN ' ' ELSE '0' END TP_CTE,
       ' ' CHV_CTE_REF,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.VL_DOC, 0) END VL_DOC,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.DESCONTO, 0) END VL_DESC,
       CASE WHEN D.ANULADO = 1 THEN ' '
            WHEN D.MODALIDADE_FRETE IN (3, 4) THEN '9'
            WHEN :frete_d100_ate_junho_2012 = 1
            THEN DECODE(D.MODALIDADE_FRETE, 0, '1', 1, '2', 2, '0', TO_CHAR(NVL(D.MODALIDADE_FRETE, 9)))
            ELSE TO_CHAR(NVL(D.MODALIDADE_FRETE, 9)) END IND_FRT,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.VL_DOC, 0) END VL_SERV,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.BC, 0) END VL_BC_ICMS,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.ICMS, 0) END VL_ICMS,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.NT, 0) END VL_NT,
       DECODE(D.ANULADO, 1, ' ', NVL(D.COD_INF, ' ')) COD_INF,
       DECODE(D.ANULADO, 1, ' ', NVL(D.CONTA, ' ')) COD_CTA,
       CASE WHEN D.ANULADO = 0 AND (D.COD_MOD IN ('57', '63', '67') OR D.IND_OPER = '1') THEN NVL(D.MUN_ORIG, ' ')
            ELSE ' ' END COD_MUN_ORIG,
       CASE WHEN D.ANULADO = 0 AND (D.COD_MOD IN ('57', '63', '67') OR D.IND_OPER = '1') THEN NVL(D.MUN_DEST, ' ')
            ELSE ' ' END COD_MUN_DEST,
       D.ID_NOTA_FISCAL
  FROM (SELECT X.*, CASE WHEN X.COD_SIT IN ('02', '03', '04', '05') THEN 1 ELSE 0 END ANULADO
          FROM (SELECT '1' IND_OPER, '0' IND_EMIT, V.ID_NOTA_FISCAL, V.ID_ENTIDADE, TRIM(V.MODELO) COD_MOD, V.COD_SIT,
                       V.SERIE, V.DOCUMENTO,
                       CASE WHEN V.SITUACAO_NFE IN ('C', 'G') AND TRIM(V.MODELO) NOT IN ('57', '67') THEN NULL
                            ELSE NVL(MAX(T.CHAVE_ACESSO), V.CHAVE_ACESSO) END CHAVE,
                       V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA DATA_AP, MAX(V.VALOR_TOTAL) VL_DOC,
                       SUM(NVL(V.VALOR_DESCONTO, 0)) DESCONTO, V.MODALIDADE_FRETE,
                       SUM(NVL(V.BASE_CALCULO_ICMS, 0)) BC, SUM(NVL(V.VALOR_ICMS, 0)) ICMS,
                       SUM(NVL(V.VALOR_ICMS_ISENTAS, 0)) NT,
                       CASE WHEN MAX(TRIM(V.OBSERVACOES)) IS NOT NULL
                            THEN LPAD(TO_CHAR(MOD(V.ID_NOTA_FISCAL, 1000000)), 6, '0') END COD_INF,
                       MAX(V.CODIGO_CONTA_CONTABIL) CONTA,
                       NVL(MAX(LPAD(CI.CODIGO_MUNICIPIO_IBGE, 7, '0')), MAX(LPAD(CE.CODIGO_MUNICIPIO_IBGE, 7, '0'))) MUN_ORIG,
                       NVL(MAX(LPAD(CF.CODIGO_MUNICIPIO_IBGE, 7, '0')),
                           NVL(MAX(LPAD(V.CODIGO_MUNICIPIO, 7, '0')),
                               NVL(MAX(FE.IBGE), MAX(LPAD(CT.CODIGO_MUNICIPIO_IBGE, 7, '0'))))) MUN_DEST
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                  LEFT JOIN OBRIX_FIN.CEP PE ON PE.CEP = V.CEP_EMPRESA
                  LEFT JOIN OBRIX_FIN.CIDADE CE ON CE.ID_CIDADE = PE.ID_CIDADE
                  LEFT JOIN OBRIX_FIS.CTE T ON T.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA
                  LEFT JOIN OBRIX_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO_PRESTACAO
                  LEFT JOIN OBRIX_FIN.CIDADE CF ON CF.ID_CIDADE = T.ID_CIDADE_FIM_PRESTACAO
                  LEFT JOIN (SELECT FR.SEQUENCIAL_NOTA_SAIDA_FRETE, MAX(LPAD(CC.CODIGO_MUNICIPIO_IBGE, 7, '0')) IBGE
                               FROM OBRIX_PEC.FRETE_CTRC FR
                               JOIN OBRIX_FIN.CIDADE CC ON CC.ID_CIDADE = FR.ID_CIDADE_ENTREGA
                              GROUP BY FR.SEQUENCIAL_NOTA_SAIDA_FRETE) FE
                    ON FE.SEQUENCIAL_NOTA_SAIDA_FRETE = V.SEQUENCIAL_NOTA_SAIDA
                  LEFT JOIN OBRIX_VEN.ENTIDADE TM ON TM.ID_ENTIDADE = V.ID_ENTIDADE
                  LEFT JOIN OBRIX_FIN.CIDADE CT ON CT.ID_CIDADE = TM.ID_CIDADE
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND V.REGISTRO_EFD = 'D100'
                   AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'D100')
                   AND V.COD_SIT <> '05'
                   AND (V.COD_SIT <> '04' OR :admite_cod_sit_04_05 = 1)
                 GROUP BY V.ID_NOTA_FISCAL, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE,
                          V.CHAVE_ACESSO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, V.MODALIDADE_FRETE
                UNION ALL
                SELECT '0', TO_CHAR(NVL(V.EMITENTE, 1)), V.ID_NOTA_FISCAL, V.ID_ENTIDADE, TRIM(V.MODELO), V.COD_SIT,
                       V.SERIE, V.DOCUMENTO,
                       CASE WHEN TRIM(V.MODELO) IN ('57', '67') AND V.SITUACAO_NFE NOT IN ('C', 'G') THEN V.CHAVE_ACESSO
                            ELSE NULL END,
                       V.DATA_EMISSAO, OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO), MAX(V.VALOR_TOTAL),
                       SUM(NVL(V.VALOR_DESCONTO, 0)), V.MODALIDADE_FRETE,
                       SUM(NVL(V.BASE_CALCULO_ICMS, 0)), SUM(NVL(V.VALOR_ICMS, 0)), 0,
                       CASE WHEN MAX(TRIM(V.OBSERVACOES)) IS NOT NULL
                            THEN LPAD(TO_CHAR(MOD(V.ID_NOTA_FISCAL, 1000000)), 6, '0') END,
                       MAX(V.CODIGO_CONTA_CONTABIL), MAX(V.MUNICIPIO_ORIGEM_FRETE), MAX(V.MUNICIPIO_DESTINO_FRETE)
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= :data_inicial
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < TRUNC(:data_final) + 1
                   AND V.REGISTRO_EFD = 'D100'
                   AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'D100')
                   AND V.COD_SIT <> '05'
                   AND (V.COD_SIT <> '04' OR :admite_cod_sit_04_05 = 1)
                 GROUP BY V.ID_NOTA_FISCAL, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO,
                          V.SITUACAO_NFE, V.CHAVE_ACESSO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, V.MODALIDADE_FRETE
                UNION ALL
                SELECT '1', '0', NULL, NULL, U.MODELO, '05', U.SERIE, TO_CHAR(U.NUMERO), NULL, U.DATA_CRIACAO,
                       U.DATA_CRIACAO, 0, 0, NULL, 0, 0, 0, NULL, NULL, NULL, NULL
                  FROM TABLE(OBRIX_MAT.PKG_INUTILIZACAO_CTE.PPL_INUTILIZACAO_CTE(:data_inicial, :data_final)) U
                 WHERE U.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND :admite_cod_sit_04_05 = 1) X) D
 ORDER BY D.DOCUMENTO, D.ID_NOTA_FISCAL
