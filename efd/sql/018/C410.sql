/* Q_RegistroC410: the PIS and COFINS of the valid sales of one Z reduction (:id_reducao_z), one
   line always, its values empty without sales; a cancelled sale adds nothing. */
SELECT 'C410' REG,
       SUM(S.VALOR_PIS) VL_PIS,
       SUM(S.VALOR_COFINS) VL_COFINS
  FROM (SELECT 1 X FROM DUAL) U
  LEFT JOIN OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z S
    ON S.ID_REDUCAO_Z = :id_reducao_z AND S.COD_SIT NOT IN ('02', '03', '04', '05')
