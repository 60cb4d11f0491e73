/* The São Paulo group reports the presumed credit of its sales as E111 lines of its own (the
   credit counts in E110's other credits, and the validator checks those against E111). */
UPDATE OBRIX_FIS.APURACAO_ICMS
   SET SAIDA_REGISTRO_E111 = 1
 WHERE TIPO = 'P'
   AND CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA
                            FROM OBRIX_FIS.EMPRESA E
                           WHERE E.UF = 'SP')
