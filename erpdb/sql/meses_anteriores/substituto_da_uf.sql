/* Whether the company is registered as ICMS-ST substitute in the state :uf (EFD 0015). */
SELECT COUNT(*)
  FROM OBRIX_FIS.SUBSTITUTO_TRIBUTARIO
 WHERE CODIGO_EMPRESA = :empresa
   AND UF = :uf
