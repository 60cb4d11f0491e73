/* Q_RegistroC410 of the first generation: the PIS and COFINS of the valid sales of one Z
   reduction (:id_reducao_z) whose order category takes C400, one line always (its values empty
   without sales); a cancelled sale adds nothing. */
SELECT 'C410' REG,
       S.PIS VL_PIS,
       S.COFINS VL_COFINS
  FROM (SELECT SUM(V.VALOR_PIS) PIS, SUM(V.VALOR_COFINS) COFINS
          FROM OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z V
          JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N ON N.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
         WHERE V.ID_REDUCAO_Z = :id_reducao_z
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC400 = 1
           AND N.COD_SIT_NOTA NOT IN ('02', '04')) S
