/* Q_RegistroC460: the fiscal-printer sales of one Z reduction (:id_reducao_z) of register C400; a
   cancelled one keeps its model, situation and number only. ID_NOTA_FISCAL is read by the run. */
SELECT 'C460' REG,
       TRIM(S.MODELO) COD_MOD,
       S.COD_SIT,
       SUBSTR(S.DOCUMENTO, 1, 6) NUM_DOC,
       CASE WHEN NVL(S.COD_SIT, ' ') <> '02' THEN S.DATA_EMISSAO END DT_DOC,
       CASE WHEN NVL(S.COD_SIT, ' ') <> '02' THEN MAX(NVL(S.VALOR_TOTAL, 0)) END VL_DOC,
       CASE WHEN NVL(S.COD_SIT, ' ') <> '02' THEN SUM(TRUNC(NVL(S.VALOR_PIS, 0), 2)) END VL_PIS,
       CASE WHEN NVL(S.COD_SIT, ' ') <> '02' THEN SUM(TRUNC(NVL(S.VALOR_COFINS, 0), 2)) END VL_COFINS,
       ' ' CPF_CNPJ,
       ' ' NOM_ADQ,
       S.ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z S
 WHERE S.ID_REDUCAO_Z = :id_reducao_z
   AND S.REGISTRO_EFD = 'C400'
   AND S.COD_SIT NOT IN ('04', '05')
 GROUP BY S.ID_NOTA_FISCAL, S.MODELO, S.COD_SIT, S.DOCUMENTO, S.DATA_EMISSAO
 ORDER BY S.DOCUMENTO, S.ID_NOTA_FISCAL
