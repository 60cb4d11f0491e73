/* The consumer's NFC-e (model 65) of the period entered as incoming documents of the run's
   companies (:chave_empresas), which the run's documents leave out (mes_notas): C100 of the year's
   guide takes none among the entries (from guide 2.0.15: "As NFC-e – código 65 não devem ser
   escrituradas nas entradas"; no model 65 in the tables before 2.0.13), so the file carries neither
   the purchase nor its credit, and the run lists each for the user (the document belongs in no
   entry of the books; the assessment's credit of it is the user's to review). Read only where the
   year's guide leaves them out (:nfce_nas_entradas 0). Taken by the day it enters the books
   (OBRIX_FIS.DATA_ENTRADA_FISCAL) as C100 takes an entry, neither cancelled, denied nor voided.
   One row per document. */
SELECT N.ID_NOTA_FISCAL
  FROM OBRIX_NFE.NOTA_FISCAL N
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.TIPO_DOCUMENTO = 0
   AND TRIM(N.MODELO) = '65'
   AND :nfce_nas_entradas = 0
   AND NVL(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial
   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < TRUNC(:data_final) + 1
 ORDER BY N.ID_NOTA_FISCAL
