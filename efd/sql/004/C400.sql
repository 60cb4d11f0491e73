/* Q_RegistroC400 of the first generation: the fiscal printers with a Z reduction of the run's
   companies in the period that issue the sales of an order category in the fiscal books taking
   C400 (the sale's terminal, else the terminal of its series); the model is the terminal's EFD
   model, "2D" without one. SEQUENCIAL_PDV is read by the children. */
SELECT 'C400' REG,
       NVL(M.CODIGO, '2D') COD_MOD,
       NVL(SUBSTR(P.MODELO, 1, 20), ' ') ECF_MOD,
       NVL(SUBSTR(P.NUMERO_SERIE, 1, 20), ' ') ECF_FAB,
       SUBSTR(P.CODIGO_PDV, 1, 3) ECF_CX,
       P.SEQUENCIAL_PDV
  FROM OBRIX_FIN.PDV P
  LEFT JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = P.ID_MODELO_DOCUMENTO_EFD
 WHERE EXISTS (SELECT 1 FROM OBRIX_FIS.REDUCAO_Z R
                WHERE R.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV
                  AND R.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                  AND R.DATA >= :data_inicial AND R.DATA < TRUNC(:data_final) + 1)
   AND EXISTS (SELECT 1 FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
                WHERE N.TIPO_DOCUMENTO = 1
                  AND N.LIVRO_FISCAL = 1
                  AND N.EFD_REGISTROC400 = 1
                  AND (N.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV
                       OR (N.SEQUENCIAL_PDV IS NULL AND N.SERIE = P.SERIE_NOTA)))
 ORDER BY P.CODIGO_PDV, P.SEQUENCIAL_PDV
