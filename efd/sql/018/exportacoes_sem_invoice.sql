/* The export notes of the period that no export invoice carries: the run's outgoing notes of
   register C100 (OBRIX_FIS.TEMP_EFD_NOTA) issued in the period, neither cancelled, denied nor
   voided, with an item of a CFOP of exit abroad (7), that no container of any invoice carries.
   Register 1100 is written from the invoice's export declaration (NRO_DE, DT_DE, DT_AVB and PAIS
   are required, guides 2.0.0 to 3.1.8): without an invoice no 1100 or 1105 can declare the export,
   so the run lists the note for the user instead. A note some invoice carries is that invoice's
   (written in the month of its bill of lading or clearance, or listed with what it lacks). One
   row per note. */
SELECT N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
 WHERE O.TIPO_DOCUMENTO = 1
   AND O.REGISTRO_EFD = 'C100'
   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
   AND NVL(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I
                WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '7')
   AND NOT EXISTS (SELECT 1
                     FROM OBRIX_MAT.NOTA_SAIDA S
                     JOIN OBRIX_VEN.CONTAINER C ON C.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA
                    WHERE S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)
 ORDER BY N.ID_NOTA_FISCAL
