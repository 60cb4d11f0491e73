/* The company's SAT equipment of the serial number :serie, registered by an earlier month. */
SELECT MIN(P.SEQUENCIAL_PDV)
  FROM OBRIX_FIN.PDV P
 WHERE P.CODIGO_EMPRESA = :e
   AND P.SAT_NUMERO_SERIE_EQUIPAMENTO = :serie
