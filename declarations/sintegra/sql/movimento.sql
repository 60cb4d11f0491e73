/* Sintegra, Mato Grosso do Sul: how many documents the establishment has in the period per
   direction, for the no-movement lines (written only when there really was none). */
SELECT SUM(CASE WHEN D.DIRECAO = 'E' THEN 1 ELSE 0 END) ENTRADAS, SUM(CASE WHEN D.DIRECAO = 'S' THEN 1 ELSE 0 END) SAIDAS
  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
