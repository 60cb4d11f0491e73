/* Q_Registro0015: the substitute registrations, one line per state, from the work table block 0
   fills by the registration rule (Bloco0_DecideInscricao over inscricao_estadual_0015): every
   registration of the company as substitute taxpayer in another state, also without operations
   in the month, as the published layout asks. */
SELECT DISTINCT '0015' REG, UF_DEST UF_ST, INSCRICAO_ESTADUAL_DEST IE_ST
  FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015
 ORDER BY UF_DEST
