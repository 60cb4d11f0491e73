/* The first and the last document that may fall in the period of the assessment: every document
   issued in it or entered in it, of any company. A document adjustment's EFD date is its
   document's issue date or the later of its issue and entry dates, so every adjustment of the
   period belongs to a document of this range; the closing reads the adjustments of the range
   alone (by the documents' key) instead of every document of the database. */
SELECT MIN(N.ID_NOTA_FISCAL), MAX(N.ID_NOTA_FISCAL)
  FROM OBRIX_NFE.NOTA_FISCAL N, OBRIX_FIS.APURACAO_ICMS R
 WHERE R.ID_APURACAO_ICMS = :id
   AND ((N.DATA_EMISSAO >= TRUNC(R.DATA_INICIAL) AND N.DATA_EMISSAO < TRUNC(R.DATA_FINAL) + 1)
     OR (N.DATA_SAIDA_ENTRADA >= TRUNC(R.DATA_INICIAL) AND N.DATA_SAIDA_ENTRADA < TRUNC(R.DATA_FINAL) + 1))
