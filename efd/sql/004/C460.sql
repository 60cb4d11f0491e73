/* Q_RegistroC460 of the first generation: the fiscal-printer sales of one Z reduction
   (:id_reducao_z) whose order category belongs to the fiscal books and takes C400; a cancelled
   one keeps its model, situation and number only (no C470), a denied number is not a sale of
   the reduction. ID_NOTA_FISCAL is read by C470. */
SELECT 'C460' REG,
       TRIM(S.MODELO) COD_MOD,
       N.COD_SIT_NOTA COD_SIT,
       SUBSTR(TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(S.DOCUMENTO))), 1, 6) NUM_DOC,
       CASE WHEN NVL(N.COD_SIT_NOTA, ' ') <> '02' THEN S.DATA_EMISSAO END DT_DOC,
       CASE WHEN NVL(N.COD_SIT_NOTA, ' ') <> '02' THEN MAX(NVL(S.VALOR_TOTAL, 0)) END VL_DOC,
       CASE WHEN NVL(N.COD_SIT_NOTA, ' ') <> '02' THEN SUM(NVL(S.VALOR_PIS, 0)) END VL_PIS,
       CASE WHEN NVL(N.COD_SIT_NOTA, ' ') <> '02' THEN SUM(NVL(S.VALOR_COFINS, 0)) END VL_COFINS,
       ' ' CPF_CNPJ,
       ' ' NOM_ADQ,
       S.ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z S
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL
 WHERE S.ID_REDUCAO_Z = :id_reducao_z
   AND N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROC400 = 1
   AND N.COD_SIT_NOTA <> '04'
 GROUP BY S.ID_NOTA_FISCAL, S.MODELO, N.COD_SIT_NOTA, S.DOCUMENTO, S.DATA_EMISSAO
 ORDER BY TO_NUMBER(OBRIX.SO_NUMERO(S.DOCUMENTO)), S.ID_NOTA_FISCAL
