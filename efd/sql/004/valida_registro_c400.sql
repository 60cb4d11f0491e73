/* Q_ValidaRegistroC400 of the first generation: the outgoing notes of the run's companies issued in
   the period whose order category belongs to the fiscal books and takes C400, as the first
   generation's fiscal-printer records choose their sales (the category's switch, where the later
   codes read the note's register), and that match no fiscal-printer equipment of OBRIX_FIN.PDV,
   neither by the note's terminal nor by its series: no C400 carries them. The run lists them (key
   12) in the fourth section of its inconsistency report. The notes are read among the run's
   (OBRIX_FIS.TEMP_EFD_NOTA: an exit issued in the period is one of them) over NOTA_FISCAL's key,
   and each exit note's category and terminal straight from its NOTA_SAIDA rows: every exit note row
   of such a note is listed when one of them names a category in the fiscal books and one (the
   same or another) a category that takes C400 with a terminal and series no equipment has. The
   run's exits whose exit notes name no category that takes C400 are passed over first, before
   the note itself is read (OBRIX_FIS.V_EFD_SAIDA_CATEGORIA_PRIMEIRA). */
SELECT DISTINCT S.SEQUENCIAL_NOTA_SAIDA
  FROM OBRIX_NFE.NOTA_FISCAL N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL IN (SELECT C.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_SAIDA_CATEGORIA_PRIMEIRA C
                             WHERE C.EFD_REGISTROC400 = 1)
   AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.TIPO_DOCUMENTO = 1
   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
   AND EXISTS (SELECT 1
                 FROM OBRIX_MAT.NOTA_SAIDA SL
                 JOIN OBRIX_VEN.CATEGORIA_PEDIDO CL ON CL.SEQUENCIAL_CATEGORIA_PEDIDO = SL.SEQUENCIAL_CATEGORIA_PEDIDO
                WHERE SL.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                  AND CL.LIVRO_FISCAL = 1)
   AND EXISTS (SELECT 1
                 FROM OBRIX_MAT.NOTA_SAIDA SC
                 JOIN OBRIX_VEN.CATEGORIA_PEDIDO CC ON CC.SEQUENCIAL_CATEGORIA_PEDIDO = SC.SEQUENCIAL_CATEGORIA_PEDIDO
                WHERE SC.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                  AND CC.EFD_REGISTROC400 = 1
                  AND NOT EXISTS (SELECT 1 FROM OBRIX_FIN.PDV P
                                   WHERE P.SEQUENCIAL_PDV = SC.SEQUENCIAL_PDV OR TRIM(P.SERIE_NOTA) = TRIM(N.SERIE)))
 ORDER BY S.SEQUENCIAL_NOTA_SAIDA
