/* Q_ValidaRegistroC400 of the first generation: the outgoing notes of the run's companies issued in
   the period whose order category belongs to the fiscal books and takes C400, as the first
   generation's fiscal-printer records choose their sales (the category's switch, where the later
   codes read the note's register), and that match no fiscal-printer equipment of OBRIX_FIN.PDV,
   neither by the note's terminal nor by its series: no C400 carries them. The run lists them (key
   12) in the fourth section of its inconsistency report. */
SELECT DISTINCT S.SEQUENCIAL_NOTA_SAIDA
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.TIPO_DOCUMENTO = 1
   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
   AND N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROC400 = 1
   AND NOT EXISTS (SELECT 1 FROM OBRIX_FIN.PDV P
                    WHERE P.SEQUENCIAL_PDV = N.SEQUENCIAL_PDV OR TRIM(P.SERIE_NOTA) = TRIM(N.SERIE))
 ORDER BY S.SEQUENCIAL_NOTA_SAIDA
