/* The code of the state's table of assessment adjustments for the other hypotheses of the kind a
   history gives its line (:h), in the state of the company (:e): UF, 0 for the own operations,
   the kind (0 other debits, 1 credit reversals, 2 other credits, 3 debit reversals, 4 deductions)
   and the occurrence: in São Paulo 99 of the kind's GIA item, in Mato Grosso its other credits
   2499, elsewhere 9999. */
SELECT E.UF || '0' || T.TIPO
       || CASE WHEN E.UF = 'SP' THEN DECODE(T.TIPO, '0', '0299', '1', '0399', '2', '0799', '3', '0899', '1499')
               WHEN E.UF = 'MT' AND T.TIPO = '2' THEN '2499'
               ELSE '9999' END
  FROM OBRIX_FIS.EMPRESA E,
       (SELECT CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 THEN '0'
                    WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN '1'
                    WHEN H.TIPO = 'C' THEN '2'
                    WHEN H.TIPO = 'D' THEN '3'
                    ELSE '4' END TIPO
          FROM OBRIX_FIS.HISTORICO_ICMS H
         WHERE H.ID_HISTORICO_ICMS = :h) T
 WHERE E.CODIGO_EMPRESA = :e
