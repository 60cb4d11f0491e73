/* Q_Registro0460 of layout "005": the book observations of the period's notes of register C100
   (C195 names them; the layout has no D195, C855 or C895); the code is the observation id's last
   six digits.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens). */
SELECT '0460' REG,
       LPAD(TO_CHAR(MOD(O.ID_OBSERVACAO_LIVRO, 1000000)), 6, '0') COD_OBS,
       SUBSTR(TRIM(O.DESCRICAO), 1, 247) TXT
  FROM OBRIX_FIS.OBSERVACAO_LIVRO O
 WHERE TRIM(O.DESCRICAO) IS NOT NULL
   AND O.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL
                              FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
                             WHERE D.REGISTRO_EFD = 'C100')
 ORDER BY O.ID_OBSERVACAO_LIVRO
