-- ============================================================================
-- The EFD's fiscal-printer group: the sales of each Z reduction.
-- ============================================================================

-- One row per outgoing document item of register C400 with the Z reduction it
-- belongs to. A sale belongs to a reduction of its terminal and issue day: the
-- terminal named by its exit note, else the terminal whose series it carries
-- (an exit note naming no terminal). With several reductions of one terminal on
-- one day, the sale goes to the reduction of the lowest COO not below the sale's
-- number, and a sale numbered above every COO of the day to the last reduction:
-- each sale counts for one reduction only.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z AS
SELECT R.ID_REDUCAO_Z, R.CODIGO_EMPRESA CODIGO_EMPRESA_REDUCAO, V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA,
       V.MODELO, V.COD_SIT, V.DOCUMENTO, V.DATA_EMISSAO, V.REGISTRO_EFD, V.VALOR_TOTAL, V.VALOR_PIS, V.VALOR_COFINS,
       V.CODIGO_PRODUTO, V.CODIGO_MATERIAL, V.UNIDADE_MEDIDA, V.QUANTIDADE, V.VALOR_CONTABIL, V.CST_ICMS, V.CFOP,
       V.ALIQUOTA_ICMS, V.BASE_CALCULO_ICMS, V.VALOR_ICMS
  FROM OBRIX_FIS.REDUCAO_Z R
  JOIN OBRIX_FIN.PDV P ON P.SEQUENCIAL_PDV = R.SEQUENCIAL_PDV
  JOIN OBRIX_FIS.V_NOTA_SAIDA_ICMS V
    ON TRUNC(V.DATA_EMISSAO) = TRUNC(R.DATA)
   AND (V.SEQUENCIAL_PDV = R.SEQUENCIAL_PDV OR (V.SEQUENCIAL_PDV IS NULL AND V.SERIE = P.SERIE_NOTA))
 WHERE (R.NUMERO_COO >= TO_NUMBER(TRIM(V.DOCUMENTO))
        AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.REDUCAO_Z R2
                         WHERE R2.SEQUENCIAL_PDV = R.SEQUENCIAL_PDV AND TRUNC(R2.DATA) = TRUNC(R.DATA)
                           AND R2.NUMERO_COO >= TO_NUMBER(TRIM(V.DOCUMENTO))
                           AND R2.NUMERO_COO < R.NUMERO_COO))
    OR (NOT EXISTS (SELECT 1 FROM OBRIX_FIS.REDUCAO_Z R2
                     WHERE R2.SEQUENCIAL_PDV = R.SEQUENCIAL_PDV AND TRUNC(R2.DATA) = TRUNC(R.DATA)
                       AND R2.NUMERO_COO >= TO_NUMBER(TRIM(V.DOCUMENTO)))
        AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.REDUCAO_Z R2
                         WHERE R2.SEQUENCIAL_PDV = R.SEQUENCIAL_PDV AND TRUNC(R2.DATA) = TRUNC(R.DATA)
                           AND R2.NUMERO_COO > R.NUMERO_COO));
