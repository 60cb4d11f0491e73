/* Q_RegistroC400: the fiscal-printer terminals of the establishment group with Z reductions in the
   period or named by a sale of register C400 of the period; the model is the terminal's EFD model,
   "2D" without one. SEQUENCIAL_PDV is read by the run. */
SELECT 'C400' REG,
       NVL(M.CODIGO, '2D') COD_MOD,
       NVL(SUBSTR(P.MODELO, 1, 20), ' ') ECF_MOD,
       NVL(SUBSTR(P.NUMERO_SERIE, 1, 21), ' ') ECF_FAB,
       SUBSTR(P.CODIGO_PDV, 1, 3) ECF_CX,
       P.SEQUENCIAL_PDV
  FROM OBRIX_FIN.PDV P
  LEFT JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = P.ID_MODELO_DOCUMENTO_EFD
 WHERE P.SEQUENCIAL_PDV IN (SELECT R.SEQUENCIAL_PDV
                              FROM OBRIX_FIS.REDUCAO_Z R
                             WHERE R.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                               AND R.DATA >= :data_inicial AND R.DATA < TRUNC(:data_final) + 1
                            UNION
                            SELECT V.SEQUENCIAL_PDV
                              FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                             WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                               AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
                               AND V.REGISTRO_EFD = 'C400'
                               AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                                         WHERE O.REGISTRO_EFD = 'C400'))
 ORDER BY P.CODIGO_PDV, P.SEQUENCIAL_PDV
